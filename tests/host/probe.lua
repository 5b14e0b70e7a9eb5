-- Exits 0 only when everything the application text relies on at its first statement holds.
local toolkit = require('iuplua')
local failures = {}
local function expect(condition, what)
	if not condition then failures[#failures + 1] = what end
end
expect(toolkit == iup, "require('iuplua') gives the global iup")
expect(package.loaded.iup == iup and package.loaded.iuplua == iup, "iup and iuplua are loaded modules")
expect(iup._IUPOPEN_CALL == "INTERNAL", "_IUPOPEN_CALL is INTERNAL")
expect(iup._M == iup and iup._PACKAGE == "iuplua", "_M and _PACKAGE")
expect(type(lfs) == "table" and type(lfs.dir) == "function", "the global lfs")
expect(package.loaded.lfs == nil, "lfs is not a loaded module")
expect(arg == nil, "no global arg")
expect(select("#", ...) == 0, "the chunk gets no arguments")
expect(_VERSION == "Lua 5.1", "Lua 5.1")
for _, lib in ipairs{"coroutine", "package", "table", "io", "os", "string", "math", "debug"} do
	expect(type(_G[lib]) == "table", lib .. " is open")
end
if #failures > 0 then
	io.stdout:write(table.concat(failures, "\n"), "\n")
	error("probe failed")
end
