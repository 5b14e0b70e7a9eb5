-- What the tests of panels 1 to 4 share: used by test_selection.lua and
-- test_selection_licence.lua.
local shared = {}

-- The classes of an element's children, in order, as one text.
function shared.classes(element)
	local found = {}
	for i, child in ipairs(element) do
		found[i] = child.class
	end
	return table.concat(found, " ")
end

return shared
