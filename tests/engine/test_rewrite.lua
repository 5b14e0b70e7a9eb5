-- The rewrite of main.lua: its exact bytes on disk, the log of a job, patching
-- again, and what the written block does when the game runs it.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)

local base = t.tmpdir()
patcher_dir = base
local mods = base .. "/mods"

-- Rows 43 on hold the previous text with text-mode line ends, and nothing of it
-- is lost at a 0x1A.
t.cases({
	{name = "empty", before = "", after = ""},
	{name = "LF only", before = "a = 1\nb = 2\n", after = "a = 1\r\nb = 2\r\n"},
	{name = "CR LF", before = "a = 1\r\nb = 2\r\n", after = "a = 1\r\nb = 2\r\n"},
	{name = "no final line end", before = "a = 1\nreturn a", after = "a = 1\r\nreturn a"},
	{name = "byte-order mark", before = "\239\187\191x = 1\n", after = "\239\187\191x = 1\r\n"},
	{name = "0x1A and NUL", before = "a = 1\r\n\26 b\0c\r\nlast", after = "a = 1\r\n\26 b\0c\r\nlast"},
	{name = "lone CR", before = "a\rb\r\r\n", after = "a\rb\r\r\n"},
}, function(case)
	local dir = f.addon(mods, "Case", {["main.lua"] = case.before})
	local job = f.only_job(dir)
	t.eq(app.do_job(1), true, "do_job")
	t.eq(t.read(dir .. "/main.lua"), f.head(job) .. case.after, "main.lua bytes")
	t.eq(t.read(base .. "/backup/Case/main.lua"), case.before, "backup bytes")
end)

-- The log of one job, with and without DBG.
local dir = f.addon(mods, "Logged", {["main.lua"] = "x = 1\n"})
f.only_job(dir)
local backslashed = dir:gsub("/", "\\")
local backup = base .. "\\backup\\Logged"
local lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "do_job")
f.same_lines(lines, {
	"Processing job " .. dir,
	"\tbacking up original mod...",
	"\tmaking directory " .. backup,
	"\tbkproc main.lua: file",
	"\tcpproc main.lua from " .. dir .. "\\main.lua to " .. backup,
	"\tsvproc <text> to " .. backup:gsub("/", "\\") .. "\\main.lua",
	"\treading original main.lua...",
	"\tgenerating new main.lua...",
	"\tsvproc <text> to " .. backslashed .. "\\main.lua",
	"\tpatch complete!",
}, "DBG YES")
lines, ok = f.logged("NO", function() return app.do_job(1) end)
t.eq(ok, true, "do_job again")
f.same_lines(lines, {"Processing job " .. dir}, "DBG NO")

-- Patched twice: a second header in front, and the backup holds the first patch.
local job = app.getjob(1)
local once = f.head(job) .. "x = 1\r\n"
t.eq(t.read(dir .. "/main.lua"), f.head(job) .. once, "second header and block")
t.eq(t.read(base .. "/backup/Logged/main.lua"), once, "backup of the patched file")
t.eq(app.folder_has_modreg(dir), true, "the scan sees the header")

-- Edited and odd fields stand in the rows as they are.
dir = f.addon(mods, "50% off", {["main.lua"] = ""})
f.only_job(dir)
app.setjob(1, {id = "", version = "", name = "", author = ""})
t.eq(app.do_job(1), true, "do_job with empty fields")
job = app.getjob(1)
t.eq(job.original_root, "50% off", "original_root")
t.eq(t.read(dir .. "/main.lua"), f.head(job), "empty fields, % in the folder name")
t.truthy(t.read(dir .. "/main.lua"):find('"plugins/50% off/"', 1, true), "% verbatim in the block")
dir = f.addon(mods, "Edited", {["main.lua"] = ""})
f.only_job(dir)
app.setjob(1, {id = "my.id", version = "1.2 beta", name = "My Mod = best", author = "A; B %d"})
t.eq(app.do_job(1), true, "do_job with edited fields")
t.eq(t.read(dir .. "/main.lua"), f.head(app.getjob(1)), "edited fields")

