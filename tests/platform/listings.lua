-- lfs.dir as the application's listings need it: the length limit, "." and "..",
-- folders that cannot be opened, and names that are not listed.
local t = require("testlib")
local root = t.tmpdir()

local listing_line
local function list(path)
	local found = {}
	listing_line = debug.getinfo(1, "l").currentline + 1
	for name in lfs.dir(path) do found[#found + 1] = name end
	return found
end

-- The entries other than "." and "..", sorted; "." and ".." must come first, once.
local function entries(path)
	local found = list(path)
	if #found > 0 then
		t.eq(found[1], ".", "first entry")
		t.eq(found[2], "..", "second entry")
	end
	local rest = {}
	for i = 3, #found do
		t.truthy(found[i] ~= "." and found[i] ~= "..", "dots listed once")
		rest[#rest + 1] = found[i]
	end
	table.sort(rest)
	return table.concat(rest, " "), #found
end

-- A folder (created, holding one file) whose path, spelled with `sep`, is `length` bytes.
local function folder_of_length(length, sep)
	local path = root .. "/long"
	while #path < length do
		path = path .. sep .. string.rep("d", math.min(200, length - #path - 1))
	end
	assert(#path == length)
	t.mkdir((path:gsub("\\", "/")))
	t.write(path:gsub("\\", "/") .. "/inside", "")
	return path
end

t.cases({
	{name = "258 bytes", length = 258, sep = "/"},
	{name = "258 bytes with backslashes", length = 258, sep = "\\"},
	{name = "259 bytes", length = 259, sep = "/", too_long = true},
	{name = "259 bytes with backslashes", length = 259, sep = "\\", too_long = true},
	{name = "300 bytes", length = 300, sep = "/", too_long = true},
}, function(c)
	local path = folder_of_length(c.length, c.sep)
	if not c.too_long then
		t.eq(entries(path), "inside", "listing")
		return
	end
	local ok, message = pcall(list, path)
	t.eq(ok, false, "raises")
	local where = debug.getinfo(1, "S").short_src .. ":" .. listing_line .. ": "
	t.eq(message, where .. "path too long: " .. path, "message")
	local missing = path:sub(1, -2) .. "x"
	t.eq(select(2, pcall(list, missing)), where .. "path too long: " .. missing, "refused before it is opened")
end)

-- What cannot be opened as a folder lists as empty and raises nothing.
t.write(root .. "/plain", "x")
t.cases({
	{name = "missing", path = root .. "/missing"},
	{name = "missing, backslashes", path = root .. "\\missing\\deeper"},
	{name = "a file", path = root .. "/plain"},
	{name = "below a file", path = root .. "/plain/below"},
	{name = "empty path", path = ""},
}, function(c)
	local ok, found = pcall(list, c.path)
	t.eq(ok, true, "raises nothing")
	t.eq(#found, 0, "entries")
end)

-- An empty folder lists only "." and "..".
t.mkdir(root .. "/empty")
t.eq(select(2, entries(root .. "/empty")), 2, "entries of an empty folder")

-- Names holding a backslash do not exist where the application comes from; each one
-- would join into a path that leaves its folder.
do
	local folder = root .. "/crafted"
	t.mkdir(folder .. "/sub")
	for _, name in ipairs{"ok", "a\\b", "..\\..\\escape", "\\", "sub\\"} do
		assert(os.execute("printf x > " .. t.sh(folder .. "/" .. name)) == 0)
	end
	t.eq(entries(folder), "ok sub", "listing")
end

-- The listing object keeps LuaFileSystem's methods, and one dropped half-way is closed.
do
	local iterate, listing = lfs.dir(root)
	t.eq(listing:next(), ".", "next")
	t.eq(iterate(listing), "..", "iterator")
	listing:close()
	t.eq(iterate(listing), nil, "after close")

	local function descriptors()
		local n = 0
		for _ in lfs.dir("/proc/self/fd") do n = n + 1 end
		return n
	end
	collectgarbage("collect")
	local before = descriptors()
	for _ = 1, 20 do
		local iter, state = lfs.dir(root)
		iter(state)
		iter(state)
		iter(state)
	end
	collectgarbage("collect")
	collectgarbage("collect")
	t.eq(descriptors(), before, "descriptors after collection")
end

-- A folder that cannot be read. Root reads every folder whatever its mode, so that
-- part runs as an unprivileged user.
do
	local rerun = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "rerun.lua")
	local as_user = io.popen("id -u"):read("*l") == "0" and "setpriv --reuid=65534 --regid=65534 --clear-groups" or ""
	local ok, err = rerun("unreadable.lua", as_user)
	t.truthy(ok, "unreadable folder test, unprivileged: " .. err)
end

t.cleanup()
