-- Run by test_failures.lua as an unprivileged user in the folder it prepared.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)
local dir = lfs.currentdir() .. "/mods"

-- main.lua may not be written even though its folder may: the job fails.
f.write_refused(dir .. "/ReadOnly", "Permission denied")
t.eq(t.read(lfs.currentdir() .. "/backup/ReadOnly/main.lua"), "ro = 1\n", "backup made")

-- A file that cannot be read is reported whatever DBG says; the rest is copied
-- and the job goes on.
local secret = dir .. "/Secret"
local job = f.only_job(secret)
local lines, ok = f.logged("NO", function() return app.do_job(1) end)
t.eq(ok, true, "unreadable file")
f.same_lines(lines, {"Processing job " .. secret, "Error reading file hidden.txt"}, "unreadable file lines")
local backup = lfs.currentdir() .. "/backup/Secret"
t.eq(t.read(backup .. "/shown.txt"), "shown", "other file copied")
t.eq(t.read(backup .. "/main.lua"), "s = 1\n", "main.lua copied")
t.eq(lfs.attributes(backup .. "/hidden.txt"), nil, "unreadable file not copied")
t.eq(t.read(secret .. "/main.lua"), f.head(job) .. "s = 1\r\n", "rewritten")
