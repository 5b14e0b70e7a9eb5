#pragma once
#include <lua.hpp>

namespace tarvolin {
// The heap tuned for the log pane, and a new interpreter with the standard
// libraries, the toolkit binding (global iup) and LuaFileSystem (global lfs)
// open, and the platform layer installed.
// Runs unprotected: a failure ends the process through the panic function.
lua_State* open_libraries();
}
