-- Small helpers for the Lua tests: assertions that say what differed, tables of
-- cases, and real temporary folders and files.
local testlib = {}

-- The folder of this library, where the data files the tests share lie.
testlib.support = debug.getinfo(1, "S").source:match("^@(.*)/")

local function show(v)
	if type(v) == "string" then return string.format("%q", v) end
	return tostring(v)
end

function testlib.eq(actual, expected, label)
	if actual ~= expected then
		error(string.format("%s: expected %s, got %s", label or "value", show(expected), show(actual)), 2)
	end
end

function testlib.truthy(v, label)
	if not v then error((label or "condition") .. " is not true", 2) end
end

-- Runs fn(case) for each case; a failure names the case by its field `name` or its index.
function testlib.cases(list, fn)
	for i, case in ipairs(list) do
		local ok, err = pcall(fn, case)
		if not ok then error(string.format("case %s: %s", case.name and show(case.name) or i, err), 2) end
	end
end

-- Quotes a text for the shell.
function testlib.sh(s)
	return "'" .. s:gsub("'", "'\\''") .. "'"
end

-- A new empty folder; removed by testlib.cleanup.
local made = {}
function testlib.tmpdir()
	local path = os.tmpname()
	os.remove(path)
	assert(os.execute("mkdir -p " .. testlib.sh(path)) == 0)
	made[#made + 1] = path
	return path
end

function testlib.cleanup()
	for _, path in ipairs(made) do os.execute("chmod -R u+rwx " .. testlib.sh(path) .. " && rm -rf " .. testlib.sh(path)) end
	made = {}
end

function testlib.mkdir(path)
	assert(os.execute("mkdir -p " .. testlib.sh(path)) == 0, "mkdir " .. path)
end

-- Writes and reads bytes exactly ("wb"/"rb"), whatever the platform layer does to text modes.
function testlib.write(path, bytes)
	local f = assert(io.open(path, "wb"))
	assert(f:write(bytes))
	assert(f:close())
end

function testlib.read(path)
	local f = io.open(path, "rb")
	if not f then return nil end
	local bytes = f:read("*a")
	f:close()
	return bytes
end

-- Runs a test file in the headless application, in the working folder `dir`:
-- `host` (default: the built one) behind the shell words `prefix` (another user,
-- a memory checker), with `lua_path` when given. Gives the exit status and what
-- the run wrote to stderr.
function testlib.run_headless(dir, test_file, host, prefix, lua_path)
	local err = os.tmpname()
	local status = os.execute(string.format("cd %s && %sTARVOLIN_TEST=%s %s %s 2>%s",
		testlib.sh(dir), lua_path and "LUA_PATH=" .. testlib.sh(lua_path) .. " " or "", testlib.sh(test_file),
		prefix or "", testlib.sh(host or assert(os.getenv("TARVOLIN_HEADLESS"))), testlib.sh(err)))
	local text = testlib.read(err)
	os.remove(err)
	return status / 256, text
end

-- Copies of the headless host, of this library and of `files` in a new folder
-- that any user may enter and read, so that a run as another user works wherever
-- the checkout lies. Gives a function that runs one of the copied test files like
-- run_headless, in the folder `dir`, behind `prefix`.
function testlib.public_copies(files)
	local copies = testlib.tmpdir()
	local host = assert(os.getenv("TARVOLIN_HEADLESS"))
	local library = debug.getinfo(1, "S").source:match("^@(.*)$")
	for _, source in ipairs{host, library, unpack(files)} do
		assert(os.execute("cp " .. testlib.sh(source) .. " " .. testlib.sh(copies)) == 0, "copy " .. source)
	end
	assert(os.execute("chmod 755 " .. testlib.sh(copies) .. " && chmod -R a+rX " .. testlib.sh(copies)) == 0)
	return function(file, dir, prefix)
		return testlib.run_headless(dir, copies .. "/" .. file, copies .. "/tarvolin_headless", prefix, copies .. "/?.lua")
	end
end

-- The log pane's lines after the first, empty one.
function testlib.log_lines(readout)
	local lines = {}
	for line in (readout.value .. "\n"):gmatch("([^\n]*)\n") do lines[#lines + 1] = line end
	table.remove(lines, 1)
	return lines
end

return testlib
