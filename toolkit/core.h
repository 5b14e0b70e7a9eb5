#pragma once
// What the binding's own parts share beyond the element model: the Lua side of
// elements, the attributes every element has, dialogs, the event loops.
#include <string_view>

#include "toolkit/element.h"

namespace tarvolin::toolkit {

// ---- elements on the Lua side (binding.cpp)

void push_element(lua_State* L, const Element* e);
// The text last assigned to key, or an empty view with a null data() when unset.
std::string_view stored_text(const Element* e, const char* key);
// The element last assigned to key (a zbox's `value`), or nullptr.
Element* stored_element(const Element* e, const char* key);
// Hands the stored text of key to e's class, or to the attributes every element has.
void apply_attribute(Element* e, const char* key);
// Every element not yet destroyed, in the order they were made.
const std::vector<Element*>& all_elements();
bool is_container(const Element* e);
// The append of containers that hold one child.
void add_child(Element* parent, Element* child);

// ---- attributes every element has (attributes.cpp)

bool set_common(Element* e, const char* key, const char* value);
bool get_common(Element* e, const char* key, lua_State* L);
// Sizes count in the font of the element and its parents: after a font or a
// parent changes, e's stored size and its children's are applied again.
void reapply_sizes(Element* e);
// Lays out e's window at once (GTK would do it at its next turn).
void update_layout(Element* e);
// Reads a size text "WxH", "W", "xH" as two numbers of character units, each
// read as an integer (stopping at any decimal point); a missing one gives -1.
void parse_size(const char* text, int* width, int* height);
// Character units of e's font in pixels, rounded; -1 stays -1.
int width_pixels(const Element* e, int units);
int height_pixels(const Element* e, int units);
// "YES" (in any case) and the like; nullptr is false.
bool is_yes(const char* value);
// "R G B" as the background of the CSS node `selector` inside widget;
// an unreadable colour removes the background set before.
void set_background(GtkWidget* widget, const char* selector, const char* rgb);
// Leaves without `expand` keep their natural size, placed at the top left of
// the room a box gives them.
void place_naturally(GtkWidget* widget);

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
