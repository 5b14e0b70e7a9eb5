-- What the engine tests share: add-on folders on disk, the log pane's lines and
-- the rows that every patched main.lua must begin with, written out here and in
-- the registration block apart from the application text so that a change to
-- its template shows.
local t = require("testlib")

-- Rows 13 to 41 of a patched main.lua, one per LF in the file that the
-- end-to-end tests read too; "%s" stands for the add-on's folder name.
local function registration_block()
	local path = t.support .. "/registration_block.txt"
	local text = assert(t.read(path), path)
	assert(not text:find("\r") and text:sub(-1) == "\n", path .. ": rows end in LF alone")
	local rows = {}
	for row in text:gmatch("([^\n]*)\n") do rows[#rows + 1] = row end
	return rows
end
local block = registration_block()

return function(app)
	local f = {}

	-- Makes `root`/`name` with `files` (relative path to bytes; `true` makes an
	-- empty folder) and gives its path.
	function f.addon(root, name, files)
		local dir = root .. "/" .. name
		t.mkdir(dir)
		for path, bytes in pairs(files or {}) do
			if bytes == true then
				t.mkdir(dir .. "/" .. path)
			else
				local parent = path:match("^(.*)/")
				if parent then t.mkdir(dir .. "/" .. parent) end
				t.write(dir .. "/" .. path, bytes)
			end
		end
		return dir
	end

	-- The lines that `fn` logs, with DBG set to `dbg`.
	function f.logged(dbg, fn)
		local saved = DBG
		DBG = dbg
		app.readout.value = ""
		local results = {fn()}
		DBG = saved
		return t.log_lines(app.readout), unpack(results)
	end

	function f.same_lines(actual, expected, label)
		for i = 1, math.max(#actual, #expected) do
			t.eq(actual[i], expected[i], label .. ", line " .. i)
		end
	end

	-- Rows 1 to 42 of a patched main.lua as they stand on disk, CR LF after each.
	function f.head(job)
		local rows = {
			"--[[",
			"[modreg]",
			"API=3",
			"id=" .. job.id,
			"version=" .. job.version,
			"name=" .. job.name,
			"author=" .. job.author,
			"",
			"[metadata]",
			"description=This plugin was patched with Tarvolin",
			"]]--",
			"",
		}
		for _, row in ipairs(block) do
			rows[#rows + 1] = row:gsub("%%s", function() return job.original_root end)
		end
		rows[#rows + 1] = ""
		assert(#rows == 42)
		return table.concat(rows, "\r\n") .. "\r\n"
	end

	-- The entry names of `dir` but "." and "..", in the order the system lists them.
	function f.listing(dir)
		local names = {}
		for name in lfs.dir(dir) do
			if name ~= "." and name ~= ".." then names[#names + 1] = name end
		end
		return names
	end

	-- Patches `dir` alone, which must fail at the write of main.lua for `reason`
	-- with the last three lines below, leaving main.lua as it was and nothing
	-- beside it.
	function f.write_refused(dir, reason)
		local before = t.read(dir .. "/main.lua")
		f.only_job(dir)
		local lines, ok = f.logged("YES", function() return app.do_job(1) end)
		t.eq(ok, false, "do_job")
		local target = dir:gsub("/", "\\") .. "\\main.lua"
		f.same_lines({unpack(lines, #lines - 2)}, {
			"\tsvproc <text> to " .. target,
			"Error writing file main.lua: " .. target .. ": " .. reason,
			"\tFailed to write new main.lua",
		}, "last lines")
		t.eq(t.read(dir .. "/main.lua"), before, "main.lua unchanged")
		t.eq(lfs.attributes(dir .. "/main.lua.tarvolin-new"), nil, "nothing left beside main.lua")
	end

	-- Adds one job for `dir` on a fresh list and gives it.
	function f.only_job(dir)
		app.joblist = {}
		app.addjob(dir)
		return app.getjob(1)
	end

	-- Runs a patched main.lua's text with a stand-in for the loader's `lib`;
	-- gives what it called and whether the previous code ran.
	function f.run_patched(text, lib)
		local chunk = assert(loadstring(text, "patched"))
		local calls = {}
		local env = {type = type, ran = false}
		if lib then
			local stand_in = {[0] = "QEV"}
			for name, answer in pairs(lib) do
				if type(answer) == "function" then
					stand_in[name] = function(...)
						calls[#calls + 1] = {name, ...}
						return answer(...)
					end
				else
					stand_in[name] = answer
				end
			end
			env.lib = stand_in
		end
		setfenv(chunk, env)
		chunk()
		return calls, env.ran
	end

	return f
end
