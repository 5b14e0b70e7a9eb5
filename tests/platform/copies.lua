-- platform.copy: the bytes of any file whatever its separators, and failures that
-- name their side and leave no copy behind.
local t = require("testlib")
local root = t.tmpdir()
t.mkdir(root .. "/from/folder")
local bytes = ("\0\r\n\26 piece "):rep(40000)
t.write(root .. "/from/data.bin", bytes)
t.write(root .. "/from/empty", "")
t.mkdir(root .. "/to")
t.write(root .. "/to/old.bin", "an earlier copy")

t.cases({
	{name = "bytes over several pieces", from = "from/data.bin", to = "to/data.bin", copied = bytes},
	{name = "backslashes", from = "from\\data.bin", to = "to\\other.bin", copied = bytes},
	{name = "empty file", from = "from/empty", to = "to/empty", copied = ""},
	{name = "over an earlier copy", from = "from/data.bin", to = "to/old.bin", copied = bytes},
	{name = "missing source", from = "from/none", to = "to/none", side = "read",
		err = "from/none: No such file or directory"},
	{name = "folder as source", from = "from/folder", to = "to/folder", side = "read",
		err = "from/folder: Is a directory"},
	{name = "missing destination folder", from = "from/data.bin", to = "gone/data.bin", side = "write",
		err = "gone/data.bin: No such file or directory"},
}, function(case)
	local ok, err, code, side = platform.copy(root .. "/" .. case.from, root .. "/" .. case.to)
	if case.copied then
		t.eq(ok, true, "result")
		t.eq(t.read(root .. "/" .. case.to:gsub("\\", "/")), case.copied, "copy")
		return
	end
	t.eq(ok, nil, "result")
	t.eq(err, root .. "/" .. case.err, "error text")
	t.eq(type(code), "number", "error number")
	t.eq(side, case.side, "side")
	t.eq(lfs.attributes(root .. "/" .. case.to), nil, "no copy made")
end)

-- A source that cannot be read leaves an earlier copy as it was.
t.write(root .. "/to/kept.bin", "an earlier copy")
t.eq(select(4, platform.copy(root .. "/from/folder", root .. "/to/kept.bin")), "read", "side")
t.eq(t.read(root .. "/to/kept.bin"), "an earlier copy", "earlier copy kept")

t.cleanup()
