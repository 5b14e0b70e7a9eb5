-- A window with lists, driven by tests/toolkit/test_list.py. Every selection the
-- list reports, and every button press, is written as a line to events.txt.
require("iuplua")

local record = require("events")

local rows = iup.list{expand = "YES", size = "x90"}

local function texts(list)
	local found, n = {}, 1
	while list[n] ~= nil do
		found[n] = list[n]
		n = n + 1
	end
	return table.concat(found, ",")
end

-- Rows assigned from the program, each step followed by the rows it should leave.
local steps = {
	{function() rows[1] = "a" end, "a"},
	{function() rows[2] = "b" end, "a,b"},
	{function() rows[4] = "d" end, "a,b"},
	{function() rows["3"] = "c" end, "a,b,c"},
	{function() rows[2] = "B" end, "a,B,c"},
	{function() rows[4] = nil end, "a,B,c"},
	{function() rows[3] = nil end, "a,B"},
	{function() rows[2] = "caf\233" end, "a,caf\233"},
	{function() rows[1] = nil end, ""},
	{function() rows[1] = nil end, ""},
	{function() rows[1] = "x" end, "x"},
}
for i, step in ipairs(steps) do
	step[1]()
	local got = texts(rows)
	if got ~= step[2] then
		record("rows step", i, "left", got)
		error("rows step " .. i)
	end
end
record("rows ok")
rows[1] = nil

local function fill(...)
	for i, text in ipairs{...} do rows[i] = text end
end
fill("alpha", "beta", "gamma", "delta")

rows.action = function(self, text, item, state)
	record(self == rows and text or "another element", item, state)
end

local empty = iup.button{title = "Empty", action = function()
	rows[1] = nil
	record("emptied")
end}
local refill = iup.button{title = "Fill", action = function()
	fill("one", "two", "thr\233e")
	record("filled")
end}

-- Sizes count in the list's own font: these three share the default font but one.
local narrow = iup.list{size = "80x"; "narrow"}
local wide = iup.list{size = "160x"; "wide"}
local large = iup.list{font = "Arial, 24"; "large"}

local dialog = iup.dialog{
	title = "List test",
	iup.vbox{
		iup.hbox{rows, iup.vbox{empty, refill}},
		iup.hbox{narrow, wide, large},
	},
}
dialog:show()
iup.MainLoop()
