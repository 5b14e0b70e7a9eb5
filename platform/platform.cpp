#include "platform/platform.h"

namespace tarvolin::platform {
void install(lua_State*) {}
}