-- The written block, run with stand-ins for the loader's interface.
local text = t.read(dir .. "/main.lua"):gsub("\r\n", "\n") .. "ran = true\n"
local function state(load) return function() return {load = load} end end
local function answer(value) return function() return value end end
t.cases({
	{name = "no loader", calls = {}, ran = true},
	{name = "old interface", lib = {is_exist = answer(false), get_state = state("YES"), set_class = answer()},
		calls = {{"is_exist", "plugins/Edited/main.lua"}, {"register", "plugins/Edited/main.lua"},
			{"get_state", "plugins/Edited/main.lua"}, {"set_class", "plugins/Edited/main.lua"}}, ran = true},
	{name = "new interface with a path", lib = {get_path = answer("plugins/Other/"), is_exist = answer(true), get_state = state("YES"), set_class = answer()},
		calls = {{"get_path"}, {"is_exist", "plugins/Other/main.lua"}, {"get_state", "plugins/Other/main.lua"},
			{"set_class", "plugins/Other/main.lua"}}, ran = true},
	{name = "new interface without a path", lib = {get_path = answer(nil), is_exist = answer(true), get_state = state("YES"), set_class = answer()},
		calls = {{"get_path"}, {"is_exist", "plugins/Edited/main.lua"}, {"get_state", "plugins/Edited/main.lua"},
			{"set_class", "plugins/Edited/main.lua"}}, ran = true},
	{name = "disabled by the user", lib = {is_exist = answer(true), get_state = state("NO"), set_class = answer()},
		calls = {{"is_exist", "plugins/Edited/main.lua"}, {"get_state", "plugins/Edited/main.lua"}}, ran = false},
}, function(case)
	if case.lib then case.lib.register = answer() end
	local calls, ran = f.run_patched(text, case.lib)
	t.eq(#calls, #case.calls, "number of calls")
	for i, call in ipairs(case.calls) do
		for k, value in ipairs(call) do t.eq(calls[i][k], value, "call " .. i .. " argument " .. k) end
	end
	local set_class = calls[#calls]
	if set_class and set_class[1] == "set_class" then
		t.eq(set_class[3], nil, "set_class second argument")
		t.eq(set_class[4].CCD1, true, "CCD1")
		t.eq(set_class[4].description, "This plugin was patched with Tarvolin", "description")
	end
	t.eq(ran, case.ran, "previous code ran")
end)

-- Whatever already stands under the name of the temporary file is left as it
-- is, and nothing is written through it: a link to a file outside the add-on,
-- a link to a path outside that does not exist, a file and a folder.
t.cases({
	{name = "link to a file outside", link = "target.txt", target = "outside bytes\n"},
	{name = "dangling link to outside", link = "missing.txt"},
	{name = "file", file = "a user's file\n"},
	{name = "folder", folder = true},
}, function(case)
	local outside = t.tmpdir()
	if case.target then t.write(outside .. "/" .. case.link, case.target) end
	local dir = f.addon(mods, "Squatted", {["main.lua"] = "squatted = 1\n", ["other.lua"] = "other"})
	local sibling = dir .. "/main.lua.tarvolin-new"
	if case.link then
		t.truthy(os.execute("ln -s " .. t.sh(outside .. "/" .. case.link) .. " " .. t.sh(sibling)) == 0, "symlink")
	elseif case.file then
		t.write(sibling, case.file)
	else
		t.mkdir(sibling)
	end
	local job = f.only_job(dir)
	t.eq(app.do_job(1), true, "do_job")
	t.eq(lfs.symlinkattributes(dir .. "/main.lua", "mode"), "file", "main.lua is a regular file")
	t.eq(t.read(dir .. "/main.lua"), f.head(job) .. "squatted = 1\r\n", "main.lua patched")
	local names = f.listing(dir)
	table.sort(names)
	t.eq(table.concat(names, " "), "main.lua main.lua.tarvolin-new other.lua", "entries of the add-on")
	t.eq(t.read(dir .. "/other.lua"), "other", "other file")
	if case.link then
		t.eq(lfs.symlinkattributes(sibling, "target"), outside .. "/" .. case.link, "the link stays")
		t.eq(t.read(outside .. "/" .. case.link), case.target, "the link's target keeps its bytes")
		t.eq(#f.listing(outside), case.target and 1 or 0, "nothing made outside")
	elseif case.file then
		t.eq(t.read(sibling), case.file, "the file keeps its bytes")
	else
		t.eq(#f.listing(sibling), 0, "the folder stays empty")
	end
	os.execute("rm -rf " .. t.sh(dir))
end)

t.cleanup()
