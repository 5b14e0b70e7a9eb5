-- Panels 2 to 4 over real folders, driven through the real application text: the
-- two ways of choosing add-ons, the folder dialogs and what "Next..." adds.
local app = ...
local t = require("testlib")
local test_file = assert(os.getenv("TARVOLIN_TEST"))
local steps = dofile(test_file:match("^(.*)/") .. "/test_editor_steps.lua")(app)
local classes = dofile(test_file:match("^(.*)/") .. "/test_selection_steps.lua").classes
local toolkit = iup

local refusal = "Tarvolin does not support importing mods that are already compatible with Brimstead. Please select a different mod to patch."

DBG = "YES"
local root = t.tmpdir()
patcher_dir = root

-- Panel 2: its text, its two buttons and their targets, and its hook.
do
	local panel = steps.panel(2)
	t.eq(classes(panel), "multiline fill hbox", "panel 2")
	t.eq(panel[1].value, "Tarvolin allows you to adjust your mods to be compatible with Brimstead or another QEV provider. You can either pick a specific mod to patch, or automatically patch your entire modlist. Please select from an option below:", "panel 2 text")
	t.eq(panel[1].font, app.font(), "panel 2 text font")
	t.eq(classes(panel[3]), "fill button button", "panel 2 buttons")
	t.cases({
		{name = "Patch a specific mod...", target = 3},
		{name = "Patch all mods", target = 4},
	}, function(case)
		steps.go(2)
		local button = steps.the(2, "button", "title", case.name)
		t.eq(button.font, app.font(), "font")
		local jobs = app.joblist
		steps.same_lines(steps.logged(function() steps.press(2, case.name) end),
			{"advancing to frame " .. case.target}, "log")
		t.eq(steps.visible(), case.target, "panel shown")
		t.eq(steps.panel(case.target).on_show, nil, "hook of the panel shown")
		t.eq(app.joblist, jobs, "job list after the press")
	end)
end

