-- A window with progress bars, driven by tests/toolkit/test_progressbar.py.
-- "Apply" runs the Lua text the test wrote into step.lua (with the global `bar`)
-- and writes what the bar's min, max and value then read as to events.txt.
require("iuplua")

local events = assert(io.open("events.txt", "w"))

bar = iup.progressbar{}
local wide = iup.progressbar{expand = "HORIZONTAL"}

local apply = iup.button{title = "Apply", action = function()
	dofile("step.lua")
	events:write(bar.min, " ", bar.max, " ", bar.value, "\n")
	events:flush()
end}

local dialog = iup.dialog{
	title = "Progress test",
	iup.vbox{
		iup.label{title = "A label wide enough to make the box wider than a bar's natural width"},
		bar,
		wide,
		apply,
	},
}
dialog:show()
iup.MainLoop()
