-- The job list: records made from folder paths, reading and changing them, and
-- a list that panel 2 has replaced.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)

t.cases({
	{name = "backslashes", dir = "C:\\Games\\mods\\MyMod", directory = "C:/Games/mods/MyMod", lead = "C:/Games/mods/", root = "MyMod", id = "mymod_patched"},
	{name = "both separators", dir = "C:/Games\\mods/Sub\\Last", directory = "C:/Games/mods/Sub/Last", lead = "C:/Games/mods/Sub/", root = "Last", id = "last_patched"},
	{name = "drive root", dir = "D:\\", directory = "D:/", lead = "D:/", root = "", id = "_patched"},
	{name = "no separator", dir = "Loose", directory = "Loose", lead = "", root = "Loose", id = "loose_patched"},
	{name = "doubled separator", dir = "C://mods//X", directory = "C://mods//X", lead = "C://mods//", root = "X", id = "x_patched"},
	{name = "code page capitals", dir = "C:\\m\\\196BC d", directory = "C:/m/\196BC d", lead = "C:/m/", root = "\196BC d", id = "\196bc d_patched"},
	{name = "empty", dir = "", directory = "", lead = "", root = "", id = "_patched"},
}, function(case)
	local lead, root = app.get_root_folder(case.dir)
	t.eq(lead, case.lead, "leading part")
	t.eq(root, case.root, "last component")
	local lines = f.logged("NO", function() app.joblist = {}; app.addjob(case.dir) end)
	f.same_lines(lines, {"Added job " .. case.directory}, "log")
	t.eq(#app.joblist, 1, "jobs")
	local job = app.getjob(1)
	local expected = {directory = case.directory, original_root = case.root, id = case.id,
		version = "0 -patched", name = case.root, author = "unknown (made with Tarvolin)"}
	for key, value in pairs(expected) do t.eq(job[key], value, key) end
	local count = 0
	for _ in pairs(job) do count = count + 1 end
	t.eq(count, 6, "fields")
end)

t.eq(select(2, app.get_root_folder(42)), "42", "a number is split as its text")

-- getjob hands out the records themselves, in the order they were added.
app.joblist = {}
t.eq(app.getjob(), nil, "getjob on an empty list")
app.addjob("C:\\mods\\Same")
app.addjob("C:\\mods\\Same")
app.addjob("C:\\mods\\Other")
t.eq(#app.joblist, 3, "the same folder twice gives two jobs")
t.eq(app.getjob(), app.joblist[1], "no position means the first")
t.eq(app.getjob(2), app.joblist[2], "getjob gives the record")
t.truthy(app.getjob(1) ~= app.getjob(2), "two records for the same folder")
t.eq(app.getjob(2).id, app.getjob(1).id, "equal fields")
t.eq(app.getjob(4), nil, "after the last job")

-- setjob changes the named fields only and logs the directory after the change.
local lines = f.logged("NO", function() app.setjob(2, {name = "Renamed", directory = "C:/elsewhere"}) end)
f.same_lines(lines, {"Updated job C:/elsewhere"}, "setjob log")
t.eq(app.getjob(2).name, "Renamed", "changed field")
t.eq(app.getjob(2).id, "same_patched", "untouched field")
t.eq(app.getjob(2).original_root, "Same", "original_root stays")

-- A position without a job (the editor's edit of a replaced list) changes and
-- logs nothing, with either DBG.
for _, dbg in ipairs{"NO", "YES"} do
	for _, index in ipairs{4, 5, 100} do
		lines = f.logged(dbg, function() app.setjob(index, {directory = "x", name = "y"}) end)
		f.same_lines(lines, {}, "setjob at " .. index)
	end
end
t.eq(#app.joblist, 3, "no job made by setjob")

-- Every function reads the variable, so a replaced list is the only one left.
local former = app.joblist
app.joblist = {}
t.eq(app.getjob(1), nil, "former jobs are gone")
app.setjob(1, {name = "lost"})
t.eq(former[1].name, "Same", "the former list is not written")
app.addjob("C:\\mods\\Fresh")
t.eq(app.getjob(1).name, "Fresh", "the new list starts at 1")
t.eq(#former, 3, "the former list is not appended to")
