-- The patching run (panel 6) over real add-on folders, and the closing panel.
-- Panel 6's "Next..." starts inactive and only a run in which every job succeeds
-- makes it active, so the runs go from the ones that must leave it inactive to
-- the one that activates it.
local app = ...
local t = require("testlib")
local test_file = assert(os.getenv("TARVOLIN_TEST"))
local steps = dofile(test_file:match("^(.*)/") .. "/test_editor_steps.lua")(app)
local toolkit = iup

local progress = steps.the(6, "progressbar")
local next_button = steps.the(6, "button", "title", "Next...")
local failure = "There was an error while processing jobs. Tarvolin has aborted further processing."

-- A new list through panel 2 holding one add-on per entry (`text` false: no
-- main.lua), panel 5, then `edit` on the editor; gives the run's log lines.
local function run(addons, edit)
	local root = t.tmpdir()
	patcher_dir = root
	steps.go(2)
	local dirs = {}
	for i, addon in ipairs(addons) do
		dirs[i] = steps.addon(root, addon.name, addon.text)
		app.addjob(dirs[i])
	end
	steps.go(5)
	if edit then
		edit()
	end
	local lines = steps.logged(function() steps.press(5, "Begin Patching Process") end)
	t.eq(steps.visible(), 6, "visible panel")
	return lines, dirs, root
end

local function processed(lines)
	local dirs = {}
	for _, line in ipairs(lines) do
		dirs[#dirs + 1] = line:match("^Processing job (.*)$")
	end
	return dirs
end

local function is_patched(dir, previous)
	local text = t.read(dir .. "/main.lua")
	t.eq(text:sub(1, 16), "--[[\r\n[modreg]\r\n", dir .. " header")
	t.eq(text:sub(-#previous), previous, dir .. " previous text")
	return text
end

-- An empty list: nothing runs, the bar has nothing to fill.
local lines = run({})
steps.same_lines(processed(lines), {}, "jobs run")
t.eq(progress.max, "0", "max")
t.eq(progress.value, "0", "value")
t.eq(lines[#lines], failure, "last line")
t.eq(next_button.active, "NO", "Next after an empty run")

-- The second of three fails: the first is patched, the third is not touched.
local third = "print('third')\r\n"
local lines, dirs, root = run({{name = "One"}, {name = "Two", text = false}, {name = "Three", text = third}})
steps.same_lines(processed(lines), {dirs[1], dirs[2]}, "jobs run")
is_patched(dirs[1], "print('One')\r\n")
t.eq(t.read(dirs[2] .. "/main.lua"), nil, "failed job's main.lua")
t.eq(t.read(dirs[3] .. "/main.lua"), third, "third job's main.lua")
t.eq(lfs.attributes(root .. "/backup/Three"), nil, "third job's backup")
t.eq(progress.max, "3", "max")
t.eq(progress.value, progress.max, "bar full after a failure")
t.eq(lines[#lines], failure, "last line")
t.eq(next_button.active, "NO", "Next after a failure")

-- Every job succeeds, one of them edited on the way: the edit is saved before
-- the run, which writes it; then "Next..." and "Close".
local lines, dirs = run({{name = "Kappa"}, {name = "Lambda"}}, function()
	steps.select(2)
	steps.type_into("Mod Author: ", "Edited Author")
end)
local lambda = app.joblist[2].directory
t.eq(lines[1], "Updated job " .. lambda, "save before the run")
steps.same_lines(processed(lines), {dirs[1], dirs[2]}, "jobs run")
t.truthy(is_patched(dirs[1], "print('Kappa')\r\n"):find("\r\nauthor=unknown (made with Tarvolin)\r\n", 1, true), "Kappa's author")
t.truthy(is_patched(dirs[2], "print('Lambda')\r\n"):find("\r\nauthor=Edited Author\r\n", 1, true), "Lambda's author")
t.eq(progress.max, "2", "max")
t.eq(progress.value, progress.max, "bar full")
t.eq(lines[#lines], "Patching process is complete!", "last line")
t.eq(next_button.active, "YES", "Next after a complete run")

steps.press(6, "Next...")
t.eq(steps.visible(), 7, "visible panel after Next")
local text = steps.the(7, "multiline")
t.eq(text.value, "If there were any issues, or you are not happy with the created patches, backups of the mods are created in this tool's directory before processing begins.\n\nYou can now close Tarvolin", "closing text")
t.cleanup()
steps.press(7, "Close")
t.eq(toolkit.closed, true, "toolkit closed")
t.eq(rawget(_G, "iup"), nil, "iup after Close")
