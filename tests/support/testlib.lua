-- Small helpers for the Lua tests: assertions that say what differed, tables of
-- cases, and real temporary folders and files.
local testlib = {}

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

function testlib.run(cmd)
	local ok = os.execute(cmd)
	return ok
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

-- Runs the headless application with another test file in another working folder;
-- gives the exit status and what it wrote to stderr.
function testlib.run_headless(dir, test_file)
	local err = os.tmpname()
	local status = os.execute(string.format("cd %s && TARVOLIN_TEST=%s %s 2>%s",
		testlib.sh(dir), testlib.sh(test_file), testlib.sh(assert(os.getenv("TARVOLIN_HEADLESS"))), testlib.sh(err)))
	local f = io.open(err, "rb")
	local text = f:read("*a")
	f:close()
	os.remove(err)
	return status / 256, text
end

-- The log pane's lines after the first, empty one.
function testlib.log_lines(readout)
	local lines = {}
	for line in (readout.value .. "\n"):gmatch("([^\n]*)\n") do lines[#lines + 1] = line end
	table.remove(lines, 1)
	return lines
end

return testlib
