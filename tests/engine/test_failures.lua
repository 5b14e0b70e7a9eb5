-- Jobs that fail: no main.lua to read, a main.lua that may not be written, a
-- write that fails part-way and a file of the add-on that cannot be read. The
-- last three run the application again as a user without rights over the files,
-- or under a file size limit, since root may write and read any file.
local app = ...
local t = require("testlib")
local here = assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/")
local f = dofile(here .. "/fixtures.lua")(app)

local base = t.tmpdir()
patcher_dir = base

t.cases({
	{name = "no main.lua", files = {["other.lua"] = "x"}},
	{name = "main.lua is a folder", files = {["main.lua"] = true, ["other.lua"] = "x"}},
}, function(case)
	local dir = f.addon(base .. "/mods", "Broken", case.files)
	f.only_job(dir)
	local lines, ok = f.logged("YES", function() return app.do_job(1) end)
	t.eq(ok, false, "do_job")
	f.same_lines({unpack(lines, #lines - 1)}, {"\treading original main.lua...", "\tFailed to open original main.lua"}, "last lines")
	t.eq(t.read(base .. "/backup/Broken/other.lua"), "x", "backup made")
	lines, ok = f.logged("NO", function() return app.do_job(1) end)
	t.eq(ok, false, "do_job without DBG")
	f.same_lines(lines, {"Processing job " .. dir}, "without DBG")
	os.execute("rm -rf " .. t.sh(dir))
end)

-- Runs `file` of this folder in the headless application, in `dir`, behind the
-- shell words `prefix`; it raises there when something is wrong. The program and
-- the test files run from copies any user may read, wherever the checkout lies.
local run_copy = t.public_copies{here .. "/fixtures.lua", here .. "/run_without_rights.lua", here .. "/run_file_limit.lua",
	t.support .. "/registration_block.txt"}
assert(os.execute("chmod 0755 " .. t.sh(base)) == 0)
local function run_elsewhere(dir, prefix, file)
	local status, err = run_copy(file, dir, prefix)
	t.eq(status, 0, file .. " exit status; stderr: " .. err)
end

local function place(name, files)
	local dir = base .. "/" .. name
	for path, bytes in pairs(files) do
		local parent = path:match("^(.*)/")
		t.mkdir(dir .. "/" .. (parent or ""))
		t.write(dir .. "/" .. path, bytes)
	end
	return dir
end

-- As an unprivileged user: a main.lua without write permission in a folder that
-- may be written (a rename alone would replace it), and a file without read
-- permission.
local user = place("user", {["mods/ReadOnly/main.lua"] = "ro = 1\n", ["mods/Secret/main.lua"] = "s = 1\n",
	["mods/Secret/hidden.txt"] = "hidden", ["mods/Secret/shown.txt"] = "shown"})
assert(os.execute("chmod -R a+rX " .. t.sh(user) .. " && chmod 0777 " .. t.sh(user) .. " " .. t.sh(user .. "/mods/ReadOnly") .. " " .. t.sh(user .. "/mods/Secret")
	.. " && chmod 0666 " .. t.sh(user .. "/mods/Secret/main.lua") .. " && chmod 0444 " .. t.sh(user .. "/mods/ReadOnly/main.lua")
	.. " && chmod 0000 " .. t.sh(user .. "/mods/Secret/hidden.txt")) == 0)
run_elsewhere(user, "setpriv --reuid=65534 --regid=65534 --clear-groups", "run_without_rights.lua")

-- Under a file size limit that the backup copies stay within and the new
-- main.lua does not; the limit's signal is ignored so that the write fails.
local limited = place("limited", {["mods/Big/main.lua"] = ("b"):rep(3500), ["mods/Huge/huge.bin"] = ("h"):rep(5000),
	["mods/Huge/main.lua"] = "small = 1\n"})
run_elsewhere(limited, "sh -c 'trap \"\" XFSZ; exec prlimit --fsize=4000 \"$0\"'", "run_file_limit.lua")

t.cleanup()
