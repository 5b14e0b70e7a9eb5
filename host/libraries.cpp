#include "host/libraries.h"

#include <lfs.h>
#include <malloc.h>

#include "platform/platform.h"
#include "toolkit/iuplua.h"

namespace tarvolin {
namespace {

// The log pane's whole text is built anew for every line (cp), so Lua allocates
// and frees strings of the log's size, each a little larger than the last. Taken
// from mmap, or handed back by trimming the heap, each would fault in all of its
// pages again; kept on the heap, the freed ones are reused.
void keep_large_blocks_on_heap() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace

lua_State* open_libraries() {
  keep_large_blocks_on_heap();
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  iuplua_open(L);
  luaopen_lfs(L);
  lua_settop(L, 0);
  platform::install(L);
  return L;
}

}  // namespace tarvolin
