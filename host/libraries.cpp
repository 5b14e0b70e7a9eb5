#include "host/libraries.h"

#include <lfs.h>

#include "platform/platform.h"
#include "toolkit/iuplua.h"

namespace tarvolin {

lua_State* open_libraries() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  iuplua_open(L);
  luaopen_lfs(L);
  lua_settop(L, 0);
  platform::install(L);
  return L;
}

}  // namespace tarvolin
