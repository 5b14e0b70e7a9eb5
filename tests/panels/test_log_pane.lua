-- The log pane as the application's own cp leaves it: every message on a line of
-- its own and the caret on the newest line, which the toolkit scrolls into view.
local app = ...
local t = require("testlib")

local pane = app.readout

-- Where the toolkit puts the caret of a multi-line text: "L" or "L,C" counted
-- from 1, a line alone meaning its first column, a line past the last meaning
-- the last.
local function caret_place()
	local line, column = tostring(pane.caret):match("^(%d+),?(%d*)$")
	t.truthy(line, "caret " .. tostring(pane.caret) .. " read as a line")
	local _, line_feeds = pane.value:gsub("\n", "")
	return math.min(tonumber(line), line_feeds + 1), tonumber(column) or 1
end

-- Each case logs its messages ({text, debug}) into an empty pane.
t.cases({
	{name = "one message", messages = {{"one"}}, value = "\none", last = 2},
	{name = "several messages", messages = {{"one"}, {"two"}, {"three"}}, value = "\none\ntwo\nthree", last = 4},
	{name = "a message of two lines", messages = {{"two\nlines"}}, value = "\ntwo\nlines", last = 3},
	{name = "a number", messages = {{"first"}, {2.5}}, value = "\nfirst\n2.5", last = 3},
	{name = "a dropped debug line", messages = {{"shown"}, {"hidden", true}}, value = "\nshown", last = 2},
}, function(case)
	DBG = "NO"
	pane.value = ""
	pane.caret = nil
	for _, message in ipairs(case.messages) do
		cp(message[1], message[2])
	end
	t.eq(pane.value, case.value, "pane")
	local line, column = caret_place()
	t.eq(line, case.last, "caret line")
	t.eq(column, 1, "caret column")
end)
