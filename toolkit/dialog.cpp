// iup.dialog: a top-level window, and the event loops that run while dialogs
// are shown. The close box only hides a dialog; the main loop ends when the
// last visible dialog is hidden, a popup's nested loop when its dialog is.
#include <algorithm>
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/core.h"

namespace tarvolin::toolkit {

const int kCenter = 0xFFFF;

namespace {

std::vector<GMainLoop*> main_loops;   // iup.MainLoop calls, the innermost last
std::vector<GMainLoop*> modal_loops;  // popups and the error dialog

bool any_dialog_visible() {
  for (const Element* e : all_elements()) {
    if (e->cls == &dialog_class && gtk_widget_get_visible(e->widget)) return true;
  }
  return false;
}

void run_loop(std::vector<GMainLoop*>& loops) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  loops.push_back(loop);
  g_main_loop_run(loop);
  loops.erase(std::find(loops.begin(), loops.end(), loop));
  g_main_loop_unref(loop);
}

void on_hide(GtkWidget*, gpointer) {
  if (toolkit_open() && !main_loops.empty() && !any_dialog_visible()) g_main_loop_quit(main_loops.back());
}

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

void run_main_loop() {
  if (toolkit_open() && any_dialog_visible()) run_loop(main_loops);
}

void run_modal(GtkWindow* window) {
  g_object_ref(window);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  gulong ends = g_signal_connect_swapped(window, "hide", G_CALLBACK(g_main_loop_quit), loop);
  gtk_window_set_modal(window, TRUE);
  gtk_window_present(window);
  modal_loops.push_back(loop);
  if (gtk_widget_get_visible(GTK_WIDGET(window))) g_main_loop_run(loop);
  modal_loops.erase(std::find(modal_loops.begin(), modal_loops.end(), loop));
  g_main_loop_unref(loop);
  // Closing the toolkit destroys the window, and its handlers with it.
  if (g_signal_handler_is_connected(window, ends)) {
    g_signal_handler_disconnect(window, ends);
    gtk_window_set_modal(window, FALSE);
  }
  g_object_unref(window);
}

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

void end_loops_and_windows() {
  for (GMainLoop* loop : main_loops) g_main_loop_quit(loop);
  for (GMainLoop* loop : modal_loops) g_main_loop_quit(loop);
  for (Element* e : all_elements()) {
    if (e->cls == &dialog_class) gtk_widget_destroy(e->widget);
  }
}

}  // namespace tarvolin::toolkit
