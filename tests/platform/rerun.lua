-- Runs another test text of this folder through the headless host, with `prefix` in
-- front of the command (another user, a memory checker), in a fresh folder anyone
-- can enter, from copies anyone can read. Gives true, or false and what the run
-- wrote to stderr.
local t = require("testlib")
local here = debug.getinfo(1, "S").source:match("^@(.*/)")

return function(test, prefix)
	local texts = {}
	for name in lfs.dir(here) do
		if name:match("%.lua$") then texts[#texts + 1] = here .. name end
	end
	local run = t.public_copies(texts)
	local work = t.tmpdir()
	assert(os.execute("chmod 755 " .. t.sh(work)) == 0)
	local status, err = run(test, work, prefix)
	return status == 0, err
end
