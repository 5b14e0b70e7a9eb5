-- The backup tree: an exact copy of every file and folder, its log in listing
-- order, and what later backups under the same name do.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)

local listing = f.listing

-- Relative path to bytes for files and to true for folders, below `dir`.
local function tree(dir, prefix, into)
	into = into or {}
	for _, name in ipairs(listing(dir)) do
		local path, rel = dir .. "/" .. name, (prefix or "") .. name
		local kind = lfs.symlinkattributes(path, "mode")
		if kind == "directory" then
			into[rel] = true
			tree(path, rel .. "/", into)
		elseif kind == "file" then
			into[rel] = t.read(path)
		end
	end
	return into
end

local function same_tree(actual, expected, label)
	for rel, content in pairs(expected) do t.eq(actual[rel], content, label .. ": " .. rel) end
	for rel in pairs(actual) do t.truthy(expected[rel] ~= nil, label .. ": nothing else, found " .. rel) end
end

local all_bytes = {}
for byte = 0, 255 do all_bytes[#all_bytes + 1] = string.char(byte) end
all_bytes = table.concat(all_bytes)

local base = t.tmpdir()
patcher_dir = base .. "/work"
t.mkdir(patcher_dir)
local dir = f.addon(base .. "/mods", "Tree", {
	["main.lua"] = "local a = 1\r\nprint(a)\r\n",
	["bytes.bin"] = all_bytes .. "\26\0\r\n\n\r" .. all_bytes,
	["lf.txt"] = "one\ntwo\n",
	["empty.txt"] = "",
	["sub/deeper/data.dat"] = "\26\26\0",
	["sub/deeper/empty"] = true,
	["sub/notes.txt"] = "x\r\ny",
	["empty"] = true,
})
t.truthy(os.execute("ln -s /nonexistent " .. t.sh(dir .. "/dangling")) == 0, "dangling symlink")
local before = tree(dir)

-- The log walks the folder depth first in listing order, one making-directory
-- line per level.
local expected = {"Processing job " .. dir, "\tbacking up original mod..."}
local function expect(source, destination)
	local target = patcher_dir .. "\\backup\\" .. destination
	expected[#expected + 1] = "\tmaking directory " .. target
	for _, name in ipairs(listing(source:gsub("\\", "/"))) do
		local kind = lfs.attributes(source .. "\\" .. name, "mode")
		expected[#expected + 1] = "\tbkproc " .. name .. ": " .. tostring(kind)
		if kind == "file" then
			expected[#expected + 1] = "\tcpproc " .. name .. " from " .. source .. "\\" .. name .. " to " .. target
			expected[#expected + 1] = "\tsvproc <text> to " .. target:gsub("/", "\\") .. "\\" .. name
		elseif kind == "directory" then
			expect(source .. "\\" .. name, destination .. "\\" .. name)
		end
	end
end
expect(dir, "Tree")
for _, line in ipairs{"\treading original main.lua...", "\tgenerating new main.lua...",
		"\tsvproc <text> to " .. dir:gsub("/", "\\") .. "\\main.lua", "\tpatch complete!"} do
	expected[#expected + 1] = line
end

f.only_job(dir)
local lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "do_job")
f.same_lines(lines, expected, "backup log")
t.truthy(before.dangling == nil and before.empty == true and before["sub/deeper/empty"] == true, "fixture")
same_tree(tree(patcher_dir .. "/backup/Tree"), before, "backup tree")

-- A folder with nothing in it gives an empty backup folder.
f.only_job(f.addon(base .. "/mods", "Bare", {}))
t.eq(app.do_job(1), false, "no main.lua")
same_tree(tree(patcher_dir .. "/backup/Bare"), {}, "bare folder")
t.eq(lfs.attributes(patcher_dir .. "/backup/Bare", "mode"), "directory", "bare backup folder")

-- Two add-ons with the same folder name share one backup folder: the later
-- copy wins for common files, the others stay.
local first = f.addon(base .. "/one", "Shared", {["main.lua"] = "first", ["common.txt"] = "first", ["only1.txt"] = "1"})
local second = f.addon(base .. "/two", "Shared", {["main.lua"] = "second", ["common.txt"] = "second", ["only2.txt"] = "2"})
app.joblist = {}
app.addjob(first)
app.addjob(second)
t.eq(app.do_job(1), true, "first Shared")
t.eq(app.do_job(2), true, "second Shared")
same_tree(tree(patcher_dir .. "/backup/Shared"),
	{["main.lua"] = "second", ["common.txt"] = "second", ["only1.txt"] = "1", ["only2.txt"] = "2"}, "shared backup")

-- No backup folder can be made: every copy fails with its debug line, and the
-- rewrite still goes on.
local lost = base .. "/missing/work"
patcher_dir = lost
dir = f.addon(base .. "/mods", "NoBackup", {["main.lua"] = "x = 1\n"})
local job = f.only_job(dir)
lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "do_job without a backup")
local saved_to = (lost .. "\\backup\\NoBackup\\main.lua"):gsub("/", "\\")
f.same_lines({lines[6], lines[7]}, {"\tsvproc <text> to " .. saved_to,
	"Error writing file main.lua: " .. saved_to .. ": No such file or directory"}, "failed copy")
t.eq(#lines, 11, "lines of a job whose backup failed")
t.eq(t.read(dir .. "/main.lua"), f.head(job) .. "x = 1\r\n", "rewritten anyway")
t.eq(lfs.attributes(base .. "/missing", "mode"), nil, "nothing made")
lines = f.logged("NO", function() return app.do_job(1) end)
f.same_lines(lines, {"Processing job " .. dir}, "a failed copy shows only with DBG")

-- A folder path that the listing refuses ends do_job before main.lua is touched;
-- what was copied so far stays.
patcher_dir = base .. "/work"
local parent = base .. "/" .. ("p"):rep(250 - #base)
dir = f.addon(parent, "L", {["main.lua"] = "long = 1\n", ["a.txt"] = "a", ["0123456789"] = true})
t.truthy(#dir < 259 and #(dir .. "\\0123456789") >= 259, "only the nested path is too long")
f.only_job(dir)
local raised, err = pcall(app.do_job, 1)
t.eq(raised, false, "over-long path raises")
t.truthy(err:find("path too long: " .. dir .. "\\0123456789", 1, true), "error text: " .. tostring(err))
t.eq(t.read(dir .. "/main.lua"), "long = 1\n", "main.lua untouched")
t.eq(lfs.attributes(patcher_dir .. "/backup/L/0123456789", "mode"), "directory", "the folder's level was made")

-- A file far larger than the memory the run may take is copied exactly: the
-- copy does not grow with the file.
do
	local here = assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/")
	local work = t.tmpdir()
	local large = f.addon(work .. "/mods", "Large", {["main.lua"] = "large = 1\n"}) .. "/large.bin"
	t.write(large, all_bytes)
	assert(os.execute("truncate -s 64M " .. t.sh(large) .. " && printf 'the end\\r\\n' >> " .. t.sh(large)) == 0)
	-- The first file holds a 0x1A, where a text read ends; the scan reads this one whole.
	assert(os.execute("truncate -s 64M " .. t.sh(large:gsub("large.bin$", "zeros.txt"))) == 0)
	local status, err = t.run_headless(work, here .. "/run_large_file.lua", nil, "prlimit --as=" .. 24 * 2 ^ 20 .. " ")
	t.eq(status, 0, "exit status under the limit; stderr: " .. err)
	t.eq(os.execute("cmp -s " .. t.sh(large) .. " " .. t.sh(work .. "/backup/Large/large.bin")), 0, "the copy is exact")
end

t.cleanup()
