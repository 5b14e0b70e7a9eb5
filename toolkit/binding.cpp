#include "toolkit/iuplua.h"
extern "C" int iuplua_open(lua_State*) { return 0; }
extern "C" int iuplua_close(lua_State*) { return 0; }
