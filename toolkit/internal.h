#pragma once
// What the toolkit's own files share: the element model, then the functions of
// each file that others call, in sections by the file that defines them.
// iuplua.h is the toolkit's public face; classes.h lists the element classes.
//
// On the Lua side an element is a table (with the binding's element metatable);
// on this side it is an Element that owns its GTK widget. Attribute values always
// reach a class as text (numbers already formatted with "%.14g") or as nullptr for nil.
#include <gtk/gtk.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace tarvolin::toolkit {

// ---- the element model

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
  // only stored. value is the new text as stored, with its length (the bytes
  // may hold a NUL; they are always followed by one), or nullptr and 0 for nil.
  // It is already stored when this runs: a zbox reads the element to show from
  // there. nullptr when the class has no attribute of its own.
  bool (*set)(Element* e, const char* key, const char* value, size_t length);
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

// ---- elements on the Lua side (binding.cpp)

void push_element(lua_State* L, const Element* e);
// The text last assigned to an attribute of e, or nullptr. The pointer stays
// valid until the attribute is assigned again.
const char* stored_attribute(const Element* e, const char* key);
// The element last assigned to key (a zbox's `value`), or nullptr.
Element* stored_element(const Element* e, const char* key);
// Hands the stored text of key to e's class, or to the attributes every element has.
void apply_attribute(Element* e, const char* key);
// Every element not yet destroyed, in the order they were made.
const std::vector<Element*>& all_elements();
bool is_container(const Element* e);
// The append of containers that hold one child.
void add_child(Element* parent, Element* child);
// The dialog element that holds e, or nullptr.
Element* dialog_of(Element* e);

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

// ---- attributes every element has, sizes, texts (attributes.cpp)

// An attribute a class applies by name, in a table of them ended by a null key.
struct Setter {
  const char* key;
  void (*set)(Element* e, const char* value, size_t length);
};
// Applies key with its setter in setters; false when they have none for it.
bool apply_setter(const Setter* setters, Element* e, const char* key, const char* value, size_t length);

bool set_common(Element* e, const char* key, const char* value, size_t length);
bool get_common(Element* e, const char* key, lua_State* L);
// Sizes count in the font of the element and its parents: after a font or a
// parent changes, e's stored size and its children's are applied again.
void reapply_sizes(Element* e);
// Lays out e's window at once (GTK would do it at its next turn).
void update_layout(Element* e);

// Character units of e's font, inherited from its parents (default font when
// none is set): the average character width and the character height in pixels.
int char_width(const Element* e);
int char_height(const Element* e);
// Reads a size text "WxH", "W", "xH" as two numbers of character units, each
// read as an integer (stopping at any decimal point); a missing one gives -1.
void parse_size(const char* text, int* width, int* height);
// Character units of e's font in pixels, rounded; -1 stays -1.
int width_pixels(const Element* e, int units);
int height_pixels(const Element* e, int units);
// parse_size, then both numbers in pixels for e.
void size_to_pixels(const Element* e, const char* text, int* width, int* height);

// "YES" (in any case) and the like; nullptr is false.
bool is_yes(const char* value);
// "R G B" as the background of the CSS node `selector` inside widget;
// an unreadable colour removes the background set before.
void set_background(GtkWidget* widget, const char* selector, const char* rgb);
// Leaves without `expand` keep their natural size, placed at the top left of
// the room a box gives them.
void place_naturally(GtkWidget* widget);

// GTK draws only UTF-8: bytes in another encoding are shown as replacement
// characters. The original bytes stay stored and read back unchanged.
std::string displayable(const char* bytes, size_t length);
std::string displayable(const char* text);  // nullptr gives ""

// ---- dialogs (dialog.cpp)

extern const int kCenter;
// Shows the dialog modally at x, y (or centred: kCenter) until it is hidden.
void popup_dialog(Element* e, int x, int y);
// Destroys every dialog's window.
void destroy_dialogs();

// ---- event loops (event_loop.cpp, which states the rule they keep on input)

// Shows window modally and runs a nested event loop until it is hidden (or the
// toolkit closes); meanwhile every other window takes no input.
void run_modal(GtkWindow* window);
// Runs the main loop until no dialog is visible; returns at once when none is.
void run_main_loop();
// A dialog has been hidden: the main loop ends when it was the last one shown.
void dialog_hidden();
// Ends every running event loop; each returns once control comes back to it.
void end_loops();
// Routes GDK's events through the event loops' filter.
void install_event_filter();
// Inside a long callback: lets the windows draw what has changed up to now (at
// most every few hundredths of a second), dropping the input that comes meanwhile.
void paint_now(GtkWidget* widget);
// Bracket every callback: what the user did while callbacks worked is dropped
// once they return, by the rule.
void begin_callback();
void end_callback();
// A zbox has shown another of its children.
void note_page_switch();
// Whether e may act on input now, whatever path the input takes: it is drawn
// on a shown window, on the page its zboxes show, can be used, stands in no
// window that a modal dialog blocks, and no callback is painting meanwhile.
bool takes_input(const Element* e);

// ---- the error dialog (error_dialog.cpp)

// Shows message (bytes; any encoding) modally with Copy, Continue and Exit.
void show_error(const char* message, size_t length);

}  // namespace tarvolin::toolkit
