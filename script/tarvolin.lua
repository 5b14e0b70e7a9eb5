require('iuplua')

---------------------------------------------------------------- licence texts

---------------------------------------------------------------- INI library

---------------------------------------------------------------- start-up defaults

cp = function(a)
	print(a)
end

patcher_dir = lfs.currentdir()
default_mod_dir = "C:/Program Files (x86)/Corvane Reach/plugins/"
DBG = "NO"

---------------------------------------------------------------- folder tests and path helpers

local function wildcard_exists(dir, wild)
	local pattern = "%." .. wild .. "$"
	for entry in lfs.dir(dir) do
		if entry:find(pattern) then
			return true, entry
		end
	end
	return false
end

local function convert_folder_paths(instr)
	return (instr:gsub("\\", "/"))
end

local fontsize = "9"

local function font(mod)
	return "Arial, " .. (tonumber(fontsize) + (mod or 0))
end

---------------------------------------------------------------- config.ini

---------------------------------------------------------------- log pane

local x_max = 400
local y_max = 300

local readout = iup.text{
	multiline = "YES",
	size = "20x64",
	expand = "HORIZONTAL",
	value = "",
	readonly = "YES",
}

cp = function(instr, debug_flag)
	if debug_flag and DBG ~= "YES" then
		return
	end
	readout.value = readout.value .. "\n" .. tostring(instr)
	readout.caret = #readout.value
end

local function textframe(instr, scroll_override)
	local decorated = scroll_override and "YES" or "NO"
	return iup.multiline{
		value = instr,
		expand = "YES",
		font = font(),
		readonly = "YES",
		bgcolor = "240 240 240",
		scrollbar = decorated,
		border = decorated,
		wordwrap = "YES",
	}
end

---------------------------------------------------------------- job list

local joblist = {}

local function get_root_folder(dir)
	dir = convert_folder_paths(tostring(dir))
	local last_slash_index = dir:find("/[^/]*$") or 0
	return dir:sub(1, last_slash_index), dir:sub(last_slash_index + 1)
end

