// The toolkit's Lua side: the global table iup, element tables and their fields,
// callbacks, opening and closing.
//
// An element table stays empty of attributes, so that every read and every
// assignment of one reaches the metatable; functions and other keys that are no
// attributes (`action`, `on_show`) are stored in the table itself, where the
// callback machinery finds them at the moment of each event.
#include "toolkit/iuplua.h"

#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

const ElementClass* const kClasses[] = {
    &dialog_class, &vbox_class,   &hbox_class, &frame_class,     &fill_class,
    &zbox_class,   &label_class,  &button_class, &text_class,    &multiline_class,
    &list_class,   &progressbar_class, &filedlg_class,
};

// Field names whose functions the binding calls on events.
const char* const kCallbacks[] = {"action"};

lua_State* state = nullptr;
bool open = false;
std::vector<Element*> elements;

// Registry keys: the element metatable; the table from element tables to Elements.
char metatable_key;
char elements_key;

void push_registry(lua_State* L, void* key) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

int absolute(lua_State* L, int index) { return index < 0 ? lua_gettop(L) + index + 1 : index; }

bool is_element_table(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return false;
  push_registry(L, &metatable_key);
  bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

Element* lookup(lua_State* L, int index) {
  index = absolute(L, index);
  push_registry(L, &elements_key);
  lua_pushvalue(L, index);
  lua_rawget(L, -2);
  auto* e = static_cast<Element*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return e;
}

// The element whose table is at index, or nullptr when that table belongs to an
// element the toolkit has destroyed. Raises when the value is no element table.
Element* check_element(lua_State* L, int index) {
  if (!lua_istable(L, index) || !is_element_table(L, index)) luaL_typerror(L, index, "element");
  return lookup(L, index);
}

bool is_callback(const char* key) {
  for (const char* name : kCallbacks) {
    if (std::strcmp(key, name) == 0) return true;
  }
  return false;
}

// A whole number names a numbered attribute: a list's row 1 is its attribute "1".
bool is_number_key(lua_State* L, int key) {
  return lua_type(L, key) == LUA_TNUMBER && lua_tonumber(L, key) == lua_tointeger(L, key);
}

// Whether assigning the value at `value` to the key at `key` sets an attribute;
// anything else is kept in the element's table as it is.
bool is_attribute(lua_State* L, int key, int value) {
  if (is_number_key(L, key)) return lua_type(L, value) == LUA_TSTRING || lua_type(L, value) == LUA_TNUMBER ||
                                    lua_isnil(L, value);
  if (lua_type(L, key) != LUA_TSTRING) return false;
  switch (lua_type(L, value)) {
    case LUA_TSTRING:
    case LUA_TNUMBER:
      return true;
    case LUA_TNIL:
      return !is_callback(lua_tostring(L, key));
    case LUA_TTABLE:
      return is_element_table(L, value);
    default:
      return false;
  }
}

void push_values(lua_State* L, const Element* e) { lua_rawgeti(L, LUA_REGISTRYINDEX, e->values_ref); }

// Keeps the value as e's attribute: numbers as their text, elements as they are.
void store(lua_State* L, Element* e, int key, int value) {
  key = absolute(L, key);
  value = absolute(L, value);
  push_values(L, e);
  lua_pushvalue(L, key);
  if (lua_type(L, -1) == LUA_TNUMBER) lua_tostring(L, -1);
  lua_pushvalue(L, value);
  if (lua_type(L, -1) == LUA_TNUMBER) lua_tostring(L, -1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// The text last assigned to key and its length, or nullptr and 0 when unset.
// The bytes are the Lua string's own, valid until key is assigned again.
const char* stored_text(const Element* e, const char* key, size_t* length) {
  lua_State* L = state;
  push_values(L, e);
  lua_getfield(L, -1, key);
  *length = 0;
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, length) : nullptr;
  lua_pop(L, 2);
  return text;
}

void push_attribute(lua_State* L, Element* e, const char* key) {
  if ((e->cls->get != nullptr && e->cls->get(e, key, L)) || get_common(e, key, L)) return;
  push_values(L, e);
  lua_getfield(L, -1, key);
  lua_remove(L, -2);
}

// Raises unless child (at argument `arg`) may go into a parent of class cls
// that holds `count` children already.
void check_child(lua_State* L, const ElementClass* cls, int count, Element* child, int arg) {
  if (cls->append == nullptr) luaL_argerror(L, 1, "container expected");
  if (child == nullptr) luaL_argerror(L, arg, "destroyed element");
  if (child->cls == &dialog_class) luaL_argerror(L, arg, "a dialog cannot be a child");
  if (child->parent != nullptr) luaL_argerror(L, arg, "element already has a parent");
  if (count > 0 && (cls == &dialog_class || cls == &frame_class)) {
    luaL_argerror(L, arg, lua_pushfstring(L, "a %s holds one child", cls->name));
  }
}

// Whether e is the element `outer` or lies somewhere inside it.
bool is_within(const Element* e, const Element* outer) {
  for (; e != nullptr; e = e->parent) {
    if (e == outer) return true;
  }
  return false;
}

void adopt(Element* parent, Element* child) {
  child->parent = parent;
  parent->children.push_back(child);
  parent->cls->append(parent, child);
  reapply_sizes(child);
}

Element* new_element(lua_State* L, const ElementClass* cls) {
  lua_newtable(L);
  push_registry(L, &metatable_key);
  lua_setmetatable(L, -2);
  auto* e = new Element;
  e->cls = cls;
  elements.push_back(e);
  push_registry(L, &elements_key);
  lua_pushvalue(L, -2);
  lua_pushlightuserdata(L, e);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_pushvalue(L, -1);
  e->table_ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  e->values_ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return e;
}

// Moves the constructor table's fields (at index 1) to the new element's table
// (on top): attributes are stored, to be applied once the widget exists.
void take_fields(lua_State* L, Element* e, int children) {
  int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    bool child = lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1 &&
                 lua_tonumber(L, -2) <= children && lua_tonumber(L, -2) == lua_tointeger(L, -2);
    if (!child && is_attribute(L, -2, -1)) {
      store(L, e, -2, -1);
    } else if (!child) {
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      lua_rawset(L, table);
    }
    lua_pop(L, 1);
  }
}

void apply_stored(lua_State* L, Element* e) {
  push_values(L, e);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    lua_pop(L, 1);
    apply_attribute(e, lua_tostring(L, -1));
  }
  lua_pop(L, 1);
}

