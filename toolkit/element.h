#pragma once
// The element model shared by every kind of toolkit element.
//
// On the Lua side an element is a table (with the binding's element metatable);
// on this side it is an Element that owns its GTK widget. Attribute values always
// reach a class as text (numbers already formatted with "%.14g") or as nullptr for nil.
#include <gtk/gtk.h>
#include <lua.hpp>

#include <map>
#include <string>

namespace tarvolin::toolkit {

struct Element;

// One kind of element ("button", "list", ...): how it is made and how its
// attributes reach GTK. Every class is listed once in the binding's class table.
struct ElementClass {
  const char* name;  // the constructor's name in the global table iup
  // Makes the widget; called once, before any attribute is applied.
  GtkWidget* (*create)(Element* e);
  // Applies an attribute the class knows and returns true; returns false when
  // the class does not know it, in which case the text is only stored.
  bool (*set)(Element* e, const char* key, const char* value);
  // Pushes the current value of an attribute the widget owns (a text's value, a
  // list's item, a shown element's size) and returns true; returns false to let
  // the binding push the stored text (or nil). Must not raise.
  bool (*get)(Element* e, const char* key, lua_State* L);
  // Containers only (nullptr otherwise): places a child's widget.
  void (*append)(Element* parent, Element* child);
  // Elements that run their own modal window (the folder dialog) instead of the
  // binding's dialog popup; nullptr otherwise. Returns when the window is closed.
  void (*popup)(Element* e);
};

struct Element {
  const ElementClass* cls = nullptr;
  GtkWidget* widget = nullptr;
  Element* parent = nullptr;
  int table_ref = LUA_NOREF;  // the element's Lua table, in the registry
  std::map<std::string, std::string> attributes;  // every attribute assigned, as text
};

// The text last assigned to an attribute of e, or nullptr.
const char* stored_attribute(const Element* e, const char* key);

// Calls the Lua function held in field `callback` of e's table, with e's table
// first and then the `nargs` values on top of the stack (which it pops). Does
// nothing when the field holds no function. An error raised in it is shown in
// the binding's error dialog. Returns true when the function ran to its end.
bool call_callback(Element* e, const char* callback, int nargs);

// The state the binding was opened on.
lua_State* binding_state();

// Character units of e's font, inherited from its parents (default font when
// none is set): the average character width and the character height in pixels.
int char_width(const Element* e);
int char_height(const Element* e);

// Parses a size text "WxH", "W", "xH" in character units (each number read as an
// integer, stopping at any decimal point) into pixels for e; a missing number gives -1.
void size_to_pixels(const Element* e, const char* text, int* width, int* height);

// The dialog element that holds e, or nullptr.
Element* dialog_of(Element* e);

}  // namespace tarvolin::toolkit
