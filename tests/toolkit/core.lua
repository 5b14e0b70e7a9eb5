-- A window holding one of each element, driven by tests/toolkit/test_core.py.
-- What the callbacks see is written as lines to events.txt.
require("iuplua")

local record = require("events")

-- Nothing is shown yet: the main loop has nothing to wait for.
iup.MainLoop()
record("idle main loop returned")

local latin1 = "caf\233 \255" -- a folder name in another encoding than UTF-8

local function hook() end
local function pressed(self)
	record("press", self.title)
end

local press = iup.button{title = "Press", action = pressed}
local label = iup.label{title = latin1}
local entry = iup.text{value = latin1, expand = "HORIZONTAL"}
entry.action = function(self)
	record("edit", self.value)
end
local locked = iup.text{value = "locked", active = "NO"}
local log = iup.text{multiline = "YES", size = "120x32", expand = "HORIZONTAL", value = "", readonly = "YES"}
local notes = iup.multiline{
	value = "word-wrapped notes on a grey ground, without border or scroll bar",
	expand = "YES", readonly = "YES", bgcolor = "240 240 240", scrollbar = "NO", border = "NO",
	wordwrap = "YES", font = "Arial, 9.5",
}
local small_page = iup.vbox{iup.label{title = "Small page"}, on_show = hook}
local big_text = iup.multiline{value = "Big page", size = "160x40", readonly = "YES"}
local big_page = iup.vbox{big_text}
local pages = iup.zbox{small_page, big_page}
local sized = iup.text{value = "sized"}
-- Taller than the list beside it, so that nothing in its row changes height.
local fractional = iup.text{value = "fraction", size = "40x48"}

-- Cases read back before anything is shown: {what, got, expected}.
local function readbacks()
	local numbered = iup.label{title = 12.5}
	local whole = iup.label{}
	whole.title = 3
	local large = iup.label{title = 1e15}
	press.custom = "kept"
	local cleared = iup.label{title = "x", custom = "y"}
	cleared.custom = nil
	return {
		{"label bytes", label.title, latin1},
		{"text bytes", entry.value, latin1},
		{"button title", press.title, "Press"},
		{"number with fraction", numbered.title, "12.5"},
		{"whole number", whole.title, "3"},
		{"large number", large.title, "1e+15"},
		{"unknown attribute", press.custom, "kept"},
		{"cleared attribute", cleared.custom, nil},
		{"unset attribute", press.nothing, nil},
		{"action", press.action, pressed},
		{"hook", small_page.on_show, hook},
		{"empty log", log.value, ""},
		{"text never set", iup.text{}.value, ""},
		{"first page shown", pages.value, small_page},
		{"version", iup.Version(), "3.31"},
		{"open call", iup._IUPOPEN_CALL, "INTERNAL"},
		{"module", iup._M, iup},
		{"package", iup._PACKAGE, "iuplua"},
		{"loaded iup", package.loaded.iup, iup},
		{"loaded iuplua", package.loaded.iuplua, iup},
		{"centre", iup.CENTER, 65535},
		{"no dialog yet", iup.GetDialog(press), nil},
	}
end

-- The message of an error fn raises, without the place it names, or nil.
local function raised(fn)
	local ok, message = pcall(fn)
	return not ok and message:gsub("^.-:%d+: ", "") or nil
end

-- Trees that would hold an element inside itself are refused; built, each would
-- loop or overflow the C stack. The boxes stay as they were.
local function refused_trees()
	local inner = iup.vbox{}
	local middle = iup.hbox{inner}
	local outer = iup.vbox{middle}
	local alone = iup.vbox{}
	local label = iup.label{title = "child"}
	local inside = "bad argument #2 to 'Append' (element would be inside itself)"
	local cases = {
		{"append into itself", raised(function() iup.Append(alone, alone) end), inside},
		{"append into a child", raised(function() iup.Append(middle, outer) end), inside},
		{"append into a grandchild", raised(function() iup.Append(inner, outer) end), inside},
		{"child listed twice", raised(function() iup.hbox{label, label} end),
			"bad argument #1 to 'hbox' (element listed twice)"},
		{"box given an element of another box", raised(function() iup.vbox{inner} end),
			"bad argument #1 to 'vbox' (element already has a parent)"},
	}
	for _, box in ipairs{alone, inner, middle, outer} do
		cases[#cases + 1] = {"box takes a child after", raised(function() iup.Append(box, iup.label{}) end), nil}
	end
	cases[#cases + 1] = {"the label goes into a box after", raised(function() iup.vbox{label} end), nil}
	return cases
end

local checks = readbacks()
for _, case in ipairs(refused_trees()) do checks[#checks + 1] = case end
for _, case in ipairs(checks) do
	if case[2] ~= case[3] then
		record("mismatch", case[1], case[2], case[3])
	end
end

pages.value = iup.label{title = "not a child"}
if pages.value ~= small_page then
	record("mismatch", "non-child ignored", pages.value)
end

-- cp as the wizard has it: the whole text again, one line longer, then the caret.
local function cp(message)
	log.value = log.value .. "\n" .. tostring(message)
	log.caret = #log.value
end

local function button(title, action)
	return iup.button{title = title, action = action}
end

local controls = iup.hbox{
	button("Reassign", function()
		press.action = function(self)
			record("press again", self == press, press.action ~= pressed)
		end
		record("reassigned")
	end),
	button("Switch", function()
		pages.value = big_page
		pages.value = big_page
		-- The page just shown already has its place.
		record("switched", pages.value == big_page, big_text.size)
	end),
	button("Log", function()
		for i = 1, 300 do
			cp(string.format("line %d %s", i, string.rep("wide ", 30)))
		end
		record("logged", #log.value)
	end),
	button("Renew", function()
		local lines = {}
		for i = 1, 300 do
			lines[i] = "renewed " .. i
		end
		log.value = table.concat(lines, "\n")
		record("renewed")
	end),
	button("Set text", function()
		entry.value = "from the program"
		record("set", entry.value)
	end),
	button("Sizes", function()
		sized.size = entry.size
		fractional.size = "133.33333333333x48"
		iup.Refresh(sized)
		record("sizes", entry.size)
	end),
	button("Report", function()
		record("report", pages.size, sized.size, fractional.size, entry.value)
	end),
	button("Close", function()
		iup.Close()
		record("closed", iup == nil)
	end),
}

local dialog = iup.dialog{
	title = "Core test",
	size = "400x280",
	iup.vbox{
		iup.frame{iup.hbox{iup.fill{}, iup.label{title = "Banner", font = "Arial, 19"}, iup.fill{}}, bgcolor = "192 192 192"},
		iup.fill{size = 6},
		iup.hbox{press, label, iup.fill{size = "20x99"}, locked, entry},
		sized,
		iup.hbox{fractional, iup.list{"one", "two"}, iup.progressbar{value = 0.5}},
		iup.hbox{iup.fill{size = 15}, pages, iup.fill{size = 15}, notes},
		controls,
		log,
	},
}
if iup.GetDialog(log) ~= dialog then
	record("mismatch", "dialog of the log")
end
dialog:map()
dialog:show()
record("shown")
iup.MainLoop()
record("main loop returned")
