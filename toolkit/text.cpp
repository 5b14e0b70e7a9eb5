// iup.text and iup.multiline: a single-line entry, or (`multiline` "YES", or
// iup.multiline) a text view inside a scrolled window.
//
// `value` reads back the very bytes assigned until the user edits the text. A
// text may be re-set with its whole text plus a little, over and over: when a
// new value extends the one shown, only the new tail goes into the buffer, and
// the caret moves once GTK gets its turn instead of at every assignment.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

struct TextState {
  // Multi-line: the value the buffer shows, none when the program has set none or nil.
  std::optional<std::string> shown;
  bool edited = false;     // the user changed the text since the program last set it
  bool reported = false;   // single-line: a key binding has reported the edit already
  guint caret_source = 0;  // multi-line: the pending caret move once GTK is idle
  guint caret_tick = 0;    // multi-line: the pending caret move in the next frame
  int caret_line = 1;
  int caret_column = 1;
};

constexpr const char* kStateKey = "tarvolin-text";

TextState& state_of(gpointer widget) {
  return *static_cast<TextState*>(g_object_get_data(G_OBJECT(widget), kStateKey));
}

void free_state(gpointer data) {
  auto* s = static_cast<TextState*>(data);
  if (s->caret_source != 0) g_source_remove(s->caret_source);
  delete s;
}

void attach_state(GtkWidget* widget) { g_object_set_data_full(G_OBJECT(widget), kStateKey, new TextState, free_state); }

bool is_entry(const Element* e) { return GTK_IS_ENTRY(e->widget); }

GtkTextView* view_of(gpointer scroller) { return GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scroller))); }

GtkTextBuffer* buffer_of(gpointer scroller) { return gtk_text_view_get_buffer(view_of(scroller)); }

// Whether bytes appended to text can not join its last character, so that the
// shown copies of the two parts add up to the shown copy of the whole.
bool ends_whole(const char* text, size_t length) {
  size_t i = length;
  int continuation = 0;
  while (i > 0 && continuation < 4 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return true;
  auto lead = static_cast<unsigned char>(text[i - 1]);
  int needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return continuation + 1 >= needed;
}

void on_user_change(gpointer, gpointer widget) { state_of(widget).edited = true; }

// ---- the caret of a multi-line text

void move_caret(GtkWidget* scroller) {
  TextState& s = state_of(scroller);
  GtkTextBuffer* buffer = buffer_of(scroller);
  int line = std::min(s.caret_line, gtk_text_buffer_get_line_count(buffer));
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(buffer, &at, line - 1);
  GtkTextIter end = at;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  gtk_text_iter_set_line_offset(&at, std::min(s.caret_column - 1, gtk_text_iter_get_line_offset(&end)));
  gtk_text_buffer_place_cursor(buffer, &at);
  gtk_text_view_scroll_mark_onscreen(view_of(scroller), gtk_text_buffer_get_insert(buffer));
}

gboolean move_caret_when_idle(gpointer scroller) {
  state_of(scroller).caret_source = 0;
  move_caret(GTK_WIDGET(scroller));
  return G_SOURCE_REMOVE;
}

gboolean move_caret_in_frame(GtkWidget* view, GdkFrameClock*, gpointer) {
  GtkWidget* scroller = gtk_widget_get_parent(view);
  state_of(scroller).caret_tick = 0;
  move_caret(scroller);
  return G_SOURCE_REMOVE;
}

// The caret moves once per frame, not at every assignment: in the next frame,
// so that a callback that lets the window draw while it works shows the newest
// line; and again once GTK has laid out all the new lines, because a view
// scrolled to before that lands where the estimated line heights put the caret,
// short of it.
void set_caret(GtkWidget* scroller, int line, int column) {
  TextState& s = state_of(scroller);
  s.caret_line = std::max(line, 1);
  s.caret_column = std::max(column, 1);
  if (s.caret_source == 0) {
    s.caret_source = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, move_caret_when_idle, scroller, nullptr);
  }
  if (s.caret_tick == 0) {
    s.caret_tick = gtk_widget_add_tick_callback(GTK_WIDGET(view_of(scroller)), move_caret_in_frame, nullptr, nullptr);
  }
}

