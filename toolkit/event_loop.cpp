// The event loops: iup.MainLoop's, which ends when the last visible dialog is
// hidden, and the nested loop of each modal window, which ends when that
// window is hidden. Every event GDK delivers passes the filter here.
//
// The rule they keep: input acts only on what the windows showed when the user
// made it, whatever path it takes (a pointer, the keyboard, an accessibility
// action). So a control takes input only when it is shown and usable and no
// modal dialog blocks its window; while a callback lets the windows draw
// (paint_now) every click, key and close box is dropped; when callbacks have
// worked for a time the user notices, or drew, the input queued meanwhile is
// dropped once they return; and when they showed another page of a zbox, the
// rest of the click that started them (the second press of a double-click) is
// dropped too. A loop run inside a callback (a modal dialog's) counts afresh:
// what the user does in it is meant.
#include <algorithm>
#include <cmath>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

std::vector<GMainLoop*> main_loops;   // iup.MainLoop calls, the innermost last
std::vector<GMainLoop*> modal_loops;  // popups and the error dialog

bool any_dialog_visible() {
  for (const Element* e : all_elements()) {
    if (e->cls == &dialog_class && gtk_widget_get_visible(e->widget)) return true;
  }
  return false;
}

// What the callbacks running since the innermost event loop began have done.
struct Work {
  int depth = 0;          // callbacks running
  gint64 since = 0;       // when the outermost began, or a loop run inside it ended (µs)
  bool painted = false;   // paint_now drew
  bool switched = false;  // a zbox showed another child
};

Work work;

// Work that lasts this long is noticed: what the user did meanwhile was done
// before the window could answer, and is dropped. A short callback, such as the
// one each key typed into a text runs, loses nothing typed behind it.
constexpr gint64 kNoticeable = 100000;

// The loop may run inside callbacks (a modal dialog's caller): what the user
// does in it is meant, so their time counts afresh from its end.
void run_nested(GMainLoop* loop) {
  Work outer = work;
  work = Work{};
  g_main_loop_run(loop);
  outer.since = g_get_monotonic_time();
  work = outer;
}

void run_loop(std::vector<GMainLoop*>& loops) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  loops.push_back(loop);
  run_nested(loop);
  loops.erase(std::find(loops.begin(), loops.end(), loop));
  g_main_loop_unref(loop);
}

// True while paint_now lets the windows draw inside a running callback.
bool painting = false;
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

// A pointer button press: when (X server time, in milliseconds) and where on the screen.
struct Press {
  guint32 time = 0;
  double x = 0;
  double y = 0;
};

// The last press handed to GTK.
Press last_press;
// While true, presses that make a double or triple click with `repeated` (the
// press of a click whose callbacks showed another page) are dropped.
bool dropping_repeats = false;
Press repeated;
// Buttons whose press was dropped: their release, and GDK's double-click event,
// go too, whenever they come.
guint dropped_buttons = 0;

guint button_bit(const GdkEvent* event) { return event->button.button < 32 ? 1u << event->button.button : 0; }

void forget(const GdkEvent* event) {
  if (event->type == GDK_BUTTON_PRESS) dropped_buttons |= button_bit(event);
  if (event->type == GDK_BUTTON_RELEASE) dropped_buttons &= ~button_bit(event);
}

// Whether a press repeats the click that showed another page, as the second
// press of a double-click does: soon after it and at the same spot, by GTK's
// own measure of a double-click. The first press that does not ends the dropping.
bool repeats_click(const GdkEvent* event) {
  if (!dropping_repeats) return false;
  int time_limit = 0;
  int distance = 0;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time_limit, "gtk-double-click-distance",
               &distance, nullptr);
  const GdkEventButton& b = event->button;
  dropping_repeats = static_cast<gint32>(b.time - repeated.time) <= time_limit &&
                     std::fabs(b.x_root - repeated.x) <= distance && std::fabs(b.y_root - repeated.y) <= distance;
  if (dropping_repeats) repeated.time = b.time;
  return dropping_repeats;
}

bool held_back(const GdkEvent* event) {
  if (painting && is_input(event)) return true;
  switch (event->type) {
    case GDK_BUTTON_PRESS:
      return repeats_click(event);
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
      return (dropped_buttons & button_bit(event)) != 0;
    default:
      return false;
  }
}

// Every event from GDK passes here, so that input the user made for what the
// window showed before never reaches a control of what it shows now.
void dispatch(GdkEvent* event, gpointer) {
  if (held_back(event)) {
    forget(event);
    return;
  }
  if (event->type == GDK_BUTTON_PRESS) last_press = {event->button.time, event->button.x_root, event->button.y_root};
  gtk_main_do_event(event);
}

// The round trip brings every event the user made up to now into the queue.
void drop_queued_input() {
  GdkDisplay* display = gdk_display_get_default();
  gdk_display_sync(display);
  while (GdkEvent* event = gdk_display_get_event(display)) {
    if (is_input(event)) {
      forget(event);
    } else {
      gtk_main_do_event(event);
    }
    gdk_event_free(event);
  }
}

bool started_by_pointer() {
  GdkEvent* event = gtk_get_current_event();
  if (event == nullptr) return false;  // an accessibility action, say
  bool pointer = event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
  gdk_event_free(event);
  return pointer;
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

}  // namespace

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
  if (gtk_widget_get_visible(GTK_WIDGET(window))) run_nested(loop);
  modal_loops.erase(std::find(modal_loops.begin(), modal_loops.end(), loop));
  g_main_loop_unref(loop);
  // Closing the toolkit destroys the window, and its handlers with it.
  if (g_signal_handler_is_connected(window, ends)) {
    g_signal_handler_disconnect(window, ends);
    gtk_window_set_modal(window, FALSE);
  }
  g_object_unref(window);
}

void dialog_hidden() {
  if (toolkit_open() && !main_loops.empty() && !any_dialog_visible()) g_main_loop_quit(main_loops.back());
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
  work.painted = true;
}

void begin_callback() {
  if (work.depth++ == 0) work.since = g_get_monotonic_time();
}

void end_callback() {
  if (--work.depth > 0) return;
  if (work.switched && started_by_pointer()) {
    dropping_repeats = true;
    repeated = last_press;
  }
  if (work.painted || g_get_monotonic_time() - work.since >= kNoticeable) drop_queued_input();
  work = Work{};
}

void note_page_switch() {
  if (work.depth > 0) work.switched = true;
}

bool takes_input(const Element* e) {
  GtkWidget* widget = e->widget;
  if (painting || !gtk_widget_get_mapped(widget) || !gtk_widget_is_sensitive(widget)) return false;
  // A modal dialog grabs the input for its own window.
  GtkWidget* grab = gtk_grab_get_current();
  return grab == nullptr || gtk_widget_get_toplevel(grab) == gtk_widget_get_toplevel(widget);
}

void end_loops() {
  for (GMainLoop* loop : main_loops) g_main_loop_quit(loop);
  for (GMainLoop* loop : modal_loops) g_main_loop_quit(loop);
}

}  // namespace tarvolin::toolkit
