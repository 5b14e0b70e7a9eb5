-- The job editor (panel 5): its rows, its edit state and the deferred save,
-- driven through the real application text.
local app = ...
local t = require("testlib")
local test_file = assert(os.getenv("TARVOLIN_TEST"))
local steps = dofile(test_file:match("^(.*)/") .. "/test_editor_steps.lua")(app)

DBG = "YES"
local root = t.tmpdir()
patcher_dir = root
local dirs = {}

local function fields_are(expected, active, label)
	for _, f in ipairs(steps.labels) do
		local field = steps.field(f.label)
		t.eq(field.value, expected[f.key], label .. ": " .. f.label .. "value")
		t.eq(field.active, active, label .. ": " .. f.label .. "active")
	end
end

local empty = {directory = "", id = "", version = "", name = "", author = ""}

-- A new list of jobs through panel 2, then panel 5 as panel 3 or 4 would show it.
local function new_list(names)
	steps.go(2)
	for _, name in ipairs(names) do
		dirs[name] = steps.addon(root, name)
		app.addjob(dirs[name])
	end
	steps.go(5)
end

-- First arrival: one row per job, nothing selected, the fields empty and inactive.
steps.field("Mod Directory: ").size = "240x12"
new_list{"Alpha", "Beta", "Gamma"}
t.eq(steps.visible(), 5, "visible panel")
steps.same_lines(steps.rows(), {"Alpha", "Beta", "Gamma"}, "rows")
t.eq(steps.list().size, "133.33333333333x100", "list size")
fields_are(empty, "NO", "before any selection")
for index = 2, #steps.labels do
	t.eq(steps.field(steps.labels[index].label).size, "240x12", steps.labels[index].label .. "size")
end
local flag, index = steps.state()
t.eq(flag, "PRE", "flag at start")
t.eq(index, -1, "index at start")

-- The first selection activates the fields and shows the job.
steps.same_lines(steps.logged(function() steps.select(2) end), {"edited flag is PRE"}, "first selection")
fields_are(app.getjob(2), "YES", "row 2 selected")
t.eq(steps.field("Mod Directory: ").readonly, "YES", "directory stays read-only")

-- Moving between rows without an edit saves nothing.
steps.same_lines(steps.logged(function() steps.select(1) end), {"edited flag is NO"}, "selection without edit")
fields_are(app.getjob(1), "YES", "row 1 selected")

-- An edit goes into the job shown before, on the next selection.
steps.type_into("Internal Name: ", "alpha_custom")
steps.type_into("Mod Name: ", "Alpha Custom")
steps.same_lines(steps.logged(function() steps.select(3) end),
	{"edited flag is YES", "Updated job " .. dirs.Alpha}, "selection after edit")
steps.same_job(app.getjob(1), {directory = dirs.Alpha, id = "alpha_custom", version = "0 -patched",
	name = "Alpha Custom", author = "unknown (made with Tarvolin)"}, "saved job 1")
t.eq(app.getjob(1).original_root, "Alpha", "original_root")
fields_are(app.getjob(3), "YES", "row 3 selected")
t.eq(steps.rows()[1], "Alpha", "row text until the next show")

-- Typing the old text back is still an edit.
local author = app.getjob(3).author
steps.type_into("Mod Author: ", "someone")
steps.type_into("Mod Author: ", author)
steps.same_lines(steps.logged(function() steps.select(1) end),
	{"edited flag is YES", "Updated job " .. dirs.Gamma}, "edit undone by hand")

-- Out through "Add another mod" and back with one more job: the pending edit
-- stays and goes into its own job, even when its own row is selected.
steps.type_into("Mod Version: ", "1.5")
steps.press(5, "Add another mod")
t.eq(steps.visible(), 3, "panel after Add another mod")
dirs.Delta = steps.addon(root, "Delta")
app.addjob(dirs.Delta)
steps.go(5)
steps.same_lines(steps.rows(), {"Alpha Custom", "Beta", "Gamma", "Delta"}, "rows after return")
t.eq(steps.field("Mod Version: ").value, "1.5", "pending edit still shown")
steps.same_lines(steps.logged(function() steps.select(1) end),
	{"edited flag is YES", "Updated job " .. dirs.Alpha}, "selection after return")
t.eq(app.getjob(1).version, "1.5", "version saved")

-- "Cancel" discards the list: a pending edit of it never reaches the new list's
-- job at the same position, whether there is one or not.
t.cases({
	{name = "new list with a job at that position", rows = {"Epsilon", "Zeta"}},
	{name = "shorter new list", rows = {"Eta"}},
}, function(case)
	steps.select(2)
	steps.type_into("Mod Name: ", "Stale")
	steps.press(5, "Cancel")
	t.eq(steps.visible(), 2, "panel after Cancel")
	local lines = steps.logged(function() new_list(case.rows) end)
	local before = {}
	for i, job in ipairs(app.joblist) do
		before[i] = steps.copy(job)
	end
	steps.same_lines(steps.rows(), case.rows, "rows")
	fields_are(empty, "NO", "back with a new list")
	local flag, index = steps.state()
	t.eq(flag, "PRE", "flag")
	t.eq(index, -1, "index")
	steps.same_lines(steps.logged(function() steps.select(1) end), {"edited flag is PRE"}, "first selection")
	for i, job in ipairs(app.joblist) do
		steps.same_job(job, before[i], "job " .. i)
	end
	for _, line in ipairs(lines) do
		t.eq(line:find("Updated job", 1, true), nil, "no save on the way back")
	end
end)

-- The same with "Begin Patching Process" straight after the return: the run
-- patches the new job as it was added.
steps.type_into("Mod Author: ", "Stale")
steps.press(5, "Cancel")
new_list{"Theta"}
local lines = steps.logged(function() steps.press(5, "Begin Patching Process") end)
t.eq(lines[1], "advancing to frame 6", "the run follows at once")
t.eq(steps.visible(), 6, "visible panel")
t.eq(lines[#lines], "Patching process is complete!", "last line")
local patched = t.read(dirs.Theta .. "/main.lua")
t.truthy(patched:find("\r\nauthor=unknown (made with Tarvolin)\r\n", 1, true), "default author written")

t.cleanup()
