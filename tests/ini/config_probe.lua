-- Run by test_config.lua in a folder holding a config.ini: writes where the
-- settings landed to observed.lua in the working folder.
local app = ...

local function serialized(v)
	return type(v) == "string" and string.format("%q", v) or tostring(v)
end

local function dialog_folder(title)
	return iup.find("filedlg", "title", title)[1].directory
end

-- Every distinct font of the elements built so far.
local fonts, seen = {}, {}
for _, element in ipairs(iup.created) do
	if element.font and not seen[element.font] then
		seen[element.font] = true
		fonts[#fonts + 1] = element.font
	end
end
table.sort(fonts)

local observed = {
	fonts = table.concat(fonts, "|"),
	banner = iup.find("label", "title", "Tarvolin")[1].font,
	dbg = DBG,
	default_mod_dir = default_mod_dir,
	mod_dialog = dialog_folder("Select a mod to patch..."),
	root_dialog = dialog_folder("Select the mod folder to scan..."),
	log = app.readout.value,
	patcher_dir = patcher_dir,
}
local out = assert(io.open("observed.lua", "wb"))
out:write("return {\n")
for key, value in pairs(observed) do
	out:write(key, " = ", serialized(value), ",\n")
end
out:write("}\n")
out:close()
