-- Runs another test text of this folder through the headless host, with `prefix` in
-- front of the command (another user, a memory checker), in a fresh folder anyone
-- can enter. Gives true, or false and what the run wrote to stderr.
local t = require("testlib")
local here = debug.getinfo(1, "S").source:match("^@(.*/)")

return function(test, prefix)
	local work = t.tmpdir()
	assert(os.execute("chmod 755 " .. t.sh(work)) == 0)
	local err = work .. "/stderr"
	local status = os.execute(string.format("cd %s && TARVOLIN_TEST=%s %s %s 2>%s", t.sh(work),
		t.sh(here .. test), prefix, t.sh(assert(os.getenv("TARVOLIN_HEADLESS"))), t.sh(err)))
	return status == 0, t.read(err)
end
