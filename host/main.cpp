// The native start-up: one interpreter, the libraries, the embedded application text.
#include "host/embedded_script.h"
#include "host/libraries.h"
#include "toolkit/iuplua.h"

namespace {

// A nil `iup` means the application text has already dropped the toolkit. Closing it again would
// run outside any protected call, where a Lua error ends the process instead of reaching the exit
// code.
bool toolkit_still_open(lua_State* L) {
  lua_getglobal(L, "iup");
  bool open = !lua_isnil(L, -1);
  lua_pop(L, 1);
  return open;
}

}  // namespace

int main(int, char**) {
  lua_State* L = tarvolin::open_libraries();

  const char* text = reinterpret_cast<const char*>(tarvolin::embedded_script);
  if (luaL_loadbuffer(L, text, tarvolin::embedded_script_size, "embedded_script") != 0) return 1;
  if (lua_pcall(L, 0, 0, 0) != 0) return 1;

  if (toolkit_still_open(L)) iuplua_close(L);
  lua_close(L);
  return 0;
}
