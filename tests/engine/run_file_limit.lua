-- Run by test_failures.lua under a 4000-byte file size limit.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)
local dir = lfs.currentdir() .. "/mods"

-- The new main.lua passes the limit part-way: main.lua still holds every byte.
f.write_refused(dir .. "/Big", "File too large")

-- A backup copy that fails part-way is a failed copy, and the job goes on.
local huge = dir .. "/Huge"
local job = f.only_job(huge)
local lines, ok = f.logged("YES", function() return app.do_job(1) end)
t.eq(ok, true, "job with a failed copy")
local copy = (lfs.currentdir() .. "\\backup\\Huge\\huge.bin"):gsub("/", "\\")
local found
for _, line in ipairs(lines) do
	if line == "Error writing file huge.bin: " .. copy .. ": File too large" then found = true end
end
t.truthy(found, "failed copy reported")
local copied = lfs.currentdir() .. "/backup/Huge"
t.eq(lfs.attributes(copied .. "/huge.bin"), nil, "no cut-short copy")
t.eq(t.read(copied .. "/main.lua"), "small = 1\n", "other file copied")
t.eq(t.read(huge .. "/main.lua"), f.head(job) .. "small = 1\r\n", "rewritten")