// A control's array part holds its numbered attributes (a list's rows), applied in order.
void apply_items(lua_State* L, Element* e, int count) {
  for (int i = 1; i <= count; ++i) {
    lua_pushinteger(L, i);
    lua_rawgeti(L, 1, i);
    if (is_attribute(L, -2, -1)) {
      store(L, e, -2, -1);
      apply_attribute(e, lua_tostring(L, -2));
    }
    lua_pop(L, 2);
  }
}

// iup.<class>{...}: children (or a control's numbered attributes) in the array
// part, attributes by name.
int construct(lua_State* L) {
  auto* cls = static_cast<const ElementClass*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (lua_isnoneornil(L, 1)) {
    lua_settop(L, 0);
    lua_newtable(L);
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  int items = static_cast<int>(lua_objlen(L, 1));
  int children = cls->append != nullptr ? items : 0;
  // The children seen so far, as keys: one listed twice would be packed twice.
  lua_newtable(L);
  for (int i = 1; i <= children; ++i) {
    lua_rawgeti(L, 1, i);
    check_child(L, cls, i - 1, check_element(L, -1), 1);
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    if (lua_toboolean(L, -1)) luaL_argerror(L, 1, "element listed twice");
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
  Element* e = new_element(L, cls);
  take_fields(L, e, items);
  e->widget = cls->create(e);
  g_object_ref_sink(e->widget);
  if (cls != &dialog_class) gtk_widget_show_all(e->widget);
  if (!is_container(e)) place_naturally(e->widget);
  for (int i = 1; i <= children; ++i) {
    lua_rawgeti(L, 1, i);
    adopt(e, lookup(L, -1));
    lua_pop(L, 1);
  }
  apply_stored(L, e);
  if (children == 0) apply_items(L, e, items);
  return 1;
}

// ---- element metatable

int element_index(lua_State* L) {
  if (is_number_key(L, 2)) lua_tostring(L, 2);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return 1;
  Element* e = lookup(L, 1);
  if (e == nullptr) return 0;
  push_attribute(L, e, lua_tostring(L, 2));
  return 1;
}

int element_newindex(lua_State* L) {
  if (!is_attribute(L, 2, 3)) {
    lua_rawset(L, 1);
    return 0;
  }
  Element* e = lookup(L, 1);
  if (e == nullptr) return 0;
  store(L, e, 2, 3);
  apply_attribute(e, lua_tostring(L, 2));
  return 0;
}

int element_map(lua_State* L) {
  Element* e = check_element(L, 1);
  if (e != nullptr && e->cls == &dialog_class) gtk_widget_realize(e->widget);
  return 0;
}

int element_show(lua_State* L) {
  Element* e = check_element(L, 1);
  if (e == nullptr) return 0;
  if (e->cls == &dialog_class) {
    gtk_window_present(GTK_WINDOW(e->widget));
  } else {
    gtk_widget_show(e->widget);
  }
  return 0;
}

int element_hide(lua_State* L) {
  Element* e = check_element(L, 1);
  if (e != nullptr) gtk_widget_hide(e->widget);
  return 0;
}

int element_popup(lua_State* L) {
  Element* e = check_element(L, 1);
  int x = static_cast<int>(luaL_optinteger(L, 2, kCenter));
  int y = static_cast<int>(luaL_optinteger(L, 3, kCenter));
  if (e == nullptr) return 0;
  if (e->cls->popup != nullptr) {
    e->cls->popup(e);
  } else if (e->cls == &dialog_class) {
    popup_dialog(e, x, y);
  } else {
    luaL_argerror(L, 1, "dialog expected");
  }
  return 0;
}

const luaL_Reg kMethods[] = {
    {"map", element_map},
    {"show", element_show},
    {"hide", element_hide},
    {"popup", element_popup},
    {nullptr, nullptr},
};

// ---- functions of iup

void close_binding(lua_State* L) {
  if (open) {
    open = false;
    end_loops();
    destroy_dialogs();
    for (Element* e : elements) {
      g_object_unref(e->widget);
      luaL_unref(L, LUA_REGISTRYINDEX, e->table_ref);
      luaL_unref(L, LUA_REGISTRYINDEX, e->values_ref);
      delete e;
    }
    elements.clear();
    lua_pushlightuserdata(L, &elements_key);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushnil(L);
  lua_setglobal(L, "iup");
}

int iup_main_loop(lua_State*) {
  run_main_loop();
  return 0;
}

int iup_close(lua_State* L) {
  close_binding(L);
  return 0;
}

int iup_append(lua_State* L) {
  Element* parent = check_element(L, 1);
  Element* child = check_element(L, 2);
  if (parent == nullptr) return 0;
  check_child(L, parent->cls, static_cast<int>(parent->children.size()), child, 2);
  if (is_within(parent, child)) luaL_argerror(L, 2, "element would be inside itself");
  adopt(parent, child);
  return 0;
}

int iup_version(lua_State* L) {
  lua_pushliteral(L, "3.31");
  return 1;
}

int iup_get_dialog(lua_State* L) {
  Element* e = check_element(L, 1);
  Element* dialog = e != nullptr ? dialog_of(e) : nullptr;
  if (dialog == nullptr) return 0;
  push_element(L, dialog);
  return 1;
}

int iup_refresh(lua_State* L) {
  Element* e = check_element(L, 1);
  if (e == nullptr) return 0;
  gtk_widget_queue_resize(e->widget);
  update_layout(e);
  return 0;
}

const luaL_Reg kFunctions[] = {
    {"MainLoop", iup_main_loop},
    {"Close", iup_close},
    {"Append", iup_append},
    {"Version", iup_version},
    {"GetDialog", iup_get_dialog},
    {"Refresh", iup_refresh},
    {nullptr, nullptr},
};

// Message handler of callbacks: the message with a traceback of where it arose.
int traceback(lua_State* L) {
  if (!lua_isstring(L, 1)) return 1;
  lua_getglobal(L, "debug");
  if (!lua_istable(L, -1)) return 1;
  lua_getfield(L, -1, "traceback");
  if (!lua_isfunction(L, -1)) return 1;
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

void report_error(lua_State* L) {
  if (!lua_isstring(L, -1)) {
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, -1));
  }
  size_t length = 0;
  const char* message = lua_tolstring(L, -1, &length);
  show_error(message, length);
}

void make_metatable(lua_State* L) {
  lua_pushlightuserdata(L, &metatable_key);
  lua_newtable(L);
  lua_newtable(L);
  luaL_register(L, nullptr, kMethods);
  lua_pushcclosure(L, element_index, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, element_newindex);
  lua_setfield(L, -2, "__newindex");
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &elements_key);
  lua_newtable(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void make_iup_table(lua_State* L) {
  lua_newtable(L);
  luaL_register(L, nullptr, kFunctions);
  for (const ElementClass* cls : kClasses) {
    lua_pushlightuserdata(L, const_cast<ElementClass*>(cls));
    lua_pushcclosure(L, construct, 1);
    lua_setfield(L, -2, cls->name);
  }
  lua_pushinteger(L, kCenter);
  lua_setfield(L, -2, "CENTER");
  lua_pushliteral(L, "INTERNAL");
  lua_setfield(L, -2, "_IUPOPEN_CALL");
  lua_pushliteral(L, "iuplua");
  lua_setfield(L, -2, "_PACKAGE");
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "_M");
}

void set_loaded(lua_State* L, const char* name) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, name);
  lua_pop(L, 2);
}

}  // namespace