local function addjob(dir)
	local _, root = get_root_folder(dir)
	local job = {
		directory = convert_folder_paths(dir),
		original_root = root,
		id = root:lower() .. "_patched",
		version = "0 -patched",
		name = root,
		author = "unknown (made with Tarvolin)",
	}
	cp("Added job " .. job.directory)
	joblist[#joblist + 1] = job
end

local function getjob(index)
	return joblist[index or 1]
end

-- An edit can outlive its list (panel 2 replaces it), so a position that holds
-- no job is ignored rather than made into one.
local function setjob(index, data)
	local job = joblist[index]
	if not job then
		return
	end
	for key, value in pairs(data) do
		job[key] = value
	end
	cp("Updated job " .. job.directory)
end

---------------------------------------------------------------- patching a job

-- The block registers the add-on with the loader before its own code runs; both
-- "%s" become the add-on's folder name.
local registration_template = [[
if (type(lib) == "table") and (lib[0] == "QEV") then

	local my_path
	
	if not lib.get_path then
		--QEV API is v3.11.0 or earlier
		my_path = "plugins/%s/"
	else
		--QEV API is v3.12.0+
		my_path = lib.get_path() or "plugins/%s/"
	end

	if not lib.is_exist(my_path .. "main.lua") then
		lib.register(my_path .. "main.lua")
	end

	if lib.get_state(my_path .. "main.lua").load == "NO" then
		--plugin is set as disabled by user
		return
	end

	local class = {
		CCD1 = true,
		description = "This plugin was patched with Tarvolin",
	}

	lib.set_class(my_path .. "main.lua", nil, class)
end

]]

-- A header value stands inside the header's long comment. A line end would add
-- a header row, "]]" would end the comment and "[[" is refused inside it, so line
-- ends become spaces and a space goes between two like brackets. The second pass
-- catches a run of three, which still holds a pair after the first.
local function comment_text(value)
	value = value:gsub("[\r\n]", " ")
	for _ = 1, 2 do
		value = value:gsub("([%[%]])%1", "%1 %1")
	end
	return value
end

-- The folder name stands inside a double-quoted string of the block. Escaping
-- backslash, quote and control bytes keeps it that string; decimal escapes take
-- three digits so that a digit after one cannot join it.
local function quoted_text(value)
	return (value:gsub('[%c"\\]', function(byte)
		if byte == '"' or byte == "\\" then
			return "\\" .. byte
		end
		return ("\\%03d"):format(byte:byte())
	end))
end

local function read_whole(path, mode)
	local file = io.open(path, mode)
	if not file then
		return nil
	end
	local content = file:read("*a")
	file:close()
	return content
end

-- Gives the reason alone from an error text that may begin with `name`.
local function reason(err, name)
	if err:sub(1, #name + 2) == name .. ": " then
		return err:sub(#name + 3)
	end
	return err
end

-- The text goes to a sibling file that is renamed over `path` only once it is
-- wholly written and closed, so a failure never leaves `path` cut short. An
-- existing `path` is first opened for appending, which empties nothing, so that
-- a file that may not be written stays a failure. Gives true, or nil and an
-- error text that names `path`.
local function replace_file(path, text, mode)
	if lfs.attributes(path, "mode") then
		local target, err = io.open(path, "ab")
		if not target then
			return nil, err
		end
		target:close()
	end
	local temporary = path .. ".tarvolin-new"
	-- os.rename and os.remove take the separator the system itself uses.
	local from, to = convert_folder_paths(temporary), convert_folder_paths(path)
	local file, err = io.open(temporary, mode)
	if file then
		local written, write_err = file:write(text)
		local closed, close_err = file:close()
		if written and closed then
			local renamed, rename_err = os.rename(from, to)
			if renamed then
				return true
			end
			err = reason(rename_err, from)
		else
			err = write_err or close_err
		end
		os.remove(from)
	else
		err = reason(err, temporary)
	end
	return nil, path .. ": " .. err
end

local function do_job(index)
	local job = joblist[index]

	local function convert_folder_paths_back(instr)
		return (instr:gsub("/", "\\"))
	end

	local function save_file(text, name, dir, mode)
		name = convert_folder_paths_back(name)
		local path = convert_folder_paths_back(dir) .. "\\" .. name
		cp("\tsvproc <text> to " .. path, true)
		local saved, err = replace_file(path, text, mode)
		if not saved then
			cp("Error writing file " .. name .. ": " .. err, true)
			return false
		end
		return true
	end

	-- Backups are byte for byte copies, whatever the file holds.
	local function copy_file(name, source, dir, dest)
		local path = dir .. "\\" .. source
		cp("\tcpproc " .. name .. " from " .. path .. " to " .. dest, true)
		local content = read_whole(path, "rb")
		if not content then
			cp("Error reading file " .. source)
			return false
		end
		return save_file(content, name, dest, "wb")
	end

	local function backup_dir(source_dir, destination_dir)
		local backup_root = patcher_dir .. "\\backup"
		local destination = backup_root .. "\\" .. destination_dir
		cp("\tmaking directory " .. destination, true)
		lfs.mkdir(backup_root)
		lfs.mkdir(destination)
		for entry in lfs.dir(source_dir) do
			if entry ~= "." and entry ~= ".." then
				local kind = lfs.attributes(source_dir .. "\\" .. entry, "mode")
				cp("\tbkproc " .. entry .. ": " .. tostring(kind), true)
				if kind == "file" then
					copy_file(entry, entry, source_dir, destination)
				elseif kind == "directory" then
					backup_dir(source_dir .. "\\" .. entry, destination_dir .. "\\" .. entry)
				end
			end
		end
	end

	cp("Processing job " .. job.directory)
	cp("\tbacking up original mod...", true)
	backup_dir(job.directory, job.original_root)

	cp("\treading original main.lua...", true)
	-- Read as bytes so that a 0x1A does not end the text; the line ends are
	-- still those of a text read.
	local previous = read_whole(job.directory .. "\\main.lua", "rb")
	if not previous then
		cp("\tFailed to open original main.lua", true)
		return false
	end
	previous = previous:gsub("\r\n", "\n")

	cp("\tgenerating new main.lua...", true)
	local ini_header = table.concat({
		"--[[",
		"[modreg]",
		"API=3",
		"id=" .. comment_text(job.id),
		"version=" .. comment_text(job.version),
		"name=" .. comment_text(job.name),
		"author=" .. comment_text(job.author),
		"",
		"[metadata]",
		"description=This plugin was patched with Tarvolin",
		"]]--",
		"",
		"",
	}, "\n")
	local root = quoted_text(job.original_root)
	local registration_logic = registration_template:format(root, root)
	if not save_file(ini_header .. registration_logic .. "\n" .. previous, "main.lua", job.directory, "w") then
		cp("\tFailed to write new main.lua", true)
		return false
	end
	cp("\tpatch complete!", true)
	return true
end

---------------------------------------------------------------- add-on discovery

local function folder_has_modreg(path)
	for file in lfs.dir(path) do
		local fullpath = path .. "/" .. file
		if lfs.attributes(fullpath, "mode") == "file" then
			-- A file that opens but cannot be read is passed over like one that
			-- does not open.
			local content = read_whole(fullpath, "r")
			if content and content:find("[modreg]", 1, true) then
				return true, file
			end
		end
	end
	return false
end

local function addjobfolder(root_dir)
	for child in lfs.dir(root_dir) do
		if child ~= "." and child ~= ".." then
			local plugin_path = root_dir .. "/" .. child
			if lfs.attributes(plugin_path, "mode") ~= "directory" then
				cp("skipping " .. child .. "; not a directory")
			elseif lfs.attributes(plugin_path .. "/main.lua", "mode") ~= "file" then
				cp("skipping " .. child .. "; does not appear to be a plugin (no main.lua)")
			else
				local has_reg, file = folder_has_modreg(plugin_path)
				if has_reg then
					cp("skipping " .. child .. "; mod registration found in " .. file)
				else
					addjob(plugin_path)
				end
			end
		end
	end
end

---------------------------------------------------------------- panel machinery

local panel_list = {val = 1}
local panel_container = iup.zbox{expand = "YES"}

local function next_button(name, panel_id)
	if not panel_id then
		panel_list.val = panel_list.val + 1
		panel_id = panel_list.val
	end
	return iup.button{
		title = name,
		font = font(),
		action = function()
			cp("advancing to frame " .. panel_id, true)
			local panel = panel_list[panel_id]
			panel_container.value = panel
			if type(panel.on_show) == "function" then
				panel.on_show()
			end
		end,
	}
end

---------------------------------------------------------------- panels: licence and add-on selection

---------------------------------------------------------------- panels: job editor, patching run and closing

local function create_job_manager()
	local edited_flag = "PRE"
	local selected_job_index = -1
	local list_max = 0
	-- The job list in which the shown job's row was selected. Panel 2 puts a new
	-- table into `joblist`, and a position of the old list names no job of the new one.
	local selected_list = nil

	local function mark_edited()
		edited_flag = "YES"
	end

	local function editable_view()
		return iup.text{value = "", expand = "NO", active = "NO", action = mark_edited}
	end

	local dir_view = iup.text{value = "", readonly = "YES", expand = "HORIZONTAL", bgcolor = "192 192 192", active = "NO"}
	local fields = {
		{view = dir_view, key = "directory", label = "Mod Directory: "},
		{view = editable_view(), key = "id", label = "Internal Name: "},
		{view = editable_view(), key = "version", label = "Mod Version: "},
		{view = editable_view(), key = "name", label = "Mod Name: "},
		{view = editable_view(), key = "author", label = "Mod Author: "},
	}

	local function set_active(active)
		for _, field in ipairs(fields) do
			field.view.active = active
		end
	end

	local function save_edit()
		local data = {}
		for _, field in ipairs(fields) do
			data[field.key] = field.view.value
		end
		setjob(selected_job_index, data)
	end

	local function forget_selection()
		for _, field in ipairs(fields) do
			field.view.value = ""
		end
		set_active("NO")
		edited_flag = "PRE"
		selected_job_index = -1
		selected_list = nil
	end

	local select_job = iup.list{
		expand = "VERTICAL",
		size = x_max / 3 .. "x100",
		action = function(self, t, i, c)
			if c ~= 1 then
				return
			end
			cp("edited flag is " .. edited_flag, true)
			if edited_flag == "YES" then
				save_edit()
			elseif edited_flag == "PRE" then
				set_active("YES")
			end
			edited_flag = "NO"
			local job = getjob(i)
			for _, field in ipairs(fields) do
				field.view.value = job[field.key]
			end
			selected_job_index = i
			selected_list = joblist
		end,
	}

	local rows = {}
	for _, field in ipairs(fields) do
		rows[#rows + 1] = iup.hbox{iup.label{title = field.label}, iup.fill{}, field.view}
	end

	local go_next = next_button("Begin Patching Process", 6)
	local navigate = go_next.action
	go_next.action = function(...)
		if edited_flag == "YES" then
			save_edit()
		end
		return navigate(...)
	end

	local panel = iup.vbox{
		textframe("You can edit the details of your selected jobs here. If you do not know what these are, leave everything as their default values and go to the next frame"),
		iup.vbox{
			iup.hbox{select_job, iup.vbox(rows)},
			iup.hbox{next_button("Cancel", 2), next_button("Add another mod", 3), iup.fill{}, go_next},
		},
	}

	panel.on_show = function()
		local size = dir_view.size
		for index = 2, #fields do
			fields[index].view.size = size
		end
		iup.Refresh(panel)
		-- Back after a "Cancel": the fields hold a job of the discarded list, and
		-- saving them would write it into whatever job now has that position.
		if selected_list ~= joblist then
			forget_selection()
		end
		for item = 1, list_max do
			select_job[item] = nil
		end
		for index, job in ipairs(joblist) do
			select_job[index] = job.name
		end
		list_max = #joblist
	end

	table.insert(panel_list, panel)
	iup.Append(panel_container, panel)
end

local function create_jobprocscreen()
	local progress = iup.progressbar{min = 0, max = 100, value = 0, expand = "HORIZONTAL"}
	local go_next = next_button("Next...", 7)
	go_next.active = "NO"

	local panel = iup.vbox{
		textframe("Now patching your selected plugins..."),
		iup.fill{},
		progress,
		iup.fill{},
		iup.hbox{iup.fill{}, go_next},
	}

	panel.on_show = function()
		progress.max = tostring(#joblist)
		local status = nil
		for job_index = 1, #joblist do
			status = do_job(job_index)
			if not status then
				break
			end
			progress.value = job_index
		end
		progress.value = progress.max
		if status then
			cp("Patching process is complete!")
			go_next.active = "YES"
		else
			cp("There was an error while processing jobs. Tarvolin has aborted further processing.")
		end
	end

	table.insert(panel_list, panel)
	iup.Append(panel_container, panel)
end

local function create_finished()
	local panel = iup.vbox{
		textframe("If there were any issues, or you are not happy with the created patches, backups of the mods are created in this tool's directory before processing begins.\n\nYou can now close Tarvolin"),
		iup.fill{},
		iup.button{title = "Close", font = font(), action = function() iup.Close() end},
	}

	table.insert(panel_list, panel)
	iup.Append(panel_container, panel)
end

---------------------------------------------------------------- main dialog and start-up

-- building the panels: the order gives their numbers

create_job_manager()
create_jobprocscreen()
create_finished()

panel_container.value = panel_list[1]

local function create_diag()
	local gap = tostring(y_max * 0.02)
	local margin = tostring(y_max * 0.05)
	local dialog = iup.dialog{
		iup.vbox{
			iup.frame{
				iup.hbox{iup.fill{}, iup.label{title = "Tarvolin", font = font(10)}, iup.fill{}},
				bgcolor = "192 192 192",
			},
			iup.fill{size = gap},
			iup.hbox{iup.fill{size = margin}, panel_container, iup.fill{size = margin}},
			iup.fill{size = gap},
			readout,
		},
		title = "Tarvolin v2.2.0",
		size = (x_max + 10) .. "x" .. (y_max + 10),
	}
	dialog:map()
	dialog:show()
end

create_diag()
cp(_VERSION, true)
cp("IUP Version " .. iup.Version(), true)
cp("Working out of " .. patcher_dir, true)
iup.MainLoop()