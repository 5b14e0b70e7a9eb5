-- config.ini through the real application text: each case runs the program in a
-- folder holding that config.ini and looks where the values landed.
local t = require("testlib")
local here = assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/")
local probe = here .. "/config_probe.lua"

local default_dir = "C:/Program Files (x86)/Corvane Reach/plugins/"
local root_dir = "C:/Software Library/Corvane Reach/plugins/"
local bom = "\239\187\191"

-- `line` stands alone in the section config; `file` is the whole file; `fatal`
-- cases end before any window. Unlisted expectations are the defaults.
local cases = {
	{line = "debug=YES", dbg = "YES"},
	{line = "debug =YES", dbg = "YES"},
	{line = "debug = YES", dbg = " YES"},
	{line = "debug=YES ;on", dbg = "YES ;on"},
	{line = "debug=yes", dbg = "yes"},
	{line = "debug=true", dbg = true},
	{line = "debug=1", dbg = 1},
	{line = "debug=false"},
	{line = "debug="},
	{line = "fontsize=12", size = 12},
	{line = "fontsize = 11", size = 11},
	{line = "fontsize=0x0A", size = 10},
	{line = "fontsize=1e1", size = 10},
	{line = "fontsize=9.5", size = 9.5},
	{line = "fontsize=12 ;big", fatal = true},
	{line = "fontsize=large", fatal = true},
	{line = "fontsize=true", fatal = true},
	{line = "fontsize=false"},
	{line = "FontSize=12"},
	{line = "  fontsize=12"},
	{line = "default=D:\\Games\\Mods", default = "D:\\Games\\Mods"},
	{line = "default = D:\\Games\\Mods", default = " D:\\Games\\Mods"},
	{name = "no config.ini"},
	{name = "a folder named config.ini", folder = true},
	{name = "CR LF", file = "[config]\r\ndebug=YES\r\n", dbg = "YES"},
	{name = "no final line end", file = "[config]\ndebug=YES", dbg = "YES"},
	{name = "key before the header", file = "fontsize=12\n[config]\n", fatal = true},
	{name = "header with a trailing space", file = "[config] \ndebug=YES\n", fatal = true},
	{name = "byte-order mark on the header", file = bom .. "[config]\ndebug=YES\n", fatal = true},
	{name = "byte-order mark on an empty line", file = bom .. "\n[config]\ndebug=YES\n", dbg = "YES"},
	{name = "byte-order mark on a comment", file = bom .. ";settings\n[config]\ndebug=YES\n", dbg = "YES"},
	{name = "key lands in the section before", file = "[other]\n[config] \ndebug=YES\n"},
	{name = "capitalised section", file = "[Config]\ndebug=YES\n"},
	{name = "spaced section", file = "[ config ]\ndebug=YES\n"},
	{name = "no section config", file = "[settings]\nfontsize=12\n;c\n"},
	{name = "two sections config", file = "[config]\nfontsize=10\n[other]\nfontsize=14\n[config]\nfontsize=12\n", size = 12},
	{name = "all three", file = "; mine\n[config]\nfontsize=11\ndefault=E:/mods\ndebug=YES\nother=1\n",
		size = 11, default = "E:/mods", dbg = "YES"},
}

-- Texts that only the C library reads as numbers stay texts; the forms that read
-- as numbers give numbers under either key.
for _, text in ipairs{"inf", "nan", "Infinity", "0x1p3", "0x.8"} do
	cases[#cases + 1] = {line = "fontsize=" .. text, fatal = true}
	cases[#cases + 1] = {line = "default=" .. text, default = text}
end
for _, number in ipairs{{"12", 12}, {" 11", 11}, {"0x0A", 10}, {"1e1", 10}, {"9.5", 9.5}} do
	cases[#cases + 1] = {line = "default=" .. number[1], default = number[2]}
end

local function fonts_for(size)
	local fonts = {"Arial, " .. size, "Arial, " .. (size + 10)}
	table.sort(fonts)
	return table.concat(fonts, "|")
end

t.cases(cases, function(case)
	case.name = case.name or case.line
	local dir = t.tmpdir()
	if case.folder then
		t.mkdir(dir .. "/config.ini")
	elseif case.line or case.file then
		t.write(dir .. "/config.ini", case.file or ("[config]\n" .. case.line .. "\n"))
	end
	local status, err = t.run_headless(dir, probe)
	t.eq(err, "", "stderr")
	if case.fatal then
		t.eq(status, 1, "exit status")
		t.eq(t.read(dir .. "/observed.lua"), nil, "the program reached its main loop")
		return
	end
	t.eq(status, 0, "exit status")
	local observed = dofile(dir .. "/observed.lua")
	local size = case.size or 9
	t.eq(observed.fonts, fonts_for(size), "fonts of the elements")
	t.eq(observed.banner, "Arial, " .. (size + 10), "banner font")
	t.eq(observed.dbg, case.dbg or "NO", "DBG")
	t.eq(observed.default_mod_dir, case.default or default_dir, "default_mod_dir")
	t.eq(observed.mod_dialog, case.default or default_dir, "start folder of the single-add-on dialog")
	t.eq(observed.root_dialog, root_dir, "start folder of the root folder dialog")
	local log = ""
	if case.dbg == "YES" then
		log = "\nLua 5.1\nIUP Version 3.31\nWorking out of " .. observed.patcher_dir
	end
	t.eq(observed.log, log, "log pane after start-up")
end)

-- A config.ini that cannot be read. Root reads every file whatever its mode, so
-- this runs as an unprivileged user, first with the file readable to show that
-- such a run works at all. The program and the probe run from copies that user
-- may read, wherever the checkout lies.
do
	local as_user = io.popen("id -u"):read("*l") == "0" and "setpriv --reuid=65534 --regid=65534 --clear-groups" or ""
	local run_copy = t.public_copies{probe}
	local dir = t.tmpdir()
	assert(os.execute("chmod 777 " .. t.sh(dir)) == 0)
	t.write(dir .. "/config.ini", "[config]\ndebug=YES\n")
	local function run_as_user(mode)
		assert(os.execute("chmod " .. mode .. " " .. t.sh(dir .. "/config.ini")) == 0)
		return run_copy("config_probe.lua", dir, as_user)
	end
	local status, err = run_as_user("644")
	t.eq(err, "", "stderr for a readable config.ini")
	t.eq(status, 0, "exit status for a readable config.ini")
	t.eq(dofile(dir .. "/observed.lua").dbg, "YES", "DBG from a readable config.ini")
	os.remove(dir .. "/observed.lua")
	status, err = run_as_user("000")
	t.eq(err, "", "stderr for an unreadable config.ini")
	t.eq(status, 1, "exit status for an unreadable config.ini")
	t.eq(t.read(dir .. "/observed.lua"), nil, "the program reached its main loop")
end

t.cleanup()
