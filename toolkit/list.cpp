// iup.list: a plain list box with single selection.
//
// Rows are the attributes "1", "2", ...; the widget is a tree view inside a
// scrolled window. Each row keeps the program's text as it was assigned, bytes
// in any encoding, next to the UTF-8 form that GTK draws. The action callback reports each change of
// selection as a pair: state 0 for the row last reported, state 1 for the new
// one. The row last reported is remembered here rather than asked of GTK,
// because GTK's selection can go empty (a row removed, a Ctrl+click) without
// that being a selection the program should hear about.
//
// Only the user selects. GTK selects on its own in two cases, both undone here:
// when the row under the keyboard cursor is removed it selects a neighbour, and
// when a view without a cursor takes the focus (the first control of a window
// that opens) it selects the first row. The view therefore always holds a
// cursor once it has rows, placed without selecting.
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

struct Rows {
  int reported = 0;  // the row number last reported with state 1, 0 for none
};

constexpr const char* kRowsKey = "tarvolin-list-rows";

// The columns of the view's model.
enum { kShown, kText };

Rows* rows_of(const Element* e) {
  return static_cast<Rows*>(g_object_get_data(G_OBJECT(e->widget), kRowsKey));
}

GtkTreeView* view_of(const Element* e) { return GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(e->widget))); }

GtkListStore* store_of(const Element* e) { return GTK_LIST_STORE(gtk_tree_view_get_model(view_of(e))); }

int row_count(const Element* e) {
  return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_of(e)), nullptr);
}

// The row number an attribute name stands for ("1" -> 1), or 0 when it is none.
int row_number(const char* key) {
  if (*key < '1' || *key > '9') return 0;
  long n = 0;
  for (const char* p = key; *p; ++p) {
    if (*p < '0' || *p > '9' || n > 100000000) return 0;
    n = n * 10 + (*p - '0');
  }
  return static_cast<int>(n);
}

bool row_iter(const Element* e, int row, GtkTreeIter* iter) {
  return gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_of(e)), iter, nullptr, row - 1);
}

// The text of row `row` (to be freed with g_free), or nullptr when there is no such row.
gchar* row_text(const Element* e, int row) {
  GtkTreeIter iter;
  if (!row_iter(e, row, &iter)) return nullptr;
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(store_of(e)), &iter, kText, &text, -1);
  return text;
}

GtkTreeSelection* selection_of(const Element* e) { return gtk_tree_view_get_selection(view_of(e)); }

// The selected row's number, or 0.
int selected_row(const Element* e) {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(selection_of(e), &model, &iter)) return 0;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  int row = gtk_tree_path_get_indices(path)[0] + 1;
  gtk_tree_path_free(path);
  return row;
}

void report(Element* e, int row, int state) {
  gchar* text = row_text(e, row);
  if (text == nullptr) return;  // an earlier callback removed the row
  lua_State* L = binding_state();
  lua_pushstring(L, text);
  g_free(text);
  lua_pushinteger(L, row);
  lua_pushinteger(L, state);
  call_callback(e, "action", 3);
}

void on_selection_changed(GtkTreeSelection*, gpointer data) {
  auto* e = static_cast<Element*>(data);
  int row = selected_row(e);
  Rows& rows = *rows_of(e);
  if (row == 0 || row == rows.reported) return;
  int previous = rows.reported;
  rows.reported = row;
  if (previous != 0) {
    report(e, previous, 0);
    if (!toolkit_open()) return;  // the callback closed the toolkit, and e with it
  }
  report(e, row, 1);
}

// Removes row `from` and every row after it; a selected row among them leaves
// nothing selected.
void remove_rows(Element* e, int from) {
  Rows& rows = *rows_of(e);
  if (rows.reported >= from) rows.reported = 0;
  int selected = selected_row(e);
  GtkTreeIter iter;
  if (!row_iter(e, from, &iter)) return;
  while (gtk_list_store_remove(store_of(e), &iter)) {
  }
  if (selected == 0 || selected >= from) gtk_tree_selection_unselect_all(selection_of(e));
}

void place_cursor(Element* e) {
  GtkTreeView* view = view_of(e);
  GtkTreePath* cursor = nullptr;
  gtk_tree_view_get_cursor(view, &cursor, nullptr);
  if (cursor != nullptr || row_count(e) == 0) {
    gtk_tree_path_free(cursor);
    return;
  }
  int selected = selected_row(e);
  GtkTreePath* first = gtk_tree_path_new_first();
  gtk_tree_view_set_cursor(view, first, nullptr, FALSE);
  gtk_tree_path_free(first);
  if (selected == 0) gtk_tree_selection_unselect_all(selection_of(e));
}

// Assigning row n: replaces its text, appends it when the list holds n - 1 rows,
// and is ignored further out. nil removes row n and every row after it.
void set_row(Element* e, int row, const char* value) {
  int count = row_count(e);
  if (value == nullptr) {
    if (row <= count) remove_rows(e, row);
    return;
  }
  GtkTreeIter iter;
  if (row <= count) {
    row_iter(e, row, &iter);
  } else if (row == count + 1) {
    gtk_list_store_append(store_of(e), &iter);
  } else {
    return;
  }
  gtk_list_store_set(store_of(e), &iter, kShown, displayable(value).c_str(), kText, value, -1);
}

GtkWidget* create(Element* e) {
  GtkListStore* store = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  // Type-ahead search would pop up an entry and move the selection: not a plain list box.
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), FALSE);
  gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, "", gtk_cell_renderer_text_new(),
                                              "text", kShown, nullptr);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
  g_signal_connect(selection, "changed", G_CALLBACK(on_selection_changed), e);

  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  g_object_set_data_full(G_OBJECT(scroller), kRowsKey, new Rows,
                         [](gpointer p) { delete static_cast<Rows*>(p); });
  return scroller;
}

// A list sized by its rows in a direction `size` leaves open; in a direction
// `size` gives, it keeps that size whatever its rows, and a long row or many
// rows scroll inside it.
void follow_size(Element* e, const char* value) {
  int width = -1;
  int height = -1;
  parse_size(value, &width, &height);
  GtkScrolledWindow* scroller = GTK_SCROLLED_WINDOW(e->widget);
  gtk_scrolled_window_set_propagate_natural_width(scroller, width < 0);
  gtk_scrolled_window_set_propagate_natural_height(scroller, height < 0);
}

bool set(Element* e, const char* key, const char* value, size_t) {
  if (std::strcmp(key, "size") == 0) {
    follow_size(e, value);
    return false;  // the size itself is the one every element has
  }
  int row = row_number(key);
  if (row == 0) return false;
  GtkTreeSelection* selection = selection_of(e);
  g_signal_handlers_block_by_func(selection, reinterpret_cast<gpointer>(on_selection_changed), e);
  set_row(e, row, value);
  place_cursor(e);
  g_signal_handlers_unblock_by_func(selection, reinterpret_cast<gpointer>(on_selection_changed), e);
  return true;
}

bool get(Element* e, const char* key, lua_State* L) {
  int row = row_number(key);
  if (row == 0) return false;
  gchar* text = row_text(e, row);
  if (text == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, text);
    g_free(text);
  }
  return true;
}

}  // namespace

extern const ElementClass list_class = {"list", create, set, get, nullptr, nullptr};

}  // namespace tarvolin::toolkit
