#pragma once
#include <lua.hpp>

// The toolkit binding's opener and closer, as the host calls them.
extern "C" int iuplua_open(lua_State* L);
extern "C" int iuplua_close(lua_State* L);
