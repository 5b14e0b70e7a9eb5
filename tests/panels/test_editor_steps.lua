-- What a user does on panels 5 to 7, done on the stand-in toolkit's elements the
-- way the real toolkit would call the application: used by test_editor.lua and
-- test_run.lua.
local t = require("testlib")

return function(app)
	local steps = {}

	-- Every element of `class` below `element`, in tree order.
	local function descendants(element, class, found)
		found = found or {}
		for _, child in ipairs(element) do
			if type(child) == "table" then
				if child.class == class then
					found[#found + 1] = child
				end
				descendants(child, class, found)
			end
		end
		return found
	end

	function steps.panel(number)
		return app.panel_list[number]
	end

	function steps.visible()
		for number, panel in ipairs(app.panel_list) do
			if app.panel_container.value == panel then
				return number
			end
		end
	end

	function steps.the(number, class, key, value)
		local found = {}
		for _, e in ipairs(descendants(steps.panel(number), class)) do
			if key == nil or e[key] == value then
				found[#found + 1] = e
			end
		end
		t.eq(#found, 1, "elements " .. class .. " " .. tostring(value) .. " on panel " .. number)
		return found[1]
	end

	function steps.press(number, title)
		local button = steps.the(number, "button", "title", title)
		t.eq(button.active ~= "NO", true, title .. " takes clicks")
		return button.action(button)
	end

	-- The toolkit remembers the list's reported row until the list is emptied,
	-- which panel 5's hook does on every show.
	local reported_row

	-- Shows a panel the way any navigation button does.
	function steps.go(number)
		if number == 5 then
			reported_row = nil
		end
		local button = app.next_button("test navigation", number)
		button.action(button)
	end

	function steps.list()
		return steps.the(5, "list")
	end

	function steps.rows()
		local list, rows = steps.list(), {}
		for i = 1, math.huge do
			if list[i] == nil then
				break
			end
			rows[i] = list[i]
		end
		return rows
	end

	-- A selection change by the user; selecting the reported row calls nothing.
	function steps.select(row)
		local list = steps.list()
		t.truthy(list[row] ~= nil, "row " .. row .. " exists")
		if reported_row == row then
			return
		end
		if reported_row then
			list.action(list, list[reported_row], reported_row, 0)
		end
		reported_row = row
		list.action(list, list[row], row, 1)
	end

	-- The field in the row of this label on panel 5.
	function steps.field(label)
		local row = steps.the(5, "label", "title", label).parent
		return row[3]
	end

	steps.labels = {
		{label = "Mod Directory: ", key = "directory"},
		{label = "Internal Name: ", key = "id"},
		{label = "Mod Version: ", key = "version"},
		{label = "Mod Name: ", key = "name"},
		{label = "Mod Author: ", key = "author"},
	}

	-- Typing: the toolkit calls the action before the text changes, and only
	-- for an active field.
	function steps.type_into(label, text)
		local field = steps.field(label)
		t.eq(field.active, "YES", label .. " takes input")
		field.action(field, 0, text)
		field.value = text
	end

	function steps.shown_fields()
		local shown = {}
		for _, f in ipairs(steps.labels) do
			local field = steps.field(f.label)
			shown[f.key] = field.value
		end
		return shown
	end

	-- The editor's own state, as its row handler sees it.
	function steps.state()
		local handler, state = steps.list().action, {}
		for i = 1, math.huge do
			local name, value = debug.getupvalue(handler, i)
			if not name then
				break
			end
			state[name] = value
		end
		return state.edited_flag, state.selected_job_index
	end

	-- The log lines that `fn` adds.
	function steps.logged(fn)
		local before = #t.log_lines(app.readout)
		fn()
		local lines = t.log_lines(app.readout)
		return {unpack(lines, before + 1)}
	end

	function steps.same_lines(actual, expected, label)
		t.eq(table.concat(actual, "\n"), table.concat(expected, "\n"), label)
	end

	function steps.same_job(actual, expected, label)
		for _, f in ipairs(steps.labels) do
			t.eq(actual[f.key], expected[f.key], label .. " " .. f.key)
		end
	end

	function steps.copy(job)
		local c = {}
		for k, v in pairs(job) do
			c[k] = v
		end
		return c
	end

	-- An add-on folder with a main.lua under `root`.
	function steps.addon(root, name, text)
		local dir = root .. "/" .. name
		t.mkdir(dir)
		if text ~= false then
			t.write(dir .. "/main.lua", text or "print('" .. name .. "')\n")
		end
		return dir
	end

	return steps
end
