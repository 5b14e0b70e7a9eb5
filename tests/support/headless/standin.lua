-- A scripted stand-in for the toolkit binding. Elements are plain tables that keep
-- their attributes as fields; iup.MainLoop runs the test named by TARVOLIN_TEST,
-- which gets `app`, a view of the application chunk's locals.
local iup = {
	_IUPOPEN_CALL = "INTERNAL",
	_PACKAGE = "iuplua",
	CENTER = 65535,
	created = {},
	-- What the next folder dialog popup answers: a path, or nil for a cancel.
	-- A function is called with the dialog and its result used.
	next_folder = nil,
	-- Called with a dialog whose popup() runs; nil means it returns at once.
	on_popup = nil,
}
iup._M = iup
_G.iup = iup
package.loaded.iup = iup
package.loaded.iuplua = iup

local methods = {}
methods.__index = methods

function methods:map() self.mapped = true end
function methods:show() self.visible = true end
function methods:hide() self.visible = false end

function methods:popup()
	if self.class == "filedlg" then
		local answer = iup.next_folder
		if type(answer) == "function" then answer = answer(self) end
		self.value = answer
		return
	end
	self.visible = true
	if iup.on_popup then iup.on_popup(self) end
	self.visible = false
end

-- A list's constructor holds its rows as texts; only elements get a parent.
local function adopt(parent, child)
	if type(child) == "table" then
		child.parent = parent
	end
end

local function constructor(class)
	return function(t)
		t = t or {}
		t.class = class
		for _, child in ipairs(t) do adopt(t, child) end
		iup.created[#iup.created + 1] = t
		return setmetatable(t, methods)
	end
end

for _, class in ipairs{"dialog", "vbox", "hbox", "frame", "fill", "label", "button",
		"text", "multiline", "zbox", "list", "progressbar", "filedlg"} do
	iup[class] = constructor(class)
end

function iup.Append(box, child)
	box[#box + 1] = child
	adopt(box, child)
	return box
end

function iup.GetDialog(element)
	while element and element.class ~= "dialog" do element = element.parent end
	return element
end

-- Every element of a class, in creation order, optionally only those whose field
-- `key` equals `value`.
function iup.find(class, key, value)
	local found = {}
	for _, e in ipairs(iup.created) do
		if e.class == class and (key == nil or e[key] == value) then found[#found + 1] = e end
	end
	return found
end

function iup.Refresh() end
function iup.Version() return "3.31" end

function iup.Close()
	iup.closed = true
	_G.iup = nil
end

-- Reads or writes the application chunk's local `name` as it stands now; every
-- level is counted from this function, so no caller can shift them.
local function access(name, write, value)
	local level = 2
	while true do
		local info = debug.getinfo(level, "S")
		if not info then error("the application chunk is not on the stack", 3) end
		if info.what == "main" and info.source == "embedded_script" then break end
		level = level + 1
	end
	local index
	for i = 1, math.huge do
		local n = debug.getlocal(level, i)
		if not n then break end
		if n == name then index = i end
	end
	if not index then error("no local " .. name .. " in the application chunk", 3) end
	if write then
		debug.setlocal(level, index, value)
		return
	end
	local _, current = debug.getlocal(level, index)
	return current
end

local app = setmetatable({}, {
	__index = function(_, name) return access(name) end,
	__newindex = function(_, name, value) access(name, true, value) end,
})

function iup.MainLoop()
	local test = assert(os.getenv("TARVOLIN_TEST"), "TARVOLIN_TEST names no test")
	local chunk = assert(loadfile(test))
	local ok, err = xpcall(function() chunk(app) end, debug.traceback)
	if not ok then
		io.stderr:write(tostring(err), "\n")
		os.exit(1)
	end
end
