-- Run by the headless host: writes the text behind each item of the licence
-- viewer to <item>.txt in the working folder, byte for byte, so that the viewer's
-- test compares what the window shows with what the application text holds.
local app = ...
local texts = {Lua = app.lua_license, IUP = app.iup_license, LFS = app.lfs_license, inifile = app.ini._LICENSE}
for item, text in pairs(texts) do
	local file = assert(io.open(item .. ".txt", "wb"))
	assert(file:write(text))
	assert(file:close())
end
