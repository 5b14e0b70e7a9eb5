// The dialog that shows an error raised in a callback: the message and its
// traceback, to copy, to continue past, or to end the process on.
#include <unistd.h>

#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

// Returns the scroller, not the text view. A text view scrolls natively, so it becomes the
// scroller's direct child with no viewport between, and show_error can fetch it with
// gtk_bin_get_child.
GtkWidget* message_view(const char* message, size_t length) {
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), displayable(message, length).c_str(), -1);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_set_vexpand(scroller, TRUE);
  return scroller;
}

// Copies the whole text as shown, whatever is selected; bytes that displayable replaced are copied
// as their replacements. The clipboard takes its own copy, so the text is freed at once.
void copy_message(GtkButton*, gpointer view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text, -1);
  g_free(text);
}

// Hiding is enough: run_modal quits its loop on the window's "hide" signal, and show_error then
// destroys the window.
void continue_run(GtkButton*, gpointer window) { gtk_widget_hide(GTK_WIDGET(window)); }

// Leaves at once: the state may be anything after the error, so nothing is torn down.
void exit_process(GtkButton*, gpointer) { _exit(1); }

// Packs from the right edge inwards: adding Exit, Continue, Copy shows them from left to right as
// Copy, Continue, Exit.
GtkWidget* add_button(GtkWidget* row, const char* title, GCallback action, gpointer data) {
  GtkWidget* button = gtk_button_new_with_label(title);
  g_signal_connect(button, "clicked", action, data);
  gtk_box_pack_end(GTK_BOX(row), button, FALSE, FALSE, 0);
  return button;
}

}  // namespace

void show_error(const char* message, size_t length) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Error");
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_default_size(GTK_WINDOW(window), 560, 320);
  // The close box thus acts like Continue. GTK's default would destroy the window while show_error
  // still uses it.
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);

  GtkWidget* text = message_view(message, length);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  add_button(row, "Exit", G_CALLBACK(exit_process), nullptr);
  GtkWidget* proceed = add_button(row, "Continue", G_CALLBACK(continue_run), window);
  add_button(row, "Copy", G_CALLBACK(copy_message), gtk_bin_get_child(GTK_BIN(text)));

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(column), 8);
  gtk_box_pack_start(GTK_BOX(column), text, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);
  // Shows the contents only; run_modal presents the window itself, after connecting to its "hide"
  // signal.
  gtk_widget_show_all(column);
  // The focus starts on Continue, so a key press such as Space does not end the process.
  gtk_widget_grab_focus(proceed);

  run_modal(GTK_WINDOW(window));
  gtk_widget_destroy(window);
}

}  // namespace tarvolin::toolkit
