// A toolkit binding for headless runs: the toolkit is the Lua stand-in in standin.lua.
#include "toolkit/iuplua.h"

extern "C" int iuplua_open(lua_State* L) {
  if (luaL_dofile(L, TARVOLIN_STANDIN_LUA) != 0) lua_error(L);
  return 0;
}

extern "C" int iuplua_close(lua_State* L) {
  lua_getglobal(L, "iup");
  lua_getfield(L, -1, "Close");
  lua_call(L, 0, 0);
  lua_pop(L, 1);
  return 0;
}
