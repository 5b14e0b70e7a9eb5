#pragma once
#include <lua.hpp>

namespace tarvolin::platform {
// Replaces io.open, os.remove, os.rename, lfs.dir, lfs.attributes and lfs.mkdir
// of the state with their Windows-convention forms, and opens the table platform,
// whose copy copies a file in bounded memory. Needs the global tables io, os and lfs.
void install(lua_State* L);
}
