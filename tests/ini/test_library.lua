-- The INI library of the application text on its own: the line tests, value
-- conversion, what the metatable keeps, save's output and both backends.
local app = ...
local t = require("testlib")
local ini = app.init_inifile()

local function show(v)
	return type(v) == "string" and string.format("%q", v) or tostring(v)
end

-- A section's keys as one text, sorted, values shown with their type.
local function keys_of(section)
	local shown = {}
	for key, value in pairs(section or {}) do
		shown[#shown + 1] = key .. "=" .. type(value) .. ":" .. show(value)
	end
	table.sort(shown)
	return table.concat(shown, " ")
end

local function kept(parsed)
	return getmetatable(parsed).__inifile
end

-- Each line stands after the header [s] and before the line after=1, so where
-- `after` lands also shows whether the line opened a section.
t.cases({
	-- key and value
	{line = "k=v", s = 'after=number:1 k=string:"v"'},
	{line = "k =v", s = 'after=number:1 k=string:"v"'},
	{line = "k = v ", s = 'after=number:1 k=string:" v "'},
	{line = "k\t=\tv", s = 'after=number:1 k=string:"\tv"'},
	{line = "k=a = b", s = 'after=number:1 k=string:"a = b"'},
	{line = "Key_9=x", s = 'Key_9=string:"x" after=number:1'},
	{line = "k=", s = "after=number:1"},
	{line = "k =", s = "after=number:1"},
	{line = "  k=v", s = "after=number:1"},
	{line = "k-x=v", s = "after=number:1"},
	{line = "k:v", s = "after=number:1"},
	{line = "=v", s = "after=number:1"},
	-- values: numbers as the interpreter reads them, exactly true and false
	{line = "k=12", s = "after=number:1 k=number:12"},
	{line = "k = 11 ", s = "after=number:1 k=number:11"},
	{line = "k=-2.5", s = "after=number:1 k=number:-2.5"},
	{line = "k=+3", s = "after=number:1 k=number:3"},
	{line = "k=.5", s = "after=number:1 k=number:0.5"},
	{line = "k=1e1", s = "after=number:1 k=number:10"},
	{line = "k=2E-1", s = "after=number:1 k=number:0.2"},
	{line = "k=0x0A", s = "after=number:1 k=number:10"},
	{line = "k=0X1f", s = "after=number:1 k=number:31"},
	{line = "k=12 ;big", s = 'after=number:1 k=string:"12 ;big"'},
	{line = "k=1 2", s = 'after=number:1 k=string:"1 2"'},
	{line = "k=0x", s = 'after=number:1 k=string:"0x"'},
	{line = "k=true", s = "after=number:1 k=boolean:true"},
	{line = "k=false", s = "after=number:1 k=boolean:false"},
	{line = "k= true", s = 'after=number:1 k=string:" true"'},
	{line = "k=True", s = 'after=number:1 k=string:"True"'},
	{line = "k=nil", s = 'after=number:1 k=string:"nil"'},
	-- headers
	{line = "[t]", s = "", t = "after=number:1"},
	{line = "[ t x ]", s = "", [" t x "] = "after=number:1"},
	{line = "[a[b]", s = "", ["a[b"] = "after=number:1"},
	{line = "[t] ", s = "after=number:1"},
	{line = " [t]", s = "after=number:1"},
	{line = "[t];c", s = "after=number:1"},
	{line = "[a]b]", s = "after=number:1"},
	{line = "[]", s = "after=number:1"},
	-- comments never hold keys
	{line = ";k=v", s = "after=number:1", comments = {"k=v"}},
	{line = "; spaced ", s = "after=number:1", comments = {" spaced "}},
	{line = ";", s = "after=number:1"},
	{line = "#k=v", s = "after=number:1"},
}, function(case)
	case.name = case.line
	local parsed = ini.parse("[s]\n" .. case.line .. "\nafter=1\n", "memory")
	t.eq(keys_of(parsed.s), case.s, "section s")
	for name, section in pairs(parsed) do
		if name ~= "s" then
			t.eq(keys_of(section), case[name], "section " .. show(name))
		end
	end
	local comments = kept(parsed).comments.s or {}
	-- Counted as well: an empty comment would vanish from the joined text.
	t.eq(#comments, #(case.comments or {}), "number of comments of s")
	t.eq(table.concat(comments, "|"), table.concat(case.comments or {}, "|"), "comments of s")
end)

-- Repeated headers merge into one table and get one order record each; a key read
-- twice after one header is listed twice.
do
	local parsed = ini.parse("[a]\nx=1\n[b]\ny=2\n[a]\nx=3\nz=4\nx=5\n", "memory")
	t.eq(keys_of(parsed.a), "x=number:5 z=number:4", "merged section")
	local orders = {}
	for _, order in ipairs(kept(parsed).sectionorder) do
		orders[#orders + 1] = order.name .. ":" .. table.concat(order, ",")
	end
	t.eq(table.concat(orders, " "), "a:x b:y a:x,z,x", "order records")
	local names = {}
	for name, section in pairs(parsed) do
		names[#names + 1] = name
		t.eq(getmetatable(section), nil, "metatable of section " .. name)
	end
	table.sort(names)
	t.eq(table.concat(names, " "), "a b", "iteration yields the sections only")
end

-- Comments before the first header are kept under the comment table itself.
do
	local parsed = ini.parse(";top\n;second\n[a]\nk=1\n;in a\n[b]\n;in b\n[a]\n;a again\n", "memory")
	local comments = kept(parsed).comments
	t.eq(table.concat(comments[comments], "|"), "top|second", "comments before any header")
	t.eq(table.concat(comments.a, "|"), "in a|a again", "comments of a")
	t.eq(table.concat(comments.b, "|"), "in b", "comments of b")
end

-- A line holding only ";" is no comment, before the first header or after one,
-- so save writes no line for it.
do
	local parsed = ini.parse(";\n[a]\n;\nk=1\n", "memory")
	t.eq(next(kept(parsed).comments), nil, "a comment entry")
	t.eq(ini.save(nil, parsed, "memory"), "[a]\nk=1\n", "saved text")
end

-- The memory backend yields only lines ended by LF or CR LF, and skips empty ones.
t.cases({
	{name = "no final line feed", text = "[s]\nk=v", s = ""},
	{name = "final line feed", text = "[s]\nk=v\n", s = 'k=string:"v"'},
	{name = "CR LF", text = "[s]\r\nk=v\r\n", s = 'k=string:"v"'},
	{name = "empty lines", text = "\n\n[s]\n\n\r\nk=v\n\n", s = 'k=string:"v"'},
}, function(case)
	t.eq(keys_of(ini.parse(case.text, "memory").s), case.s, "section s")
end)

-- A key before any recognised header has no section to go into.
t.cases({
	{name = "first line", text = "k=v\n[s]\n"},
	{name = "after a comment", text = ";c\nk=v\n"},
	{name = "header with a trailing space", text = "[s] \nk=v\n"},
	{name = "byte-order mark", text = "\239\187\191[s]\nk=v\n"},
}, function(case)
	t.eq(pcall(ini.parse, case.text, "memory"), false, "parse succeeds")
end)
t.eq(keys_of(ini.parse("\239\187\191\n[s]\nk=v\n", "memory").s), 'k=string:"v"', "mark on an empty first line")

-- save: the seven lines give exactly these nine.
t.eq(ini.save("ignored", ini.parse(";top\n[b]\nx = 1\n;c\ny=yes\n[a]\nz=true\n", "memory"), "memory"),
	";top\n\n[b]\n;c\nx=1\ny=yes\n\n[a]\nz=true\n", "saved text")

t.cases({
	{name = "empty", text = "", saved = ""},
	{name = "comments only", text = ";one\n;two\n", saved = ";one\n;two\n"},
	{name = "repeated header written twice", text = "[a]\nx=1\n;c\n[b]\ny=2\n[a]\nz=3\n",
		saved = "[a]\n;c\nx=1\nz=3\n\n[b]\ny=2\n\n[a]\n;c\nz=3\nx=1\n"},
	{name = "repeated key", text = "[a]\nx=1\nx=2\n", saved = "[a]\nx=2\nx=2\n"},
	{name = "number forms", text = "[a]\nx=0x10\ny=1e20\nz=0.1\n", saved = "[a]\nx=16\ny=1e+20\nz=0.1\n"},
}, function(case)
	t.eq(ini.save(nil, ini.parse(case.text, "memory"), "memory"), case.saved, "saved text")
end)

-- Changes after parsing: a removed key is skipped, an added key follows the kept
-- ones, a removed section is not written, an added one comes after the rest.
do
	local parsed = ini.parse("[a]\nx=1\ny=2\n[b]\nk=v\n", "memory")
	parsed.a.x = nil
	parsed.a.w = false
	parsed.b = false
	parsed.c = {n = 1.5}
	t.eq(ini.save(nil, parsed, "memory"), "[a]\ny=2\nw=false\n\n[c]\nn=1.5\n", "saved text")
	t.eq(ini.save(nil, {s = {k = "v"}}, "memory"), "[s]\nk=v\n", "table without a metatable")
	t.eq(pcall(ini.save, nil, {s = "not a table"}, "memory"), false, "section that is no table")
end

-- The io backend: text-mode reading, errors with the file's name, and a save that
-- is on disk with CR LF line ends once it returns.
do
	local dir = t.tmpdir()
	t.cases({
		{name = "CR LF", bytes = "[s]\r\nk=v\r\n", s = 'k=string:"v"'},
		{name = "last line without a line end", bytes = "[s]\nk=v", s = 'k=string:"v"'},
		{name = "0x1A ends the text", bytes = "[s]\nk=v\n\26\nlost=1\n", s = 'k=string:"v"'},
	}, function(case)
		t.write(dir .. "/in.ini", case.bytes)
		t.eq(keys_of(ini.parse(dir .. "/in.ini").s), case.s, "section s")
		t.eq(keys_of(ini.parse(dir .. "/in.ini", "io").s), case.s, "section s, io named")
	end)

	local ok, err = pcall(ini.parse, dir .. "/missing.ini")
	t.eq(ok, false, "missing file parses")
	t.eq(err:find(dir .. "/missing.ini: ", 1, true) ~= nil, true, "message names the file: " .. err)

	local saved = ini.save(dir .. "/out.ini", ini.parse("[b]\nx=1\n[a]\nz=true\n", "memory"))
	t.eq(saved, nil, "io save result")
	t.eq(t.read(dir .. "/out.ini"), "[b]\r\nx=1\r\n\r\n[a]\r\nz=true\r\n", "file written")
	t.eq(pcall(ini.save, dir .. "/no/such/folder.ini", {s = {k = 1}}), false, "save into a missing folder")
	t.eq(pcall(ini.save, "/dev/full", {s = {k = 1}}), false, "save onto a full device")
	t.cleanup()
end

t.cases({
	{name = "parse", call = function() return ini.parse("[s]\n", "disk") end},
	{name = "save", call = function() return ini.save(nil, {}, "disk") end},
}, function(case)
	local ok, err = pcall(case.call)
	t.eq(ok, false, "unknown backend accepted")
	t.eq(err:find("disk", 1, true) ~= nil, true, "message names the backend: " .. err)
end)

-- The library's own texts.
do
	t.eq(ini._VERSION, "inifile 1.0", "_VERSION")
	t.eq(ini._DESCRIPTION, "Inifile is a simple, complete ini parser for lua", "_DESCRIPTION")
	t.eq(type(ini._URL), "string", "_URL")
	local license = ini._LICENSE
	t.eq(license:match("^[^\n]*"), "inifile 1.0", "heading line")
	t.eq(license:sub(-1), "\n", "last character")
	t.eq(license:find("\n\n\n", 1, true), nil, "more than one empty line between paragraphs")
	t.truthy(license:find("\nCopyright (c) 2027 the Tarvolin developers", 1, true), "notice line")
	t.truthy(license:find("\n1. Redistributions of source code", 1, true), "first condition")
	t.truthy(license:find("\n2. Redistributions in binary form", 1, true), "second condition")
	t.truthy(license:find("\nTHIS SOFTWARE IS PROVIDED", 1, true), "disclaimer")
	t.truthy(license:find("\nThe views and conclusions", 1, true), "closing sentence")
	t.eq(app.ini._LICENSE, license, "the application's instance")
	t.truthy(app.init_inifile() ~= ini, "each call builds a new library")
end