// "L" or "L,C", both counted from 1; a line alone stands for its first column.
void set_caret_text(Element* e, const char* text, size_t) {
  if (text == nullptr) return;
  char* end = nullptr;
  long line = std::strtol(text, &end, 10);
  long column = *end == ',' ? std::strtol(end + 1, nullptr, 10) : 1;
  set_caret(e->widget, static_cast<int>(std::clamp(line, 1L, long(G_MAXINT))),
            static_cast<int>(std::clamp(column, 1L, long(G_MAXINT))));
}

// ---- value

void show_in_buffer(GtkWidget* scroller, const char* bytes, size_t length, bool append) {
  GtkTextBuffer* buffer = buffer_of(scroller);
  std::string shown = displayable(bytes != nullptr ? bytes : "", length);
  g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(on_user_change), scroller);
  if (append) {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_insert(buffer, &end, shown.data(), static_cast<gint>(shown.size()));
  } else {
    gtk_text_buffer_set_text(buffer, shown.data(), static_cast<gint>(shown.size()));
  }
  g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(on_user_change), scroller);
}

// Whether value is the text shown with more after it, added where it cannot
// join the shown text's last character.
bool extends_shown(const TextState& s, const char* value, size_t length) {
  if (!s.shown || value == nullptr || s.edited) return false;
  const std::string& before = *s.shown;
  return length >= before.size() && std::memcmp(value, before.data(), before.size()) == 0 &&
         ends_whole(before.data(), before.size());
}

void set_multiline_value(Element* e, const char* value, size_t length) {
  TextState& s = state_of(e->widget);
  if (extends_shown(s, value, length)) {
    size_t before = s.shown->size();
    show_in_buffer(e->widget, value + before, length - before, true);
    s.shown->append(value + before, length - before);
  } else {
    show_in_buffer(e->widget, value, length, false);
    if (value != nullptr) {
      s.shown.emplace(value, length);
    } else {
      s.shown.reset();
    }
  }
  s.edited = false;
  // A new text puts the caret at its start, as a full replacement does.
  set_caret(e->widget, 1, 1);
}

void set_entry_value(Element* e, const char* value, size_t) {
  g_signal_handlers_block_matched(e->widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, e);
  gtk_entry_set_text(GTK_ENTRY(e->widget), displayable(value).c_str());
  g_signal_handlers_unblock_matched(e->widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, e);
  state_of(e->widget).edited = false;
}

// ---- edits of a single-line text, reported before they take effect

void report_edit(GtkEditable* editable, Element* e) {
  if (gtk_editable_get_editable(editable)) call_callback(e, "action", 0);
}

void on_insert(GtkEditable* editable, gchar*, gint, gint*, gpointer e) {
  report_edit(editable, static_cast<Element*>(e));
}

void on_delete(GtkEditable* editable, gint, gint, gpointer e) {
  if (!state_of(editable).reported) report_edit(editable, static_cast<Element*>(e));
}

// Backspace and Delete are edits even where they find nothing to remove; what
// they do remove must not be reported a second time.
void before_removal_key(GtkEntry* entry, gpointer e) {
  report_edit(GTK_EDITABLE(entry), static_cast<Element*>(e));
  if (toolkit_open()) state_of(entry).reported = true;
}

void before_delete_key(GtkEntry* entry, GtkDeleteType, gint, gpointer e) { before_removal_key(entry, e); }

void after_removal_key(GtkEntry* entry, gpointer) {
  if (toolkit_open()) state_of(entry).reported = false;
}

void after_delete_key(GtkEntry* entry, GtkDeleteType, gint, gpointer e) { after_removal_key(entry, e); }

GtkWidget* create_entry(Element* e) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 5);
  attach_state(entry);
  g_signal_connect(entry, "insert-text", G_CALLBACK(on_insert), e);
  g_signal_connect(entry, "delete-text", G_CALLBACK(on_delete), e);
  g_signal_connect(entry, "backspace", G_CALLBACK(before_removal_key), e);
  g_signal_connect_after(entry, "backspace", G_CALLBACK(after_removal_key), e);
  g_signal_connect(entry, "delete-from-cursor", G_CALLBACK(before_delete_key), e);
  g_signal_connect_after(entry, "delete-from-cursor", G_CALLBACK(after_delete_key), e);
  g_signal_connect(entry, "changed", G_CALLBACK(on_user_change), entry);
  return entry;
}

