require('iuplua')

---------------------------------------------------------------- licence texts

-- The grant, condition and disclaimer that every MIT notice below shares. Each
-- paragraph is one line, so that the wrapping text views lay it out to their width.
local mit_terms = [[
Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated documentation files (the "Software"), to deal in the Software without restriction, including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
]]

-- The same words stand in the LICENSE file at the root of the source tree.
local tarvolin_license = "MIT License\n\nCopyright (c) 2027 the Tarvolin developers\n\n" .. mit_terms

local lua_license = "Lua 5.1\nCopyright (C) 1994-2012 Lua.org, PUC-Rio.\n" .. mit_terms

-- The windows are drawn by this program's own toolkit binding, which links GTK 3.
local iup_license = "Tarvolin toolkit binding, drawn with GTK 3\nCopyright (c) 2027 the Tarvolin developers\n\n"
	.. mit_terms .. [[

GTK 3
Copyright (C) 1997-2010 The GTK Team, and the other copyright holders listed with GTK

This library is free software; you can redistribute it and/or modify it under the terms of the GNU Lesser General Public License as published by the Free Software Foundation; either version 2.1 of the License, or (at your option) any later version.

This library is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU Lesser General Public License for more details.

You should have received a copy of the GNU Lesser General Public License along with this library; if not, write to the Free Software Foundation, Inc., 51 Franklin St, Fifth Floor, Boston, MA 02110-1301 USA.
]]

local lfs_license = "LuaFileSystem 1.8.0\nCopyright (C) 2003-2020 The Kepler Project.\n\n" .. mit_terms

---------------------------------------------------------------- INI library

local inifile_license = [[
inifile 1.0

Copyright (c) 2027 the Tarvolin developers. All rights reserved.

Redistribution and use in source and binary forms, with or without modification, are permitted provided that the following conditions are met:
1. Redistributions of source code must retain the above copyright notice, this list of conditions and the following disclaimer.
2. Redistributions in binary form must reproduce the above copyright notice, this list of conditions and the following disclaimer in the documentation and/or other materials provided with the distribution.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS" AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.

The views and conclusions contained in the software and documentation are those of the authors and should not be interpreted as representing official policies, either expressed or implied, of the Tarvolin developers.
]]

