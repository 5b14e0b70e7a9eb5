-- Run by test_backup.lua under an address-space limit far smaller than the
-- add-on's big files: the scan and the job succeed without a failed copy.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)
local dir = lfs.currentdir() .. "/mods/Large"

-- The scan searches the big file for "[modreg]" under the same limit.
app.joblist = {}
local scanned = f.logged("NO", function() app.addjobfolder(lfs.currentdir() .. "/mods") end)
t.eq(scanned[#scanned], "Added job " .. dir, "scanned")

local job = f.only_job(dir)
local lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "do_job")
for _, line in ipairs(lines) do
	t.truthy(not line:find("^Error"), "no failed copy: " .. line)
end
t.eq(t.read(dir .. "/main.lua"), f.head(job) .. "large = 1\r\n", "rewritten")
