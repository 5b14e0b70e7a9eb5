-- The other platform tests again under valgrind: a fault in the native streams or
-- listings (a read past a buffer, a use after close) shows only there.
local t = require("testlib")
local rerun = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "rerun.lua")
t.cases({{name = "text_streams.lua"}, {name = "paths.lua"}, {name = "listings.lua"}}, function(c)
	local ok, err = rerun(c.name, "valgrind -q --error-exitcode=9")
	t.truthy(ok, "clean under valgrind:\n" .. err)
end)
t.cleanup()
