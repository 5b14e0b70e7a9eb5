-- A main dialog that opens a modal popup, driven by tests/toolkit/test_popup.py.
-- What the callbacks see is written as lines to events.txt.
require("iuplua")

local record = require("events")

local function open_popup()
	local hide = iup.button{title = "Hide me", action = function(self)
		local popup = iup.GetDialog(self)
		record("hiding", popup.size)
		popup:hide()
	end}
	local popup = iup.dialog{title = "Popup test", size = "120x40", topmost = "YES", resize = "NO", iup.vbox{hide}}
	record("opening")
	popup:popup(iup.CENTER, iup.CENTER)
	record("returned")
end

-- Poke sits at the top left, where the centred popup leaves the main dialog uncovered.
local dialog = iup.dialog{
	title = "Main test",
	size = "300x200",
	iup.vbox{
		iup.button{title = "Poke", action = function() record("poke") end},
		iup.button{title = "Open", action = open_popup},
	},
}
dialog:show()
iup.MainLoop()
record("main loop returned")
