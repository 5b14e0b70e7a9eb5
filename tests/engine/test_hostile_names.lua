-- Folder names and edited fields that would break out of the header's comment
-- or the block's strings: the patched main.lua still compiles, keeps its header
-- rows, registers under the exact name and then runs the previous code.
local app = ...
local t = require("testlib")
local f = dofile(assert(os.getenv("TARVOLIN_TEST")):match("^(.*)/") .. "/fixtures.lua")(app)

local base = t.tmpdir()
patcher_dir = base
local mods = base .. "/mods"

local function registered(text)
	local lib = {is_exist = function() return false end, register = function() end,
		get_state = function() return {load = "YES"} end, set_class = function() end}
	local calls, ran = f.run_patched(text, lib)
	t.eq(calls[2][1], "register", "register called")
	return calls[2][2], ran
end

-- Rows 2 to 10 of the header, as the loader reads them.
local function header_rows(text)
	local rows = {}
	for row in text:gmatch("([^\n]*)\n") do
		rows[#rows + 1] = row
		if #rows == 12 then break end
	end
	return rows
end

local function check(dir, label)
	local text = t.read(dir .. "/main.lua"):gsub("\r\n", "\n")
	local chunk, err = loadstring(text, label)
	t.truthy(chunk, label .. " compiles: " .. tostring(err))
	local rows = header_rows(text)
	t.eq(rows[1], "--[[", label .. " row 1")
	t.eq(rows[9], "[metadata]", label .. " row 9")
	t.eq(rows[11], "]]--", label .. " row 11")
	t.eq(text:find("]]", 1, true), #table.concat(rows, "\n", 1, 10) + 2, label .. ": the comment ends at row 11")
	return text, rows
end

t.cases({
	{name = 'quote"name'},
	{name = "close]]name"},
	{name = "open[[name"},
	{name = "run]]]of[[[brackets"},
	{name = "line\nbreak"},
	{name = "carriage\rreturn"},
	{name = "100%s%d%%"},
	{name = "\255\254 not utf-8 \192"},
	{name = "bell\7tab\tdel\127"},
	{name = 'end"]] os.exit(1) --[['},
	{name = "digits\0012"},
}, function(case)
	local dir = f.addon(mods, case.name, {["main.lua"] = "ran = true\n"})
	local job = f.only_job(dir)
	t.eq(app.do_job(1), true, "do_job")
	local text, rows = check(dir, "folder name")
	local path, ran = registered(text)
	t.eq(path, "plugins/" .. case.name .. "/main.lua", "registered path")
	t.eq(ran, true, "previous code ran")
	t.eq(rows[6]:sub(1, 5), "name=", "name row")
	t.truthy(not rows[6]:find("[\r\n]") and not rows[6]:find("]]", 1, true) and not rows[6]:find("[[", 1, true), "name row neutral")
	t.eq(job.name, case.name, "the job keeps the name")
end)

-- Names without those bytes are written as they are.
for _, name in ipairs{"Plain Mod", "one]two[three", "x=y;z", "50%", "\228\246\252"} do
	local dir = f.addon(mods, name, {["main.lua"] = ""})
	local job = f.only_job(dir)
	t.eq(app.do_job(1), true, "do_job " .. name)
	t.eq(t.read(dir .. "/main.lua"), f.head(job), "rows for " .. name)
end

-- Edited fields are neutralised the same way: line ends become spaces and a space
-- goes between two like brackets.
local dir = f.addon(mods, "Edited", {["main.lua"] = "ran = true\n"})
f.only_job(dir)
app.setjob(1, {id = "a]]b", version = "1\r\n[modreg]", name = "[[x]]]", author = "me\nversion=9"})
t.eq(app.do_job(1), true, "do_job with edited fields")
local text, rows = check(dir, "edited fields")
t.eq(rows[4], "id=a] ]b", "id row")
t.eq(rows[5], "version=1  [modreg]", "version row")
t.eq(rows[6], "name=[ [x] ] ]", "name row")
t.eq(rows[7], "author=me version=9", "author row")
t.eq(select(2, registered(text)), true, "previous code ran")

t.cleanup()
