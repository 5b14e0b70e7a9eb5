-- Text-mode io.open against plain byte streams ("b" modes are plain fopen) on one
-- large file: prints the best CPU time of several runs of each and their ratio.
local size_mb = tonumber(os.getenv("SIZE_MB")) or 32
local runs = 5
local dir = os.tmpname()
os.remove(dir)
assert(lfs.mkdir(dir))
local path = dir .. "/large.txt"

local line = "local value = some_function(argument, 12345) -- comment\r\n"
local text = string.rep(line, math.floor(size_mb * 1024 * 1024 / #line))
local plain_text = text:gsub("\r\n", "\n")

local function best(fn)
	local fastest = math.huge
	for _ = 1, runs do
		collectgarbage("collect")
		local start = os.clock()
		fn()
		fastest = math.min(fastest, os.clock() - start)
	end
	return fastest
end

local function write_file(mode, content)
	local f = assert(io.open(path, mode))
	assert(f:write(content))
	assert(f:close())
end

local function write_lines(mode, one)
	return function()
		local f = assert(io.open(path, mode))
		for _ = 1, #text / #line do f:write(one) end
		assert(f:close())
	end
end

local function read_all(mode)
	return function()
		local f = assert(io.open(path, mode))
		assert(f:read("*a"))
		f:close()
	end
end

local function read_lines(mode)
	return function()
		local f = assert(io.open(path, mode))
		for _ in f:lines() do end
		f:close()
	end
end

local rows = {
	{"read *a", read_all("r"), read_all("rb")},
	{"lines()", read_lines("r"), read_lines("rb")},
	{"one large write", function() write_file("w", plain_text) end, function() write_file("wb", text) end},
	{"a write per line", write_lines("w", line:gsub("\r\n", "\n")), write_lines("wb", line)},
}
print(string.format("file: %.1f MB of CR LF lines; best of %d runs, CPU seconds", #text / 1048576, runs))
print(string.format("%-18s %10s %10s %7s", "", "text", "fopen", "ratio"))
write_file("wb", text)
for _, row in ipairs(rows) do
	local text_time, plain_time = best(row[2]), best(row[3])
	write_file("wb", text)
	print(string.format("%-18s %10.3f %10.3f %6.2fx", row[1], text_time, plain_time, text_time / plain_time))
end
os.remove(path)
os.remove(dir)
