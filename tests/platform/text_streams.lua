-- io.open's text and byte streams, on real files, through the host's io.open.
local t = require("testlib")
local dir = t.tmpdir()
local path = dir .. "/file"

-- Long texts differ where they first differ: the message shows that place, not all of them.
local function same_text(actual, expected, label)
	if actual == expected then return end
	if type(actual) ~= "string" then t.eq(actual, expected, label) end
	local at = 1
	while actual:byte(at) == expected:byte(at) do at = at + 1 end
	error(string.format("%s: %d bytes where %d were expected; from byte %d %q where %q was expected", label,
		#actual, #expected, at, actual:sub(at, at + 15), expected:sub(at, at + 15)), 2)
end

-- The stream buffers are 64 KiB and Lua reads in 8 KiB pieces: pairs and stops are
-- put on both sides of those edges.
local edges = {0, 1, 8191, 8192, 65535, 65536, 131071}

local function text_read(bytes, how)
	t.write(path, bytes)
	local f = assert(io.open(path, "r"))
	local parts = {}
	if how == "*a" then
		parts[1] = f:read("*a")
	elseif how == "lines" then
		for line in f:lines() do parts[#parts + 1] = line .. "\n" end
	elseif how == "unbuffered" then
		assert(f:setvbuf("no"))
		parts[1] = f:read("*a")
	else
		for piece in function() return f:read(how) end do parts[#parts + 1] = piece end
	end
	assert(f:close())
	return table.concat(parts)
end

-- Text as lines() gives it back: every line with its LF, the last one with one added.
local function as_lines(text)
	if text == "" or text:sub(-1) == "\n" then return text end
	return text .. "\n"
end

local read_cases = {
	{name = "CR LF", raw = "a\r\nb\r\n", text = "a\nb\n"},
	{name = "lone CR stays", raw = "a\rb\r", text = "a\rb\r"},
	{name = "LF alone", raw = "a\nb", text = "a\nb"},
	{name = "CR CR LF", raw = "\r\r\n", text = "\r\n"},
	{name = "LF CR", raw = "\n\r", text = "\n\r"},
	{name = "empty", raw = "", text = ""},
	{name = "0x1A ends the text", raw = "ab\26cd\r\n", text = "ab"},
	{name = "0x1A first", raw = "\26abc", text = ""},
	{name = "CR before 0x1A", raw = "a\r\26\n", text = "a\r"},
	-- (Lua 5.1's line reader cuts a line at NUL in any file: not compared by lines.)
	{name = "NUL is text", raw = "a\0b\r\n", text = "a\0b\n", by_lines = false},
}
for _, at in ipairs(edges) do
	local run = string.rep("x", at)
	read_cases[#read_cases + 1] = {name = "CR LF after " .. at, raw = run .. "\r\ny", text = run .. "\ny"}
	read_cases[#read_cases + 1] = {name = "lone CR after " .. at, raw = run .. "\ry", text = run .. "\ry"}
	read_cases[#read_cases + 1] = {name = "0x1A after " .. at, raw = run .. "\26y", text = run}
end
local crlf_everywhere = string.rep("abc\r\n", 30000)
read_cases[#read_cases + 1] = {name = "many pairs", raw = crlf_everywhere, text = crlf_everywhere:gsub("\r\n", "\n")}

t.cases(read_cases, function(c)
	for _, how in ipairs{"*a", "unbuffered", 1, 7, 8192, 100000} do
		same_text(text_read(c.raw, how), c.text, "read " .. tostring(how))
	end
	if c.by_lines ~= false then same_text(text_read(c.raw, "lines"), as_lines(c.text), "lines") end
end)

-- After the 0x1A byte the stream stays at its end.
t.write(path, "one\r\n\26two\r\n")
do
	local f = assert(io.open(path))
	t.eq(f:read("*l"), "one", "line before 0x1A")
	t.eq(f:read("*l"), nil, "line after 0x1A")
	t.eq(f:read("*a"), "", "rest after 0x1A")
	t.eq(f:read(1), nil, "byte after 0x1A")
	f:close()
end

-- Numbers and mixed formats read as from any Lua file.
t.write(path, "12 3.5\r\nline\r\n")
do
	local f = assert(io.open(path))
	local a, b = f:read("*n", "*n")
	t.eq(a, 12, "first number")
	t.eq(b, 3.5, "second number")
	t.eq(f:read("*l"), "", "end of the number line")
	t.eq(f:read("*l"), "line", "next line")
	t.eq(f:read("*l"), nil, "end")
	f:close()
end

-- Writes: each LF becomes CR LF, nothing else changes; chunks of any size.
local long = string.rep("ab\n", 100000)
local write_cases = {
	{name = "LF", parts = {"a\nb"}, raw = "a\r\nb"},
	{name = "CR LF gets a second CR", parts = {"a\r\n"}, raw = "a\r\r\n"},
	{name = "lone CR", parts = {"\r"}, raw = "\r"},
	{name = "LFs only", parts = {"\n\n"}, raw = "\r\n\r\n"},
	{name = "0x1A is written", parts = {"a\26\n"}, raw = "a\26\r\n"},
	{name = "nothing", parts = {""}, raw = ""},
	{name = "numbers and pieces", parts = {"x", 12, "\n", 1.5}, raw = "x12\r\n1.5"},
	{name = "larger than the buffers", parts = {long}, raw = long:gsub("\n", "\r\n")},
	{name = "no LF, larger than the buffers", parts = {string.rep("z", 200000)}, raw = string.rep("z", 200000)},
}
t.cases(write_cases, function(c)
	local f = assert(io.open(path, "w"))
	t.eq(f:write(unpack(c.parts)), true, "write")
	t.eq(f:close(), true, "close")
	same_text(t.read(path), c.raw, "bytes on disk")
end)

-- "w" empties the file, "a" adds to it.
t.write(path, "old text")
do
	local f = assert(io.open(path, "w"))
	f:close()
	t.eq(t.read(path), "", "w empties")
	for _ = 1, 2 do
		f = assert(io.open(path, "a"))
		f:write("x\n")
		f:close()
	end
	t.eq(t.read(path), "x\r\nx\r\n", "a appends")
end

-- Any text without 0x1A comes back from a text write and a text read as it was.
do
	math.randomseed(7)
	local bytes = {}
	for i = 1, 300000 do
		local b = math.random(0, 6)
		bytes[i] = ({"\r", "\n", "\r", "\n", "a", "\0", "\255"})[b + 1]
	end
	local text = table.concat(bytes)
	local f = assert(io.open(path, "w"))
	f:write(text)
	f:close()
	f = assert(io.open(path, "r"))
	same_text(f:read("*a"), text, "round trip of CR/LF soup")
	f:close()
end

-- Modes with "b" pass every byte through unchanged, both ways.
do
	local all = {}
	for i = 0, 255 do all[#all + 1] = string.char(i) end
	local bytes = string.rep(table.concat(all) .. "\r\n\n\r\26", 300)
	local f = assert(io.open(path, "wb"))
	f:write(bytes)
	f:close()
	f = assert(io.open(path, "ab"))
	f:write("\n")
	f:close()
	f = assert(io.open(path, "rb"))
	same_text(f:read("*a"), bytes .. "\n", "bytes read back as written")
	t.eq(f:seek("end"), #bytes + 1, "size on disk")
	t.eq(f:seek("set", 256), 256, "seek on a byte stream")
	t.eq(f:read(2), "\r\n", "read after seek")
	f:close()
end

-- Text streams refuse to seek instead of landing elsewhere, and reading goes on
-- where it was; a flush of a read stream loses nothing.
t.write(path, "ab\r\ncd\r\nef")
do
	local f = assert(io.open(path, "r"))
	t.eq(f:read(3), "ab\n", "first bytes")
	t.cases({{"set", 0}, {"cur", 0}, {"end", 0}}, function(c)
		local pos, message, code = f:seek(c[1], c[2])
		t.eq(pos, nil, "position")
		t.eq(message, "Illegal seek", "message")
		t.eq(code, 29, "errno")
	end)
	t.eq(f:flush(), true, "flush")
	t.eq(f:read("*a"), "cd\nef", "the rest")
	f:close()
end

-- An update stream that goes from reading to writing would need a seek: the write
-- is refused at close, and the file keeps its text.
t.write(path, "one\r\ntwo\r\n")
do
	local f = assert(io.open(path, "r+"))
	t.eq(f:read("*l"), "one", "read before the write")
	f:write("X")
	local ok, message, code = f:close()
	t.eq(ok, nil, "close")
	t.eq(message, "Illegal seek", "close message")
	t.eq(code, 29, "close errno")
	t.eq(t.read(path), "one\r\ntwo\r\n", "file unchanged")
end

-- io.open's failures keep Lua's form, with the path as the application gave it.
t.mkdir(dir .. "/folder")
t.cases({
	{name = "missing", path = dir .. "\\missing.txt", mode = "r", errno = 2},
	{name = "missing, bytes", path = dir .. "\\missing.txt", mode = "rb", errno = 2},
	{name = "no such folder to write in", path = dir .. "/none\\x", mode = "w", errno = 2},
	{name = "a folder", path = dir .. "\\folder", mode = "r", errno = 21},
	{name = "a folder, bytes", path = dir .. "\\folder", mode = "rb", errno = 21},
	{name = "a folder, for writing", path = dir .. "\\folder", mode = "w", errno = 21},
	{name = "not a mode", path = path, mode = "z", errno = 22},
}, function(c)
	local f, message, code = io.open(c.path, c.mode)
	t.eq(f, nil, "handle")
	t.eq(code, c.errno, "errno")
	t.eq(message, c.path .. ": " .. ({[2] = "No such file or directory", [21] = "Is a directory",
		[22] = "Invalid argument"})[c.errno], "message")
end)

-- A full disk: a small write is buffered and its failure comes from close; one larger
-- than the buffer fails at once. Both in Lua's form.
t.cases({{name = "text", mode = "w"}, {name = "bytes", mode = "wb"}}, function(c)
	local f = assert(io.open("/dev/full", c.mode))
	t.eq(f:write("a\n"), true, "small write")
	local ok, message, code = f:close()
	t.eq(ok, nil, "close")
	t.eq(message, "No space left on device", "close message")
	t.eq(code, 28, "close errno")
	f = assert(io.open("/dev/full", c.mode))
	ok, message, code = f:write(string.rep("x\n", 100000))
	t.eq(ok, nil, "large write")
	t.eq(message, "No space left on device", "write message")
	t.eq(code, 28, "write errno")
	f:close()
end)

-- Handles are ordinary Lua files: io.type, io.close, tostring, and a handle that is
-- dropped is flushed and closed by the collector, once.
local function open_descriptors()
	local n = 0
	for _ in lfs.dir("/proc/self/fd") do n = n + 1 end
	return n
end
do
	local before = open_descriptors()
	local f = assert(io.open(path, "w"))
	t.eq(io.type(f), "file", "io.type of an open text handle")
	t.truthy(tostring(f):match("^file %("), "tostring")
	t.eq(io.close(f), true, "io.close")
	t.eq(io.type(f), "closed file", "io.type after close")
	t.truthy(not pcall(f.write, f, "x"), "writing to a closed handle raises")
	collectgarbage("collect")

	for _, mode in ipairs{"wb", "r", "w"} do
		local g = assert(io.open(path, mode))
		if mode == "w" then g:write("kept\n") end
		g = nil
	end
	collectgarbage("collect")
	collectgarbage("collect")
	t.eq(open_descriptors(), before, "descriptors after collection")
	t.eq(t.read(path), "kept\r\n", "collected handle was flushed")
end

t.cleanup()
