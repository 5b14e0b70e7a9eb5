-- A window that opens folder dialogs, driven by tests/toolkit/test_filedlg.py.
-- Each popup writes "value", then the chosen folder's bytes between brackets (or
-- nil), then the dialog's directory, as one line to events.txt.
require("iuplua")

local record = require("events")

-- The start folder comes in with backslashes, as the wizard's default folders do.
local start = assert(os.getenv("START_FOLDER")):gsub("/", "\\")
local chooser = iup.filedlg{dialogtype = "DIR", title = "Pick a folder", directory = start}
local nowhere = iup.filedlg{dialogtype = "DIR", title = "Pick from nowhere", directory = "C:\\No such folder\\"}

local function opener(title, dialog)
	return iup.button{title = title, action = function()
		dialog:popup()
		local value = dialog.value
		record("value", value and "[" .. value .. "]" or "nil", dialog.directory)
	end}
end

local main = iup.dialog{
	title = "Folder test",
	iup.vbox{
		iup.list{"one row", "another row", expand = "HORIZONTAL"},
		iup.progressbar{value = 0.4},
		iup.hbox{
			opener("Choose", chooser),
			opener("Choose elsewhere", nowhere),
			iup.button{title = "Poke", action = function() record("poked") end},
		},
	},
}
main:show()
iup.MainLoop()
