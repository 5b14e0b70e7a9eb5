// Times logging through the wizard's own cp into its real log pane, beside the
// same lines set as whole-text replacements of a plain GTK text buffer.
//
// The host's start-up runs the real application text (read from the source
// tree, byte for byte, under the chunk name it always has), with iup.MainLoop
// replaced by the benchmark, so the wizard's window is up when it starts. Each
// time ends only when GTK has nothing left to do: the layout of the new lines
// and the scroll to the last one count.
#include <gtk/gtk.h>
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/libraries.h"
#include "toolkit/iuplua.h"

namespace {

int line_count = 10000;

// About 60 bytes, like the wizard's own lines.
int line(int n, char* text, size_t size) {
  return std::snprintf(text, size, "\tPatched add-on %05d: C:/Program Files (x86)/Corvane Reach", n);
}

void drain() {
  while (gtk_events_pending()) gtk_main_iteration();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double time_binding(lua_State* L) {
  auto start = std::chrono::steady_clock::now();
  for (int n = 1; n <= line_count; ++n) {
    char text[80];
    int length = line(n, text, sizeof text);
    lua_getglobal(L, "cp");
    lua_pushlstring(L, text, length);
    lua_call(L, 1, 0);
  }
  drain();
  return seconds_since(start);
}

// What a binding without the appending path does for every line: the whole
// text into the buffer, the caret to the last line, the view scrolled to it.
double time_naive() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  GtkWidget* view = gtk_text_view_new();
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_container_add(GTK_CONTAINER(window), scroller);
  gtk_window_set_default_size(GTK_WINDOW(window), 700, 140);
  gtk_widget_show_all(window);
  drain();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  std::string text;
  auto start = std::chrono::steady_clock::now();
  for (int n = 1; n <= line_count; ++n) {
    char next[80];
    text += '\n';
    text.append(next, line(n, next, sizeof next));
    gtk_text_buffer_set_text(buffer, text.data(), static_cast<int>(text.size()));
    GtkTextIter last;
    gtk_text_buffer_get_iter_at_line(buffer, &last, n);
    gtk_text_buffer_place_cursor(buffer, &last);
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view), gtk_text_buffer_get_insert(buffer));
  }
  drain();
  double elapsed = seconds_since(start);
  gtk_widget_destroy(window);
  return elapsed;
}

// Stands in for iup.MainLoop: the wizard's window is shown by now.
int run(lua_State* L) {
  drain();
  double binding = time_binding(L);
  std::printf("%d lines through cp into the log pane: %.3f s\n", line_count, binding);
  std::fflush(stdout);
  double naive = time_naive();
  std::printf("the same lines as whole-text replacements: %.3f s (%.1fx)\n", naive, naive / binding);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) line_count = std::atoi(argv[1]);
  std::ifstream file(TARVOLIN_SCRIPT, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.empty()) {
    std::fprintf(stderr, "cannot read %s\n", TARVOLIN_SCRIPT);
    return 1;
  }
  lua_State* L = tarvolin::open_libraries();
  lua_getglobal(L, "iup");
  lua_pushcfunction(L, run);
  lua_setfield(L, -2, "MainLoop");
  lua_pop(L, 1);
  if (luaL_loadbuffer(L, text.data(), text.size(), "embedded_script") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return 1;
  }
  iuplua_close(L);
  lua_close(L);
  return 0;
}
