-- Panel 1 and the licence viewer, driven through the real application text;
-- "Don't Agree", which closes the toolkit, comes last.
local app = ...
local t = require("testlib")
local test_file = assert(os.getenv("TARVOLIN_TEST"))
local here = test_file:match("^(.*)/")
local steps = dofile(here .. "/test_editor_steps.lua")(app)
local classes = dofile(here .. "/test_selection_steps.lua").classes
local toolkit = iup

-- The program's licence, the words of the LICENSE file, and a text that stays 7-bit.
do
	local root = here .. "/../.."
	t.eq(app.tarvolin_license, t.read(root .. "/LICENSE"), "LICENSE file")
	local text = assert(t.read(root .. "/script/tarvolin.lua"))
	t.eq(text:find("[\128-\255]"), nil, "first byte outside 7-bit ASCII in the application text")
	-- Stored with CR LF line ends and none after the last line; the long-bracket
	-- texts above still hold LF alone.
	t.eq(text:find("[^\r]\n"), nil, "first line feed without its carriage return")
	t.eq(text:sub(-1), ")", "last byte of the application text")
end

-- The library notices: heading, copyright lines, the three MIT paragraphs, a final line end.
t.cases({
	{name = "lua_license", heading = "Lua 5.1", copyright = "Copyright (C) 1994-2012 Lua.org, PUC-Rio.", gap = ""},
	{name = "iup_license", heading = "Tarvolin toolkit binding, drawn with GTK 3",
		copyright = "Copyright (c) 2027 the Tarvolin developers", gap = "\n",
		also = "GNU Lesser General Public License as published by the Free Software Foundation; either version 2.1"},
	{name = "lfs_license", heading = "LuaFileSystem 1.8.0", copyright = "Copyright (C) 2003-2020 The Kepler Project.", gap = "\n"},
}, function(case)
	local text = app[case.name]
	local start = case.heading .. "\n" .. case.copyright .. "\n" .. case.gap .. "Permission is hereby granted, free of charge,"
	t.eq(text:sub(1, #start), start, "head of the notice")
	t.truthy(text:find("\n\nThe above copyright notice and this permission notice shall be included", 1, true), "condition")
	t.truthy(text:find("\n\nTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND", 1, true), "disclaimer")
	t.truthy(not case.also or text:find(case.also, 1, true), "further terms")
	t.eq(text:sub(-1), "\n", "last character")
end)

-- Panel 1's tree.
local panel = steps.panel(1)
t.eq(classes(panel), "label multiline fill hbox", "panel 1")
t.eq(panel[1].title, "License Agreement:", "title label")
t.eq(panel[1].font, app.font(), "title font")
local licence = panel[2]
t.eq(licence.value, app.tarvolin_license, "licence shown")
t.eq(licence.scrollbar .. licence.border .. licence.readonly .. licence.wordwrap, "YESYESYESYES", "licence text decoration")
t.eq(licence.font, app.font(), "licence font")
local row = panel[4]
t.eq(classes(row), "button fill button button", "button row")
t.eq(row[1].title .. "|" .. row[3].title .. "|" .. row[4].title, "View licenses of dependencies|Don't Agree|Agree", "buttons")
for _, i in ipairs{1, 3, 4} do
	t.eq(row[i].font, app.font(), row[i].title .. " font")
end
t.eq(panel.on_show, nil, "panel 1 hook")
t.eq(steps.visible(), 1, "panel at start-up")

-- The viewer: every press builds a new one and pops it up centred.
local methods = getmetatable(panel)
local popup = methods.popup
local popup_args
methods.popup = function(self, ...)
	popup_args = {...}
	return popup(self, ...)
end

local shown = {}
toolkit.on_popup = function(dialog)
	t.eq(steps.visible(), 1, "panel under the viewer")
	t.eq(dialog.title, "Tarvolin dependency licenses", "viewer title")
	t.eq(dialog.topmost .. " " .. dialog.size .. " " .. dialog.resize, "YES 400x300 NO", "viewer settings")
	t.eq(dialog.font, nil, "viewer font")
	t.eq(#popup_args, 2, "popup arguments")
	t.eq(popup_args[1] .. " " .. popup_args[2], toolkit.CENTER .. " " .. toolkit.CENTER, "popup position")
	local box = dialog[1]
	t.eq(classes(box), "hbox hbox", "viewer box")
	t.eq(classes(box[1]), "list multiline", "list row")
	t.eq(classes(box[2]), "fill button", "button row")
	local list, view, close = box[1][1], box[1][2], box[2][2]
	t.eq(table.concat({list[1], list[2], list[3], list[4]}, " ") .. tostring(list[5]), "Lua IUP LFS inifilenil", "items")
	t.eq(list.font .. "|" .. list.expand .. "|" .. list.size, app.font() .. "|VERTICAL|100x", "list settings")
	t.eq(view.value, " ", "text at opening")
	t.eq(view.readonly .. view.wordwrap .. view.expand .. view.size, "YESYESYES200x", "text settings")
	t.eq(view.font, app.font(), "text font")
	t.eq(close.title .. "|" .. close.font, "Close|" .. app.font(), "Close button")

	-- Selections as the toolkit reports them: the item losing the selection with
	-- state 0, which changes nothing, then the new one with state 1.
	local previous = {name = nil, text = " "}
	t.cases({
		{name = "LFS", item = 3, text = app.lfs_license},
		{name = "Lua", item = 1, text = app.lua_license},
		{name = "inifile", item = 4, text = app.ini._LICENSE},
		{name = "IUP", item = 2, text = app.iup_license},
		{name = "Lua", item = 1, text = app.lua_license},
	}, function(case)
		if previous.name then
			list.action(list, previous.name, previous.item, 0)
			t.eq(view.value, previous.text, "text after the deselection of " .. previous.name)
		end
		list.action(list, case.name, case.item, 1)
		t.eq(view.value, case.text, "text shown")
		previous = case
	end)
	t.eq(close.action(close), nil, "Close result")
	t.eq(dialog.visible, false, "viewer shown after Close")
	shown[#shown + 1] = dialog
end
local before = app.readout.value
for _ = 1, 2 do
	row[1].action(row[1])
end
toolkit.on_popup = nil
methods.popup = popup
t.eq(#shown, 2, "viewers popped up")
t.truthy(shown[1] ~= shown[2], "the second press builds a new viewer")
t.eq(app.readout.value, before, "log after the viewer")
t.eq(steps.visible(), 1, "panel after the viewer")

-- "Agree" goes to panel 2, whose hook empties the job list; the line about it
-- reaches the pane only with debug lines on.
t.cases({
	{name = "debug off", dbg = "NO", lines = {}},
	{name = "debug on", dbg = "YES", lines = {"advancing to frame 2"}},
}, function(case)
	DBG = case.dbg
	steps.go(1)
	local old = {{directory = "x"}}
	app.joblist = old
	steps.same_lines(steps.logged(function() row[4].action(row[4]) end), case.lines, "log")
	t.eq(steps.visible(), 2, "panel after Agree")
	t.truthy(app.joblist ~= old, "job list replaced")
	t.eq(next(app.joblist), nil, "entries in the job list")
end)

-- "Don't Agree" closes the toolkit; the run then ends normally.
steps.go(1)
row[3].action(row[3])
t.eq(toolkit.closed, true, "toolkit closed")
t.eq(iup, nil, "global iup after closing")
