-- What the engine tests share: add-on folders on disk, the log pane's lines and
-- the rows that every patched main.lua must begin with, written out here apart
-- from the application text so that a change to its template shows.
local t = require("testlib")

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
			'if (type(lib) == "table") and (lib[0] == "QEV") then',
			"",
			"\tlocal my_path",
			"\t",
			"\tif not lib.get_path then",
			"\t\t--QEV API is v3.11.0 or earlier",
			'\t\tmy_path = "plugins/' .. job.original_root .. '/"',
			"\telse",
			"\t\t--QEV API is v3.12.0+",
			'\t\tmy_path = lib.get_path() or "plugins/' .. job.original_root .. '/"',
			"\tend",
			"",
			'\tif not lib.is_exist(my_path .. "main.lua") then',
			'\t\tlib.register(my_path .. "main.lua")',
			"\tend",
			"",
			'\tif lib.get_state(my_path .. "main.lua").load == "NO" then',
			"\t\t--plugin is set as disabled by user",
			"\t\treturn",
			"\tend",
			"",
			"\tlocal class = {",
			"\t\tCCD1 = true,",
			'\t\tdescription = "This plugin was patched with Tarvolin",',
			"\t}",
			"",
			'\tlib.set_class(my_path .. "main.lua", nil, class)',
			"end",
			"",
			"",
		}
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