void push_element(lua_State* L, const Element* e) { lua_rawgeti(L, LUA_REGISTRYINDEX, e->table_ref); }

const char* stored_attribute(const Element* e, const char* key) {
  size_t length = 0;
  return stored_text(e, key, &length);
}

Element* stored_element(const Element* e, const char* key) {
  lua_State* L = state;
  push_values(L, e);
  lua_getfield(L, -1, key);
  Element* value = lua_istable(L, -1) ? lookup(L, -1) : nullptr;
  lua_pop(L, 2);
  return value;
}

void apply_attribute(Element* e, const char* key) {
  size_t length = 0;
  const char* text = stored_text(e, key, &length);
  if (e->cls->set == nullptr || !e->cls->set(e, key, text, length)) set_common(e, key, text, length);
}

const std::vector<Element*>& all_elements() { return elements; }

bool is_container(const Element* e) { return e->cls->append != nullptr; }

void add_child(Element* parent, Element* child) { gtk_container_add(GTK_CONTAINER(parent->widget), child->widget); }

bool toolkit_open() { return open; }

lua_State* binding_state() { return state; }

Element* dialog_of(Element* e) {
  while (e != nullptr && e->cls != &dialog_class) e = e->parent;
  return e;
}

bool call_callback(Element* e, const char* callback, int nargs) {
  lua_State* L = state;
  int base = lua_gettop(L) - nargs;
  if (!open || !takes_input(e)) {
    lua_settop(L, base);
    return false;
  }
  lua_checkstack(L, 4);
  lua_pushcfunction(L, traceback);
  push_element(L, e);
  lua_pushstring(L, callback);
  lua_rawget(L, -2);
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, base);
    return false;
  }
  // From: arguments, handler, element, function; to: handler, function, element, arguments.
  lua_insert(L, base + 1);
  lua_insert(L, base + 2);
  lua_insert(L, base + 1);
  begin_callback();
  int status = lua_pcall(L, nargs + 1, 0, base + 1);
  end_callback();
  if (status != 0) report_error(L);
  lua_settop(L, base);
  return status == 0;
}

}  // namespace tarvolin::toolkit

using namespace tarvolin::toolkit;

extern "C" int iuplua_open(lua_State* L) {
  if (lua_pushthread(L) != 1) luaL_error(L, "Must call iup.Open in main thread");
  lua_pop(L, 1);
  // Lua's number texts must keep "." as the decimal point whatever the user's locale.
  gtk_disable_setlocale();
  int argc = 0;
  char** argv = nullptr;
  if (!gtk_init_check(&argc, &argv)) luaL_error(L, "IupOpen: could not initialize");
  // A view scrolled to its caret right after many quick inserts lands there at
  // once, not at the end of an animation.
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  install_event_filter();
  state = L;
  open = true;
  make_metatable(L);
  make_iup_table(L);
  lua_pushvalue(L, -1);
  lua_setglobal(L, "iup");
  set_loaded(L, "iup");
  set_loaded(L, "iuplua");
  lua_pop(L, 1);
  return 0;
}

extern "C" int iuplua_close(lua_State* L) {
  close_binding(L);
  return 0;
}
