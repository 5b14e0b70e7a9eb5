-- Add-on discovery: the scan of a root folder, the "[modreg]" test and the
-- ".ini" test, on real folders.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)

local listing = f.listing

-- The first of `names` that the system lists in `dir`.
local function listed_first(dir, names)
	local wanted = {}
	for _, name in ipairs(names) do wanted[name] = true end
	for _, name in ipairs(listing(dir)) do
		if wanted[name] then return name end
	end
end

local base = t.tmpdir()
local root = base .. "/root"
t.mkdir(root)
t.write(root .. "/readme.txt", "[modreg]")
local plain = "print('plain')\n"
local entries = {
	-- name = {files, the skip line's end or "job"}
	nomain = {{["init.lua"] = plain}, "; does not appear to be a plugin (no main.lua)"},
	mainisdir = {{["main.lua"] = true}, "; does not appear to be a plugin (no main.lua)"},
	group = {{["inner/main.lua"] = plain}, "; does not appear to be a plugin (no main.lua)"},
	patched = {{["main.lua"] = "--[[\n[modreg]\nAPI=3\n]]--\n" .. plain}, "; mod registration found in main.lua"},
	othertext = {{["main.lua"] = plain, ["notes.txt"] = "see [modreg] here"}, "; mod registration found in notes.txt"},
	binary = {{["main.lua"] = plain, ["icon.dat"] = "\0\255[modreg]\0"}, "; mod registration found in icon.dat"},
	-- Files are searched a piece at a time: a match across two pieces counts.
	straddling = {{["main.lua"] = plain, ["big.dat"] = ("x"):rep(65533) .. "[modreg]"}, "; mod registration found in big.dat"},
	pastpieces = {{["main.lua"] = plain, ["big.dat"] = ("x"):rep(200000) .. "[modreg]"}, "; mod registration found in big.dat"},
	insub = {{["main.lua"] = plain, ["docs/reg.txt"] = "[modreg]"}, "job"},
	after1a = {{["main.lua"] = "x = 1\r\n\26[modreg]\r\n"}, "job"},
	othercase = {{["main.lua"] = "[MODREG]\n[ modreg ]\n[modreg ]\n"}, "job"},
	utf16 = {{["main.lua"] = "[\0m\0o\0d\0r\0e\0g\0]\0"}, "job"},
	plain = {{["main.lua"] = plain}, "job"},
	Upper = {{["main.lua"] = plain, ["x.ini"] = "ini files do not matter to the scan"}, "job"},
}
for name, entry in pairs(entries) do f.addon(root, name, entry[1]) end
f.addon(root, "twofiles", {["main.lua"] = "[modreg]", ["b.txt"] = "[modreg]"})
entries.twofiles = {nil, "; mod registration found in " .. listed_first(root .. "/twofiles", {"main.lua", "b.txt"})}
t.truthy(os.execute("ln -s " .. t.sh(root .. "/plain") .. " " .. t.sh(root .. "/linked")) == 0, "symlink")
t.truthy(os.execute("ln -s /nonexistent " .. t.sh(root .. "/dangling")) == 0, "dangling symlink")
entries.linked = {nil, "job"}

-- The expected log follows the listing order, which the system chooses.
local expected, jobs = {}, {}
for _, name in ipairs(listing(root)) do
	local outcome = entries[name] and entries[name][2] or "; not a directory"
	if outcome == "job" then
		expected[#expected + 1] = "Added job " .. root .. "/" .. name
		jobs[#jobs + 1] = name
	else
		expected[#expected + 1] = "skipping " .. name .. outcome
	end
end

for _, dbg in ipairs{"NO", "YES"} do
	app.joblist = {}
	local lines = f.logged(dbg, function() app.addjobfolder(root) end)
	f.same_lines(lines, expected, "scan with DBG " .. dbg)
	t.eq(#app.joblist, #jobs, "jobs")
	for i, name in ipairs(jobs) do t.eq(app.getjob(i).directory, root .. "/" .. name, "job " .. i) end
end

-- Scanning again without a new list adds every add-on a second time.
app.addjobfolder(root)
t.eq(#app.joblist, 2 * #jobs, "a second scan appends")

-- A root that holds main.lua is not itself a job; a root given with backslashes
-- keeps them in the joined paths, and the job's directory has them turned.
t.cases({
	{name = "empty root", dir = f.addon(base, "empty"), lines = {}},
	{name = "missing root", dir = base .. "/missing", lines = {}},
	{name = "a file as root", dir = root .. "/readme.txt", lines = {}},
	{name = "root is an add-on", dir = f.addon(base, "self", {["main.lua"] = plain}), lines = {"skipping main.lua; not a directory"}},
	{name = "backslashes", dir = (base .. "/bs"):gsub("/", "\\"), setup = function() f.addon(base, "bs/One", {["main.lua"] = plain}) end,
		lines = {"Added job " .. base .. "/bs/One"}},
	{name = "258 bytes", dir = base .. "/" .. ("d"):rep(257 - #base), lines = {}},
}, function(case)
	if case.setup then case.setup() end
	app.joblist = {}
	local lines = f.logged("YES", function() app.addjobfolder(case.dir) end)
	f.same_lines(lines, case.lines, "log")
	t.eq(#app.joblist, #case.lines - (case.name == "root is an add-on" and 1 or 0), "jobs")
end)

-- 259 bytes are refused by the listing before anything is logged or added.
local long = base .. "/" .. ("d"):rep(258 - #base)
t.eq(#long, 259, "long path")
app.joblist = {}
local lines, ok, err = f.logged("YES", function() return pcall(app.addjobfolder, long) end)
t.eq(ok, false, "over-long root raises")
t.truthy(err:find("path too long: " .. long, 1, true), "error text: " .. tostring(err))
f.same_lines(lines, {}, "over-long root log")
t.eq(#app.joblist, 0, "over-long root jobs")

-- folder_has_modreg on its own: the first file that holds the text, else false alone.
t.cases({
	{name = "main.lua", dir = root .. "/patched", result = {true, "main.lua"}},
	{name = "only in a sub-folder", dir = root .. "/insub", result = {false}},
	{name = "after 0x1A", dir = root .. "/after1a", result = {false}},
	{name = "missing folder", dir = base .. "/missing", result = {false}},
}, function(case)
	local result = {app.folder_has_modreg(case.dir)}
	t.eq(#result, #case.result, "count of results")
	for i, value in ipairs(case.result) do t.eq(result[i], value, "result " .. i) end
end)

-- The ".ini" test that panel 3 makes.
local inis = base .. "/inis"
t.cases({
	{name = "file", files = {["config.ini"] = "", ["main.lua"] = ""}, result = {true, "config.ini"}},
	{name = "folder", files = {["sub.ini"] = true}, result = {true, "sub.ini"}},
	{name = "only the ending", files = {[".ini"] = ""}, result = {true, ".ini"}},
	{name = "capitals", files = {["CONFIG.INI"] = "", ["a.Ini"] = ""}, result = {false}},
	{name = "more after it", files = {["a.ini.bak"] = "", ["a.inix"] = "", ["aini"] = ""}, result = {false}},
	{name = "empty folder", files = {}, result = {false}},
}, function(case)
	local dir = f.addon(inis, case.name, case.files)
	local result = {app.wildcard_exists(dir, "ini")}
	t.eq(#result, #case.result, "count of results")
	for i, value in ipairs(case.result) do t.eq(result[i], value, "result " .. i) end
end)
t.eq(app.wildcard_exists(base .. "/missing", "ini"), false, "missing folder")
local two = f.addon(inis, "two", {["b.ini"] = "", ["a.ini"] = ""})
t.eq(select(2, app.wildcard_exists(two, "ini")), listed_first(two, {"a.ini", "b.ini"}), "first in listing order")

t.cleanup()
