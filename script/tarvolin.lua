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

---------------------------------------------------------------- patching a job

---------------------------------------------------------------- add-on discovery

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

---------------------------------------------------------------- main dialog and start-up

-- building the panels: the order gives their numbers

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