-- The parts of panel 3 or 4, found by their place in the panel.
local function parts(number)
	local panel = steps.panel(number)
	t.eq(classes(panel), "multiline fill hbox fill hbox", "panel " .. number)
	t.eq(classes(panel[3]), "fill text button fill", "folder row")
	t.eq(classes(panel[5]), "button fill button", "navigation row")
	local dialogs = {}
	for _, dialog in ipairs(toolkit.find("filedlg")) do
		if dialog.title == (number == 3 and "Select a mod to patch..." or "Select the mod folder to scan...") then
			dialogs[#dialogs + 1] = dialog
		end
	end
	t.eq(#dialogs, 1, "folder dialogs of panel " .. number)
	return {
		text = panel[1],
		field = panel[3][2],
		choose = panel[3][3],
		cancel = panel[5][1],
		go_next = panel[5][3],
		dialog = dialogs[1],
	}
end

local panels = {[3] = parts(3), [4] = parts(4)}

t.cases({
	{name = "panel 3", number = 3, text = "Select the mod you wish to patch below:", choose = "Select mod folder",
		directory = default_mod_dir},
	{name = "panel 4", number = 4, text = "Select your game's mod folder or another folder of mods you wish to scan",
		choose = "Select root folder", directory = "C:/Software Library/Corvane Reach/plugins/"},
}, function(case)
	local p = panels[case.number]
	t.eq(p.text.value, case.text, "panel text")
	t.eq(p.text.font, app.font(), "panel text font")
	t.eq(p.dialog.dialogtype .. "|" .. p.dialog.directory, "DIR|" .. case.directory, "folder dialog")
	t.eq(p.field.value .. "|" .. p.field.readonly .. "|" .. p.field.expand, "|YES|HORIZONTAL", "folder field")
	t.eq(p.field.font, nil, "folder field font")
	t.eq(p.choose.title, case.choose, "choose button")
	t.eq(p.choose.font, nil, "choose button font")
	t.eq(p.go_next.title .. "|" .. p.go_next.font .. "|" .. p.go_next.active, "Next...|" .. app.font() .. "|NO", "Next...")
	t.eq(p.cancel.title .. "|" .. p.cancel.font, "Cancel|" .. app.font(), "Cancel")
end)
t.eq(default_mod_dir, "C:/Program Files (x86)/Corvane Reach/plugins/", "default_mod_dir without config.ini")

-- Chooses in panel `number`'s folder dialog (nil: cancelled); gives the log lines.
local function choose(number, answer)
	local p = panels[number]
	toolkit.next_folder = answer
	return steps.logged(function() p.choose.action(p.choose) end)
end

local function state(number)
	local p = panels[number]
	return p.field.value .. "|" .. p.go_next.active
end

-- Panel 3: a folder with an entry ending in ".ini" is refused, anything else is
-- taken; a cancelled dialog changes nothing, whatever came before.
local function folder(name, entries)
	local dir = root .. "/" .. name
	t.mkdir(dir)
	for _, entry in ipairs(entries) do
		if entry:sub(-1) == "/" then
			t.mkdir(dir .. "/" .. entry)
		else
			t.write(dir .. "/" .. entry, "x\n")
		end
	end
	return dir
end

local plain = folder("Plain", {"main.lua"})
t.cases({
	{name = "cancel at start", answer = nil, state = "|NO", lines = {}},
	{name = "file ending in .ini", answer = folder("WithIni", {"main.lua", "mod.ini"}), state = "|NO", lines = {refusal}},
	{name = "accepted", answer = plain, state = plain .. "|YES", lines = {}},
	{name = "cancel after an accepted choice", answer = nil, state = plain .. "|YES", lines = {}},
	{name = "folder ending in .ini", answer = folder("WithIniFolder", {"settings.ini/"}), state = plain .. "|NO", lines = {refusal}},
	{name = "cancel after a refusal", answer = nil, state = plain .. "|NO", lines = {}},
	{name = "upper-case .INI", answer = folder("Upper", {"MOD.INI"}), state = root .. "/Upper|YES", lines = {}},
	{name = ".ini not at the end", answer = folder("Backup", {"mod.ini.bak", "ini", "xini"}), state = root .. "/Backup|YES", lines = {}},
	{name = "no main.lua", answer = folder("Empty", {}), state = root .. "/Empty|YES", lines = {}},
	{name = "root of a drive kept as given", answer = "D:\\", state = "D:\\|YES", lines = {}},
	{name = "accepted again", answer = plain, state = plain .. "|YES", lines = {}},
}, function(case)
	steps.same_lines(choose(3, case.answer), case.lines, "log")
	t.eq(state(3), case.state, "field and Next...")
	t.eq(panels[3].dialog.directory, default_mod_dir, "start folder afterwards")
end)

-- "Next..." on panel 3 adds the job before panel 5 is shown and refilled.
local function rows_after(number, press)
	local lines = steps.logged(function() steps.press(number, press) end)
	return lines, steps.rows()
end

steps.go(2)
local lines, rows = rows_after(3, "Next...")
steps.same_lines(lines, {"Added job " .. plain, "advancing to frame 5"}, "log of Next...")
t.eq(steps.visible(), 5, "panel after Next...")
steps.same_lines(rows, {"Plain"}, "editor rows")

-- Back through "Add another mod" and on without a new choice: the same folder again.
steps.press(5, "Add another mod")
t.eq(state(3), plain .. "|YES", "panel 3 on return")
lines, rows = rows_after(3, "Next...")
steps.same_lines(rows, {"Plain", "Plain"}, "editor rows after the second Next...")
t.eq(#app.joblist, 2, "jobs")

-- "Cancel" shows panel 2 and empties the list; panel 3 keeps its folder.
steps.press(3, "Cancel")
t.eq(steps.visible(), 2, "panel after Cancel")
t.eq(#app.joblist, 0, "jobs after Cancel")
steps.press(2, "Patch a specific mod...")
t.eq(state(3), plain .. "|YES", "panel 3 after Cancel")
rows_after(3, "Next...")
t.eq(#app.joblist, 1, "jobs after Next... on the new list")

-- Panel 4: the root folder is taken untested; "Next..." scans it, then panel 5.
local scanned = root .. "/scanned"
t.mkdir(scanned)
steps.addon(scanned, "Alpha")
steps.addon(scanned, "NoMain", false)
steps.addon(scanned, "Registered", "--[[\n[modreg]\n]]--\n")
t.write(scanned .. "/notes.ini", "x\n")

t.cases({
	{name = "cancel at start", answer = nil, state = "|NO"},
	{name = "accepted", answer = scanned, state = scanned .. "|YES"},
	{name = "cancel after an accepted choice", answer = nil, state = scanned .. "|YES"},
}, function(case)
	steps.same_lines(choose(4, case.answer), {}, "log")
	t.eq(state(4), case.state, "field and Next...")
end)

steps.press(5, "Cancel")
steps.press(2, "Patch all mods")
lines, rows = rows_after(4, "Next...")
steps.same_lines(rows, {"Alpha"}, "editor rows after the scan")
t.eq(lines[#lines], "advancing to frame 5", "navigation after the scan")
table.remove(lines)
table.sort(lines)
steps.same_lines(lines, {
	"Added job " .. scanned .. "/Alpha",
	"skipping NoMain; does not appear to be a plugin (no main.lua)",
	"skipping Registered; mod registration found in main.lua",
	"skipping notes.ini; not a directory",
}, "scan log")

-- A root without add-ons still leads to panel 5, with an empty list; "Cancel"
-- keeps the field and Next... as they were.
local bare = root .. "/bare"
t.mkdir(bare)
steps.press(5, "Cancel")
steps.press(2, "Patch all mods")
choose(4, bare)
lines, rows = rows_after(4, "Next...")
t.eq(steps.visible(), 5, "panel after an empty scan")
t.eq(#rows, 0, "editor rows after an empty scan")
steps.press(5, "Cancel")
steps.press(2, "Patch all mods")
t.eq(state(4), bare .. "|YES", "panel 4 after Cancel")
steps.press(4, "Cancel")
t.eq(steps.visible(), 2, "panel after panel 4's Cancel")
t.eq(state(4), bare .. "|YES", "panel 4 after its own Cancel")
t.eq(panels[4].dialog.directory, "C:/Software Library/Corvane Reach/plugins/", "panel 4's start folder afterwards")

-- A refused choice on panel 3 leaves "Next..." unpressable until a good one.
choose(3, root .. "/WithIni")
t.eq(state(3), plain .. "|NO", "panel 3 after a refusal")
t.eq(pcall(steps.press, 3, "Next..."), false, "Next... pressable after a refusal")

t.cleanup()
