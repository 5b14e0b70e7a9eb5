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

// True while paint_now lets the windows draw inside a running callback.
bool painting = false;
// True once paint_now has drawn inside the running callback.
bool painted = false;
// When paint_now last drew, in microseconds of the monotonic clock.
gint64 last_painted = 0;
// Drawing more often than this shows nothing more and only slows the callback.
constexpr gint64 kPaintInterval = 40000;
// How long paint_now waits for a frame that does not come (nothing to draw).
constexpr guint kPaintWaitMs = 100;

bool is_input(const GdkEvent* event) {
  switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_DELETE:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      return true;
    default:
      return false;
  }
}

// Every event from GDK passes here: while paint_now draws inside a callback,
// what the user does is dropped, so nothing acts before the callback has ended.
void dispatch(GdkEvent* event, gpointer) {
  if (painting && is_input(event)) return;
  gtk_main_do_event(event);
}

// What paint_now waits for: a frame drawn, or the time to give up.
struct FrameWait {
  bool drawn = false;
  bool timed_out = false;
};

gboolean on_wait_over(gpointer wait) {
  static_cast<FrameWait*>(wait)->timed_out = true;
  return G_SOURCE_REMOVE;
}

void on_frame_drawn(GdkFrameClock*, gpointer wait) { static_cast<FrameWait*>(wait)->drawn = true; }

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

void install_event_filter() { gdk_event_handler_set(dispatch, nullptr, nullptr); }

void paint_now(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  if (painting || window == nullptr || !gtk_widget_is_drawable(widget) ||
      g_get_monotonic_time() - last_painted < kPaintInterval) {
    return;
  }
  GdkFrameClock* clock = gdk_window_get_frame_clock(window);
  FrameWait wait;
  gulong drawn = g_signal_connect(clock, "after-paint", G_CALLBACK(on_frame_drawn), &wait);
  guint timer = g_timeout_add(kPaintWaitMs, on_wait_over, &wait);
  painting = true;
  while (!wait.drawn && !wait.timed_out) g_main_context_iteration(nullptr, TRUE);
  painting = false;
  g_signal_handler_disconnect(clock, drawn);
  if (!wait.timed_out) g_source_remove(timer);
  last_painted = g_get_monotonic_time();
  painted = true;
}

void drop_input_after_painting() {
  if (!painted) return;
  painted = false;
  GdkDisplay* display = gdk_display_get_default();
  // The round trip brings every event the user made up to now into the queue.
  gdk_display_sync(display);
  while (GdkEvent* event = gdk_display_get_event(display)) {
    if (!is_input(event)) gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

void end_loops_and_windows() {
  for (GMainLoop* loop : main_loops) g_main_loop_quit(loop);
  for (GMainLoop* loop : modal_loops) g_main_loop_quit(loop);
  for (Element* e : all_elements()) {
    if (e->cls == &dialog_class) gtk_widget_destroy(e->widget);
  }
}

}  // namespace tarvolin::toolkit
