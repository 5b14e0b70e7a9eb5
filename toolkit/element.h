#pragma once
// The element model shared by every kind of toolkit element.
//
// On the Lua side an element is a table (with the binding's element metatable);
// on this side it is an Element that owns its GTK widget. Attribute values always
// reach a class as text (numbers already formatted with "%.14g") or as nullptr for nil.
#include <gtk/gtk.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace tarvolin::toolkit {

struct Element;

// One kind of element ("button", "list", ...): how it is made and how its
// attributes reach GTK. Every class is listed once in the binding's class table.
struct ElementClass {
  const char* name;  // the constructor's name in the global table iup
  // Makes the widget; called once, before any attribute is applied.
  GtkWidget* (*create)(Element* e);
  // Applies an attribute the class knows and returns true; returns false when
  // the class does not know it. The binding then applies the attributes every
  // element has (`active`, `expand`, `size`, `font`) itself; any other text is
  // only stored. The new text is already stored when this runs. nullptr when
  // the class has no attribute of its own.
  bool (*set)(Element* e, const char* key, const char* value);
  // Pushes the current value of an attribute the widget owns (a text's value, a
  // list's item, a shown element's size) and returns true; returns false to let
  // the binding push the stored text (or nil). Must not raise. nullptr when the
  // widget owns no attribute.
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
  std::vector<Element*> children;  // in the order they were appended
  int table_ref = LUA_NOREF;       // the element's Lua table, in the registry
  // A Lua table, in the registry, of every attribute assigned, as the Lua value
  // assigned (text, or the element a zbox shows). Kept on the Lua side so that a
  // long text read back is the very string that was assigned, not a copy.
  int values_ref = LUA_NOREF;
};

// The text last assigned to an attribute of e, or nullptr. The pointer stays
// valid until the attribute is assigned again.
const char* stored_attribute(const Element* e, const char* key);

// Calls the Lua function held in field `callback` of e's table, with e's table
// first and then the `nargs` values on top of the stack (which it pops). Does
// nothing when the field holds no function, or when e takes no input now (a
// control of a hidden page, say: see takes_input). An error raised in it is
// shown in the binding's error dialog. Returns true when the function ran to its end.
// e is destroyed by the time this returns when the callback closed the toolkit:
// a caller must not touch e afterwards unless toolkit_open() still holds.
bool call_callback(Element* e, const char* callback, int nargs);

// False once the toolkit has been closed (every element is destroyed then).
bool toolkit_open();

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

// GTK draws only UTF-8: bytes in another encoding are shown as replacement
// characters. The original bytes stay stored and read back unchanged.
std::string displayable(const char* bytes, size_t length);
std::string displayable(const char* text);  // nullptr gives ""

}  // namespace tarvolin::toolkit
