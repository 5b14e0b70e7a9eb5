-- One label in the font and with the size that test_sizes.py puts in the
-- environment, as the only content of a dialog.
require("iuplua")

local label = iup.label{title = "Huge", font = os.getenv("LABEL_FONT"), size = os.getenv("LABEL_SIZE")}
local dialog = iup.dialog{title = "Sizes test", iup.vbox{label}}
dialog:show()
iup.MainLoop()
