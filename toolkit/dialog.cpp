// iup.dialog: a top-level window. The close box only hides a dialog; a popup
// shows it modally.
#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {

const int kCenter = 0xFFFF;

namespace {

void on_hide(GtkWidget*, gpointer) { dialog_hidden(); }

// A dialog's `size` is the size of its window. A dialog that may not be
// resized gets exactly that size; one that may is opened at it.
void apply_dialog_size(Element* e, const char* size, const char* resize) {
  GtkWindow* window = GTK_WINDOW(e->widget);
  int width = -1;
  int height = -1;
  size_to_pixels(e, size, &width, &height);
  bool resizable = resize == nullptr || is_yes(resize);
  gtk_window_set_resizable(window, resizable);
  if (resizable) {
    gtk_widget_set_size_request(e->widget, -1, -1);
    gtk_window_set_default_size(window, width, height);
    if (gtk_widget_get_mapped(e->widget) && width > 0 && height > 0) gtk_window_resize(window, width, height);
  } else {
    gtk_widget_set_size_request(e->widget, width, height);
  }
}

GtkWidget* create(Element*) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  g_signal_connect(window, "hide", G_CALLBACK(on_hide), nullptr);
  return window;
}

void set_title(Element* e, const char* value, size_t) {
  gtk_window_set_title(GTK_WINDOW(e->widget), displayable(value).c_str());
}

void set_size(Element* e, const char* value, size_t) { apply_dialog_size(e, value, stored_attribute(e, "resize")); }

void set_resize(Element* e, const char* value, size_t) { apply_dialog_size(e, stored_attribute(e, "size"), value); }

void set_topmost(Element* e, const char* value, size_t) {
  gtk_window_set_keep_above(GTK_WINDOW(e->widget), is_yes(value));
}

const Setter kSetters[] = {
    {"title", set_title},
    {"size", set_size},
    {"resize", set_resize},
    {"topmost", set_topmost},
    {nullptr, nullptr},
};

bool set(Element* e, const char* key, const char* value, size_t length) {
  return apply_setter(kSetters, e, key, value, length);
}

}  // namespace

extern const ElementClass dialog_class = {"dialog", create, set, nullptr, add_child, nullptr};

void popup_dialog(Element* e, int x, int y) {
  GtkWindow* window = GTK_WINDOW(e->widget);
  if (x == kCenter || y == kCenter) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ALWAYS);
  } else {
    gtk_window_set_position(window, GTK_WIN_POS_NONE);
    gtk_window_move(window, x, y);
  }
  run_modal(window);
}

void destroy_dialogs() {
  for (Element* e : all_elements()) {
    if (e->cls == &dialog_class) gtk_widget_destroy(e->widget);
  }
}

}  // namespace tarvolin::toolkit
