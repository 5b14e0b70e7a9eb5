-- What a test text's callbacks see, written as lines to events.txt in its
-- working folder, where the driver (recorded.py) reads them.
local events = assert(io.open("events.txt", "w"))

return function(...)
	local parts = {}
	for i = 1, select("#", ...) do
		parts[i] = tostring((select(i, ...)))
	end
	events:write(table.concat(parts, " "), "\n")
	events:flush()
end
