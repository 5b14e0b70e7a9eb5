-- Run by listings.lua as a user for whom a folder's mode is binding.
local t = require("testlib")
local root = t.tmpdir()
t.mkdir(root .. "/locked")
t.write(root .. "/locked/inside", "x")
assert(os.execute("chmod 000 " .. t.sh(root .. "/locked")) == 0)
local found = 0
for _ in lfs.dir(root .. "\\locked") do found = found + 1 end
t.eq(found, 0, "entries of a folder that cannot be read")
t.cleanup()