local function init_inifile()
	local inifile = {
		_VERSION = "inifile 1.0",
		_DESCRIPTION = "Inifile is a simple, complete ini parser for lua",
		_URL = "https://tarvolin.example/docs/inifile",
		_LICENSE = inifile_license,
	}

	local defaultBackend = "io"

	local backends = {
		io = {
			lines = function(name)
				return assert(io.open(name)):lines()
			end,
			-- Closed here, so that the text is on disk once save returns and a
			-- failed write or flush raises instead of passing for a save.
			write = function(name, contents)
				local file = assert(io.open(name, "w"))
				assert(file:write(contents))
				assert(file:close())
			end,
		},
		memory = {
			lines = function(text)
				return text:gmatch("([^\r\n]+)\r?\n")
			end,
			write = function(name, contents)
				return contents
			end,
		},
	}

	local function backend_named(backend)
		local chosen = backends[backend or defaultBackend]
		if not chosen then
			error("unknown inifile backend " .. tostring(backend), 3)
		end
		return chosen
	end

	local function read_value(text)
		local number = tonumber(text)
		if number then
			return number
		elseif text == "true" then
			return true
		elseif text == "false" then
			return false
		end
		return text
	end

	function inifile.parse(name, backend)
		local lines = backend_named(backend).lines
		local t, comments, sectionorder = {}, {}, {}
		local section, order
		for line in lines(name) do
			local header = line:match("^%[([^%]]+)%]$")
			local comment = line:match("^;(.+)$")
			local key, value = line:match("^([%w_]+)%s-=%s-(.+)$")
			if header then
				section = header
				t[section] = t[section] or {}
				order = {name = section}
				sectionorder[#sectionorder + 1] = order
			elseif comment then
				-- Comments before the first header are kept under the table itself.
				local owner = section or comments
				comments[owner] = comments[owner] or {}
				table.insert(comments[owner], comment)
			elseif key then
				if not section then
					error("key " .. key .. " before the first section", 2)
				end
				t[section][key] = read_value(value)
				order[#order + 1] = key
			end
		end
		return setmetatable(t, {__inifile = {comments = comments, sectionorder = sectionorder}})
	end

	function inifile.save(name, t, backend)
		local write = backend_named(backend).write
		local meta = getmetatable(t)
		local kept = meta and meta.__inifile or {}
		local comments = kept.comments or {}
		local out = {}

		local function add(format, ...)
			out[#out + 1] = format:format(...)
		end

		local function add_section(section_name, order)
			local section = t[section_name]
			if not section then
				return
			end
			if type(section) ~= "table" then
				error("section " .. tostring(section_name) .. " is not a table", 3)
			end
			add("[%s]", section_name)
			for _, comment in ipairs(comments[section_name] or {}) do
				add(";%s", comment)
			end
			local listed = {}
			for _, key in ipairs(order or {}) do
				listed[key] = true
				if section[key] ~= nil then
					add("%s=%s", key, tostring(section[key]))
				end
			end
			for key, value in pairs(section) do
				if not listed[key] then
					add("%s=%s", key, tostring(value))
				end
			end
			add("")
		end

		local top = comments[comments]
		if top and top[1] then
			for _, comment in ipairs(top) do
				add(";%s", comment)
			end
			add("")
		end
		local done = {}
		for _, order in ipairs(kept.sectionorder or {}) do
			done[order.name] = true
			add_section(order.name, order)
		end
		for section_name in pairs(t) do
			if not done[section_name] then
				add_section(section_name)
			end
		end
		return write(name, table.concat(out, "\n"))
	end

	return inifile
end

---------------------------------------------------------------- start-up defaults

local ini = init_inifile()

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

-- Read once, before any window exists: an error here ends the run with no window.
if lfs.attributes("config.ini", "mode") == "file" then
	local config = ini.parse("config.ini").config
	if config then
		fontsize = config.fontsize or fontsize
		default_mod_dir = config.default or default_mod_dir
		DBG = config.debug or DBG
	end
end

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
	-- The whole log plus one line, over and over: the toolkit puts only the new
	-- line into the pane and moves the caret once per frame, so a long run logs
	-- as fast as it works and shows its newest line, scrolled to without an animation.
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

-- Gives the content of the file at `path` opened with `mode`, or nil and, when
-- the open failed, its error text.
local function read_whole(path, mode)
	local file, err = io.open(path, mode)
	if not file then
		return nil, err
	end
	local content = file:read("*a")
	file:close()
	return content
end

-- The bytes as a text read gives them: each CR LF pair becomes one LF. A plain
-- search from pair to pair is much quicker than a pattern tried at every byte.
local function text_line_ends(bytes)
	local pieces, start = {}, 1
	while true do
		local at = bytes:find("\r\n", start, true)
		if not at then
			break
		end
		pieces[#pieces + 1] = bytes:sub(start, at - 1)
		start = at + 1
	end
	pieces[#pieces + 1] = bytes:sub(start)
	return table.concat(pieces)
end

-- Gives the reason alone from an error text that may begin with `name`.
local function reason(err, name)
	if err:sub(1, #name + 2) == name .. ": " then
		return err:sub(#name + 3)
	end
	return err
end

-- Writes `text` to `file`, opened as `path`, and closes it. A write counts only
-- once the close has succeeded too: a full disk often shows first at the close.
-- What a failed write left is removed rather than kept cut short. Gives true, or
-- nil and an error text that names `path`.
local function write_file(file, path, text)
	local written, write_err = file:write(text)
	local closed, close_err = file:close()
	if not (written and closed) then
		os.remove(path)
		return nil, path .. ": " .. (write_err or close_err)
	end
	return true
end

-- The error number of an open that found its file already there, the same on
-- every system the application runs on.
local EEXIST = 17

-- Opens with `mode` a new file beside `path`. Its name is taken with "x", so
-- nothing that already stands there (a link to a file elsewhere, say) is opened
-- through, and a name in use gives way to the next. Gives the file or nil and
-- an error text, then the name.
local function create_sibling(path, mode)
	local name, number = path .. ".tarvolin-new", 1
	while true do
		local file, err, code = io.open(name, mode .. "x")
		if file or code ~= EEXIST then
			return file, err, name
		end
		number = number + 1
		name = path .. ".tarvolin-new" .. number
	end
end

-- The text goes to a sibling file that is renamed over `path` only once it is
-- wholly written, so a failure never leaves `path` cut short. Gives true, or
-- nil and an error text that names `path`.
local function replace_file(path, text, mode)
	local file, open_err, temporary = create_sibling(path, mode)
	if not file then
		return nil, path .. ": " .. reason(open_err, temporary)
	end
	local written, err = write_file(file, temporary, text)
	if not written then
		return nil, path .. ": " .. reason(err, temporary)
	end
	local renamed, rename_err = os.rename(temporary, path)
	if not renamed then
		os.remove(temporary)
		return nil, path .. ": " .. reason(rename_err, temporary)
	end
	return true
end

local function do_job(index)
	local job = joblist[index]

	local function convert_folder_paths_back(instr)
		return (instr:gsub("/", "\\"))
	end

	-- Where a file `name` saved in the folder `dir` goes.
	local function saved_path(name, dir)
		return convert_folder_paths_back(dir) .. "\\" .. convert_folder_paths_back(name)
	end

	-- The lines of a save of `name` to `path` that gave `saved`, or nil and `err`;
	-- gives whether it was saved.
	local function log_save(name, path, saved, err)
		cp("\tsvproc <text> to " .. path, true)
		if not saved then
			cp("Error writing file " .. convert_folder_paths_back(name) .. ": " .. err, true)
			return false
		end
		return true
	end

	-- main.lua is written as text and replaced whole. A rename alone would
	-- replace a file that may not be written, so `refusal`, the reason why it
	-- may not be, makes the save fail.
	local function save_file(text, name, dir, refusal)
		local path = saved_path(name, dir)
		if refusal then
			return log_save(name, path, nil, path .. ": " .. refusal)
		end
		return log_save(name, path, replace_file(path, text, "w"))
	end

	-- Backups are byte for byte copies, whatever the file holds, made a piece at
	-- a time below Lua so that the size of a file does not matter.
	local function copy_file(name, source, dir, dest)
		local path = dir .. "\\" .. source
		cp("\tcpproc " .. name .. " from " .. path .. " to " .. dest, true)
		local target = saved_path(name, dest)
		local copied, err, _, side = platform.copy(path, target)
		if side == "read" then
			cp("Error reading file " .. source)
			return false
		end
		return log_save(name, target, copied, err)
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
	-- still those of a text read. One open for update both reads main.lua and
	-- shows whether it may be written; one that may only be read is read all
	-- the same, and its save then fails for the reason that open gave.
	local main_lua = job.directory .. "\\main.lua"
	local previous, refused = read_whole(main_lua, "r+b")
	if not previous then
		previous = read_whole(main_lua, "rb")
	end
	if not previous then
		cp("\tFailed to open original main.lua", true)
		return false
	end
	previous = text_line_ends(previous)
	local refusal = refused and reason(refused, main_lua)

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
	if not save_file(ini_header .. registration_logic .. "\n" .. previous, "main.lua", job.directory, refusal) then
		cp("\tFailed to write new main.lua", true)
		return false
	end
	cp("\tpatch complete!", true)
	return true
end

---------------------------------------------------------------- add-on discovery

-- Reads a piece at a time, so that a large asset in an add-on costs no more
-- memory than a small one; a match may straddle two pieces. A file that opens
-- but cannot be read is passed over like one that does not open.
local function file_holds(path, text)
	local file = io.open(path, "r")
	if not file then
		return false
	end
	local tail, piece, found = "", nil, false
	repeat
		piece = file:read(65536)
		local window = tail .. (piece or "")
		found = window:find(text, 1, true) ~= nil
		tail = window:sub(2 - #text)
	until found or not piece
	file:close()
	return found
end

local function folder_has_modreg(path)
	for file in lfs.dir(path) do
		local fullpath = path .. "/" .. file
		if lfs.attributes(fullpath, "mode") == "file" and file_holds(fullpath, "[modreg]") then
			return true, file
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

-- Panel n is item n of panel_list and child n of panel_container.
local function add_panel(panel)
	table.insert(panel_list, panel)
	iup.Append(panel_container, panel)
end

---------------------------------------------------------------- panels: licence and add-on selection

-- A new viewer on every press: it always opens with nothing selected.
local function show_dependency_licenses()
	local license_texts = {Lua = lua_license, IUP = iup_license, LFS = lfs_license, inifile = ini._LICENSE}
	local license_view = iup.multiline{
		readonly = "YES",
		value = " ",
		size = "200x",
		wordwrap = "YES",
		expand = "YES",
		font = font(),
	}
	local lib_list = iup.list{
		"Lua", "IUP", "LFS", "inifile",
		font = font(),
		expand = "VERTICAL",
		size = "100x",
		action = function(self, text, item, state)
			if state == 1 then
				license_view.value = license_texts[text]
			end
		end,
	}
	local close = iup.button{
		title = "Close",
		font = font(),
		action = function(self)
			iup.GetDialog(self):hide()
		end,
	}
	local viewer = iup.dialog{
		iup.vbox{
			iup.hbox{lib_list, license_view},
			iup.hbox{iup.fill{}, close},
		},
		topmost = "YES",
		size = "400x300",
		resize = "NO",
		title = "Tarvolin dependency licenses",
	}
	viewer:popup(iup.CENTER, iup.CENTER)
end

local function create_eula()
	local panel = iup.vbox{
		iup.label{title = "License Agreement:", font = font()},
		textframe(tarvolin_license, true),
		iup.fill{},
		iup.hbox{
			iup.button{title = "View licenses of dependencies", font = font(), action = show_dependency_licenses},
			iup.fill{},
			iup.button{title = "Don't Agree", font = font(), action = function()
				iup.Close()
			end},
			next_button("Agree"),
		},
	}

	add_panel(panel)
end

local function create_infopane()
	local panel = iup.vbox{
		textframe("Tarvolin allows you to adjust your mods to be compatible with Brimstead or another QEV provider. You can either pick a specific mod to patch, or automatically patch your entire modlist. Please select from an option below:"),
		iup.fill{},
		iup.hbox{iup.fill{}, next_button("Patch a specific mod...", nil), next_button("Patch all mods", nil)},
	}
	panel.on_show = function()
		joblist = {}
	end

	add_panel(panel)
end

-- Panels 3 and 4: a folder chosen in the folder dialog, then "Next..." turns it
-- into jobs with `add` before the job editor is shown. `refuses`, when given,
-- tells a chosen folder that must not be taken.
local function folder_panel(p)
	local select_folder_diag = iup.filedlg{dialogtype = "DIR", title = p.dialog_title, directory = p.directory}
	local folder_path_view = iup.text{value = "", readonly = "YES", expand = "HORIZONTAL"}

	local go_next = next_button("Next...", p.next_panel)
	go_next.active = "NO"
	local go_action = go_next.action
	go_next.action = function(...)
		p.add(folder_path_view.value)
		return go_action(...)
	end

	local choose = iup.button{title = p.choose_title, action = function()
		select_folder_diag:popup()
		local return_path = select_folder_diag.value
		if return_path == nil then
			return
		end
		if p.refuses and p.refuses(return_path) then
			cp("Tarvolin does not support importing mods that are already compatible with Brimstead. Please select a different mod to patch.")
			go_next.active = "NO"
			return
		end
		folder_path_view.value = return_path
		go_next.active = "YES"
	end}

	return iup.vbox{
		textframe(p.text),
		iup.fill{},
		iup.hbox{iup.fill{}, folder_path_view, choose, iup.fill{}},
		iup.fill{},
		iup.hbox{next_button("Cancel", 2), iup.fill{}, go_next},
	}
end

local function create_selectmod()
	local panel = folder_panel{
		text = "Select the mod you wish to patch below:",
		dialog_title = "Select a mod to patch...",
		directory = default_mod_dir,
		choose_title = "Select mod folder",
		next_panel = 5,
		add = addjob,
		refuses = function(return_path)
			return (wildcard_exists(return_path, "ini"))
		end,
	}

	add_panel(panel)
end

local function create_selectmultimod()
	local panel = folder_panel{
		text = "Select your game's mod folder or another folder of mods you wish to scan",
		dialog_title = "Select the mod folder to scan...",
		directory = "C:/Software Library/Corvane Reach/plugins/",
		choose_title = "Select root folder",
		add = addjobfolder,
	}

	add_panel(panel)
end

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

	add_panel(panel)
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
		-- The bar redraws when its value is set, not its maximum: one repaint per
		-- job, drawn at once while the run still works.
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

	add_panel(panel)
end

local function create_finished()
	local panel = iup.vbox{
		textframe("If there were any issues, or you are not happy with the created patches, backups of the mods are created in this tool's directory before processing begins.\n\nYou can now close Tarvolin"),
		iup.fill{},
		iup.button{title = "Close", font = font(), action = function() iup.Close() end},
	}

	add_panel(panel)
end

---------------------------------------------------------------- main dialog and start-up

-- building the panels: the order gives their numbers

create_eula()
create_infopane()
create_selectmod()
create_selectmultimod()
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