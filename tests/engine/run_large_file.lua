-- Run by test_backup.lua under an address-space limit far smaller than the
-- add-on's big file: the job succeeds without a failed copy.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)
local dir = lfs.currentdir() .. "/mods/Large"

local job = f.only_job(dir)
local lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "do_job")
for _, line in ipairs(lines) do
	t.truthy(not line:find("^Error"), "no failed copy: " .. line)
end
t.eq(t.read(dir .. "/main.lua"), f.head(job) .. "large = 1\r\n", "rewritten")
