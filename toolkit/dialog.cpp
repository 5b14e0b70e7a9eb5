// iup.dialog: a top-level window. The close box only hides a dialog; a popup
// shows it modally.
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {

const int kCenter = 0xFFFF;

namespace {

void on_hide(GtkWidget*, gpointer) { dialog_hidden(); }

// A dialog's `size` is the size of its window. A dialog that may not be
// resized gets exactly that size; one that may is opened at it.
void apply_dialog_size(Element* e) {
  GtkWindow* window = GTK_WINDOW(e->widget);
  int width = -1;
  int height = -1;
  size_to_pixels(e, stored_attribute(e, "size"), &width, &height);
  const char* resize = stored_attribute(e, "resize");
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

bool set(Element* e, const char* key, const char* value) {
  GtkWindow* window = GTK_WINDOW(e->widget);
  if (std::strcmp(key, "title") == 0) {
    gtk_window_set_title(window, displayable(value).c_str());
  } else if (std::strcmp(key, "size") == 0 || std::strcmp(key, "resize") == 0) {
    apply_dialog_size(e);
  } else if (std::strcmp(key, "topmost") == 0) {
    gtk_window_set_keep_above(window, is_yes(value));
  } else {
    return false;
  }
  return true;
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