GtkWidget* create_multiline(Element*) {
  GtkWidget* view = gtk_text_view_new();
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_ALWAYS, GTK_POLICY_ALWAYS);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  attach_state(scroller);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed", G_CALLBACK(on_user_change), scroller);
  return scroller;
}

GtkWidget* create_text(Element* e) {
  return is_yes(stored_attribute(e, "multiline")) ? create_multiline(e) : create_entry(e);
}

// Without scroll bars the text still scrolls (with the caret). A word-wrapped
// text has no horizontal bar and wraps at the width it is given: its longest
// paragraph must not widen the layout (a fixed-size dialog would grow with it).
// Bars are always shown: a bar that came up with a long line would take its
// room from the text after the view had scrolled, and hide the line it scrolled to.
void set_scrolling(Element* e, const char* scrollbar, const char* wordwrap) {
  bool bars = scrollbar == nullptr || is_yes(scrollbar);
  bool wrap = is_yes(wordwrap);
  GtkPolicyType vertical = bars ? GTK_POLICY_ALWAYS : GTK_POLICY_EXTERNAL;
  GtkPolicyType horizontal = wrap || !bars ? GTK_POLICY_EXTERNAL : GTK_POLICY_ALWAYS;
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(e->widget), horizontal, vertical);
  gtk_text_view_set_wrap_mode(view_of(e->widget), wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
}

void set_scrollbar(Element* e, const char* value, size_t) { set_scrolling(e, value, stored_attribute(e, "wordwrap")); }

void set_wordwrap(Element* e, const char* value, size_t) { set_scrolling(e, stored_attribute(e, "scrollbar"), value); }

void set_view_readonly(Element* e, const char* value, size_t) {
  gtk_text_view_set_editable(view_of(e->widget), !is_yes(value));
}

void set_view_bgcolor(Element* e, const char* value, size_t) {
  set_background(GTK_WIDGET(view_of(e->widget)), "textview text", value);
}

void set_border(Element* e, const char* value, size_t) {
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(e->widget),
                                      value == nullptr || is_yes(value) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
}

void set_entry_readonly(Element* e, const char* value, size_t) {
  gtk_editable_set_editable(GTK_EDITABLE(e->widget), !is_yes(value));
}

void set_entry_bgcolor(Element* e, const char* value, size_t) { set_background(e->widget, "entry", value); }

// `multiline` chose the widget when it was made; assigning it later changes nothing.
void keep_kind(Element*, const char*, size_t) {}

const Setter kMultilineSetters[] = {
    {"value", set_multiline_value},
    {"caret", set_caret_text},
    {"readonly", set_view_readonly},
    {"bgcolor", set_view_bgcolor},
    {"scrollbar", set_scrollbar},
    {"wordwrap", set_wordwrap},
    {"border", set_border},
    {"multiline", keep_kind},
    {nullptr, nullptr},
};

const Setter kEntrySetters[] = {
    {"value", set_entry_value},
    {"readonly", set_entry_readonly},
    {"bgcolor", set_entry_bgcolor},
    {"multiline", keep_kind},
    {nullptr, nullptr},
};

bool set(Element* e, const char* key, const char* value, size_t length) {
  return apply_setter(is_entry(e) ? kEntrySetters : kMultilineSetters, e, key, value, length);
}

// Once the user has edited the text, the widget holds the value; a text never
// given one reads as empty.
bool get(Element* e, const char* key, lua_State* L) {
  if (std::strcmp(key, "value") != 0) return false;
  if (!state_of(e->widget).edited) {
    if (stored_attribute(e, key) != nullptr) return false;
    lua_pushliteral(L, "");
    return true;
  }
  if (is_entry(e)) {
    lua_pushstring(L, gtk_entry_get_text(GTK_ENTRY(e->widget)));
    return true;
  }
  GtkTextBuffer* buffer = buffer_of(e->widget);
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  lua_pushstring(L, text);
  g_free(text);
  return true;
}

}  // namespace

extern const ElementClass text_class = {"text", create_text, set, get, nullptr, nullptr};
extern const ElementClass multiline_class = {"multiline", create_multiline, set, get, nullptr, nullptr};

}  // namespace tarvolin::toolkit
