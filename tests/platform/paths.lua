-- A backslash is a separator for io.open, os.remove, os.rename, lfs.dir,
-- lfs.attributes and lfs.mkdir, and their error texts show the path as the
-- application gave it.
local t = require("testlib")
local root = t.tmpdir()
t.mkdir(root .. "/a/b")
t.write(root .. "/a/b/file.txt", "text\r\n")

local function names(path)
	local found = {}
	for name in lfs.dir(path) do
		if name ~= "." and name ~= ".." then found[#found + 1] = name end
	end
	table.sort(found)
	return table.concat(found, " ")
end

-- Every way the application spells one file or folder reaches it.
local spellings = {
	{name = "slashes", folder = root .. "/a/b"},
	{name = "backslashes", folder = root .. "\\a\\b"},
	{name = "mixed", folder = root .. "/a\\b"},
	{name = "doubled", folder = root .. "\\\\a//b"},
	{name = "trailing backslash", folder = root .. "/a/b\\", file_sep = ""},
}
t.cases(spellings, function(c)
	local file = c.folder .. (c.file_sep or "\\") .. "file.txt"
	local f = assert(io.open(file, "r"))
	t.eq(f:read("*a"), "text\n", "io.open reads")
	f:close()
	t.eq(names(c.folder), "file.txt", "lfs.dir lists")
	t.eq(lfs.attributes(file, "mode"), "file", "lfs.attributes of the file")
	t.eq(lfs.attributes(c.folder).mode, "directory", "lfs.attributes table of the folder")
	local filled = {}
	t.eq(lfs.attributes(file, filled), filled, "lfs.attributes into a given table")
	t.eq(filled.size, 6, "size in the given table")
	local moved = c.folder .. (c.file_sep or "\\") .. "moved.txt"
	t.eq(os.rename(file, moved), true, "os.rename")
	t.eq(t.read(root .. "/a/b/moved.txt"), "text\r\n", "the renamed file")
	t.eq(os.rename(moved, file), true, "os.rename back")
	t.write(root .. "/a/b/spare.txt", "")
	t.eq(os.remove(c.folder .. (c.file_sep or "\\") .. "spare.txt"), true, "os.remove")
	t.eq(lfs.attributes(root .. "/a/b/spare.txt"), nil, "the removed file")
end)

-- Writing and creating through backslashes makes the same things as with slashes.
t.truthy(lfs.mkdir(root .. "\\a\\made"), "lfs.mkdir with backslashes")
t.eq(lfs.attributes(root .. "/a/made", "mode"), "directory", "the new folder")
t.truthy(lfs.mkdir(root .. "/a\\made\\inner"), "lfs.mkdir with mixed separators")
t.eq(lfs.attributes(root .. "/a/made/inner", "mode"), "directory", "the inner folder")
do
	local f = assert(io.open(root .. "\\a\\made\\new.txt", "w"))
	f:write("x\n")
	f:close()
	t.eq(t.read(root .. "/a/made/new.txt"), "x\r\n", "file written through backslashes")
end

-- Failures: lfs's own results, with the path as given.
local missing = root .. "\\a\\none"
do
	local value, message, code = lfs.attributes(missing, "mode")
	t.eq(value, nil, "attributes of a missing path")
	t.eq(message, "cannot obtain information from file '" .. missing .. "': No such file or directory",
		"attributes message")
	t.eq(code, 2, "attributes errno")
	t.eq(lfs.attributes(missing), nil, "attribute table of a missing path")
	local ok, mk_message, mk_code = lfs.mkdir(missing .. "\\deeper")
	t.eq(ok, nil, "mkdir without a parent")
	t.eq(mk_message, "No such file or directory", "mkdir message")
	t.eq(mk_code, 2, "mkdir errno")
	ok, mk_message, mk_code = lfs.mkdir(root .. "\\a")
	t.eq(ok, nil, "mkdir of an existing folder")
	t.eq(mk_message, "File exists", "mkdir message for an existing folder")
	t.eq(mk_code, 17, "mkdir errno for an existing folder")
end

-- Failures: os's own results, whose text names the first path, as given.
t.cases({
	{name = "remove a missing file", fn = os.remove, paths = {missing}},
	{name = "remove, slashes only", fn = os.remove, paths = {root .. "/a/none"}},
	{name = "rename a missing file", fn = os.rename, paths = {missing, root .. "\\a\\other"}},
	{name = "rename into a missing folder", fn = os.rename, paths = {root .. "\\a\\b\\file.txt", missing .. "\\file.txt"}},
}, function(c)
	local ok, message, code = c.fn(unpack(c.paths))
	t.eq(ok, nil, "result")
	t.eq(message, c.paths[1] .. ": No such file or directory", "message")
	t.eq(code, 2, "errno")
end)
t.eq(t.read(root .. "/a/b/file.txt"), "text\r\n", "the file a failed rename named")

-- Argument checks are the library's own, under the function's own name.
t.cases({
	{name = "attributes", fn = function() return lfs.attributes() end},
	{name = "mkdir", fn = function() return lfs.mkdir() end},
	{name = "dir", fn = function() return lfs.dir() end},
	{name = "open", fn = function() return io.open() end},
	{name = "remove", fn = function() return os.remove() end},
	{name = "rename", fn = function() return os.rename() end},
	{name = "rename", argument = 2, fn = function() return os.rename(root .. "\\a\\b\\file.txt") end},
}, function(c)
	local ok, message = pcall(c.fn)
	t.eq(ok, false, "raises")
	local wanted = "bad argument #" .. (c.argument or 1) .. " to '" .. c.name .. "'"
	t.truthy(message:find(wanted, 1, true), "message names the argument and the function: " .. message)
end)

-- The wrapped functions take any number of arguments: as many as the stack holds
-- reach lfs, and more are refused with an error instead of overrunning it.
do
	local function repeated(count)
		local names = {}
		for i = 1, count do names[i] = "mode" end
		return unpack(names)
	end
	local folder = root .. "\\a"
	t.cases({
		{name = "attributes, 100 more", fn = lfs.attributes, count = 100, result = "directory"},
		{name = "attributes, 3000 more", fn = lfs.attributes, count = 3000, result = "directory"},
		{name = "mkdir, 100 more", fn = lfs.mkdir, path = folder .. "\\many", count = 100, result = true},
		{name = "remove, 100 more", fn = os.remove, path = folder .. "\\many", count = 100, result = true},
		{name = "attributes, 7000 more", fn = lfs.attributes, count = 7000},
		{name = "mkdir, 7000 more", fn = lfs.mkdir, path = folder .. "\\more", count = 7000},
		{name = "rename, 7000 more", fn = os.rename, count = 7000},
	}, function(c)
		local ok, result = pcall(c.fn, c.path or folder, repeated(c.count))
		if c.result ~= nil then
			t.eq(result, c.result, "lfs's result")
		else
			t.eq(ok, false, "raises")
			t.truthy(result:find("stack overflow", 1, true), "says why: " .. tostring(result))
		end
	end)
	t.eq(lfs.attributes(folder .. "\\many"), nil, "the folder removed")
	t.eq(lfs.attributes(folder .. "\\more"), nil, "nothing made by the refused call")
	t.eq(lfs.attributes(folder, "mode"), "directory", "nothing renamed by the refused call")
end

t.cleanup()
