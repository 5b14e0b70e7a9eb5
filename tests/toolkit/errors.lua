-- A dialog whose button raises an error, driven by tests/toolkit/test_errors.py.
-- What the callbacks see is written as lines to events.txt.
require("iuplua")

local record = require("events")

local function fail()
	error("boom")
end

-- Ping sits at the top left, where the centred error dialog leaves this one uncovered.
local dialog = iup.dialog{
	title = "Errors test",
	size = "400x300",
	iup.vbox{
		iup.button{title = "Ping", action = function() record("ping") end},
		iup.button{title = "Boom", action = function()
			record("before")
			fail()
			record("not reached")
		end},
	},
}
dialog:show()
iup.MainLoop()
record("main loop returned")
