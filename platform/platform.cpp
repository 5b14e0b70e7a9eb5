// The Windows file conventions the application text relies on, laid over Lua's io
// and os and LuaFileSystem: backslash separators, text-mode files and the folder listing.
#include "platform/platform.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace tarvolin::platform {
namespace {

// The longest folder path the listing takes, in bytes, as on the platform the
// application was written for.
constexpr std::size_t kLongestFolderPath = 258;
constexpr const char* kListing = "tarvolin.platform.listing";

// Pushes the path at `index` with every backslash turned into "/".
const char* push_native_path(lua_State* L, int index) {
  return luaL_gsub(L, luaL_checkstring(L, index), "\\", "/");
}

// The failure form of Lua's io functions: nil, "<path>: <reason>", errno.
int push_open_failure(lua_State* L, const char* path) {
  const int error = errno;
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", path, std::strerror(error));
  lua_pushinteger(L, error);
  return 3;
}

// io.open. Upvalue 1 is the environment liolib gives its own handles: its __close is
// what closes a handle, explicitly or when it is collected.
int io_open(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  const char* native = push_native_path(L, 1);
  auto* handle = static_cast<std::FILE**>(lua_newuserdata(L, sizeof(std::FILE*)));
  *handle = nullptr;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setfenv(L, -2);
  *handle = open_file(native, mode);
  return *handle ? 1 : push_open_failure(L, path);
}

// Replaces the first `native` in the string at `index` with `given`.
void show_given_path(lua_State* L, int index, const char* native, const char* given) {
  const char* text = lua_tostring(L, index);
  const char* at = std::strstr(text, native);
  if (at == nullptr) return;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  luaL_addlstring(&b, text, at - text);
  luaL_addstring(&b, given);
  luaL_addstring(&b, at + std::strlen(native));
  luaL_pushresult(&b);
  lua_replace(L, index);
}

// A library function (upvalue 1) called with its first `paths` (upvalue 2) arguments
// made native; its failure message, which names the first of them, shows that path
// as the application gave it.
int with_native_paths(lua_State* L) {
  const int paths = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  for (int i = 1; i <= paths; ++i) luaL_checkstring(L, i);
  const int argc = lua_gettop(L);
  // The native paths and the call's copy of every argument come on top of the
  // arguments themselves.
  luaL_checkstack(L, argc + paths + 1, "too many arguments");
  for (int i = 1; i <= paths; ++i) push_native_path(L, i);
  const int base = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  for (int i = 1; i <= argc; ++i) lua_pushvalue(L, i <= paths ? argc + i : i);
  lua_call(L, argc, LUA_MULTRET);
  const int results = lua_gettop(L) - base;
  if (results >= 2 && lua_isnil(L, base + 1) && lua_type(L, base + 2) == LUA_TSTRING)
    show_given_path(L, base + 2, lua_tostring(L, argc + 1), lua_tostring(L, 1));
  return results;
}

// A folder listing as the original platform gives it: "." and "..", then the
// system's entries in its order. DIR is null once the listing is over.
struct Listing {
  DIR* dir;
  int dots_left;
};

Listing* check_listing(lua_State* L) {
  return static_cast<Listing*>(luaL_checkudata(L, 1, kListing));
}

// No name on the original platform holds a backslash; here such a name would read
// as a path leading out of the folder.
bool is_listed(const char* name) {
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
         std::strchr(name, '\\') == nullptr;
}

int close_listing(lua_State* L) {
  Listing* listing = check_listing(L);
  if (listing->dir != nullptr) closedir(listing->dir);
  listing->dir = nullptr;
  listing->dots_left = 0;
  return 0;
}

int next_entry(lua_State* L) {
  Listing* listing = check_listing(L);
  if (listing->dots_left > 0) {
    lua_pushstring(L, listing->dots_left == 2 ? "." : "..");
    --listing->dots_left;
    return 1;
  }
  while (listing->dir != nullptr) {
    const dirent* entry = readdir(listing->dir);
    if (entry == nullptr) break;
    if (!is_listed(entry->d_name)) continue;
    lua_pushstring(L, entry->d_name);
    return 1;
  }
  close_listing(L);
  lua_pushnil(L);
  return 1;
}

// lfs.dir: a folder that cannot be opened lists as empty; an over-long path is an
// error, measured as given, before anything is opened.
int lfs_dir(lua_State* L) {
  std::size_t length;
  const char* path = luaL_checklstring(L, 1, &length);
  if (length > kLongestFolderPath) return luaL_error(L, "path too long: %s", path);
  const char* native = push_native_path(L, 1);
  lua_pushcfunction(L, next_entry);
  auto* listing = static_cast<Listing*>(lua_newuserdata(L, sizeof(Listing)));
  *listing = {nullptr, 0};
  luaL_getmetatable(L, kListing);
  lua_setmetatable(L, -2);
  listing->dir = opendir(native);
  listing->dots_left = listing->dir ? 2 : 0;
  return 2;
}

const luaL_Reg kListingMethods[] = {{"next", next_entry}, {"close", close_listing}, {nullptr, nullptr}};

void create_listing_metatable(lua_State* L) {
  luaL_newmetatable(L, kListing);
  lua_pushcfunction(L, close_listing);
  lua_setfield(L, -2, "__gc");
  lua_newtable(L);
  luaL_register(L, nullptr, kListingMethods);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
}

// platform.copy(from, to): copies the file `from` to `to` in pieces. Gives true, or
// nil, "<path>: <reason>", errno and "read" or "write", naming the side that failed.
int copy(lua_State* L) {
  const char* from = luaL_checkstring(L, 1);
  const char* to = luaL_checkstring(L, 2);
  const char* native_from = push_native_path(L, 1);
  const char* native_to = push_native_path(L, 2);
  const CopyFailure failure = copy_file(native_from, native_to);
  if (failure == CopyFailure::none) {
    lua_pushboolean(L, 1);
    return 1;
  }
  const bool reading = failure == CopyFailure::reading;
  push_open_failure(L, reading ? from : to);
  lua_pushstring(L, reading ? "read" : "write");
  return 4;
}

const luaL_Reg kPlatformFunctions[] = {{"copy", copy}, {nullptr, nullptr}};

// Replaces t[name] (t at the top) with its form that takes its first `paths`
// arguments with either separator.
void wrap(lua_State* L, const char* name, int paths) {
  lua_getfield(L, -1, name);
  lua_pushinteger(L, paths);
  lua_pushcclosure(L, with_native_paths, 2);
  lua_setfield(L, -2, name);
}

}  // namespace

void install(lua_State* L) {
  create_listing_metatable(L);

  lua_getglobal(L, "io");
  lua_getfield(L, -1, "open");
  lua_getfenv(L, -1);
  lua_pushcclosure(L, io_open, 1);
  lua_setfield(L, -3, "open");
  lua_pop(L, 2);

  lua_getglobal(L, "os");
  wrap(L, "remove", 1);
  wrap(L, "rename", 2);
  lua_pop(L, 1);

  lua_getglobal(L, "lfs");
  wrap(L, "attributes", 1);
  wrap(L, "mkdir", 1);
  lua_pushcfunction(L, lfs_dir);
  lua_setfield(L, -2, "dir");
  lua_pop(L, 1);

  luaL_register(L, "platform", kPlatformFunctions);
  lua_pop(L, 1);
}

}  // namespace tarvolin::platform
