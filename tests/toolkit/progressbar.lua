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

-- A callback that works for seconds after it has set the bar half full, as the
-- patching run does after each job; "Poke" records a click that reaches the program.
local run = iup.button{title = "Run", action = function()
	bar.max = 2
	bar.value = 1
	local start = os.clock()
	while os.clock() - start < 2 do end
	events:write("ran\n")
	events:flush()
end}

local poke = iup.button{title = "Poke", action = function()
	events:write("poked\n")
	events:flush()
end}

local dialog = iup.dialog{
	title = "Progress test",
	iup.vbox{
		iup.label{title = "A label wide enough to make the box wider than a bar's natural width"},
		bar,
		wide,
		iup.hbox{apply, run, poke},
	},
}
dialog:show()
iup.MainLoop()
