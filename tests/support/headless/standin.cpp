// A toolkit binding for headless runs: the toolkit is the Lua stand-in of
// standin.lua, built into the host.
#include <cstddef>

#include "toolkit/iuplua.h"

namespace tarvolin {
extern const unsigned char standin_text[];
extern const std::size_t standin_text_size;
}

extern "C" int iuplua_open(lua_State* L) {
  const char* text = reinterpret_cast<const char*>(tarvolin::standin_text);
  if (luaL_loadbuffer(L, text, tarvolin::standin_text_size, "@tests/support/headless/standin.lua") != 0) lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

extern "C" int iuplua_close(lua_State* L) {
  lua_getglobal(L, "iup");
  lua_getfield(L, -1, "Close");
  lua_call(L, 0, 0);
  lua_pop(L, 1);
  return 0;
}
