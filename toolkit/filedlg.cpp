// iup.filedlg: GTK's folder chooser, shown modally at each popup.
//
// OK is answered here, not by GTK: GTK would create a typed folder that does
// not exist and record every chosen folder in the desktop's list of recently
// used files. Only a folder that exists is accepted; anything else is refused
// and the chooser stays open. A new folder comes from the chooser's own button.
//
// A new chooser window is made for every popup, so that each one starts at
// `directory` whatever the last one was left showing. The chosen folder is kept
// as the file system's bytes (GTK's filename API), never as a UTF-8 display
// name, so a folder whose name is not valid UTF-8 reaches the program as it is
// on disk.
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

// `directory` with either separator, as a path of this system (to be freed with
// g_free). Taking both is the element's own contract, whatever file layer the
// program lays over Lua.
gchar* start_folder(const Element* e) {
  const char* directory = stored_attribute(e, "directory");
  return g_strdelimit(g_strdup(directory != nullptr ? directory : ""), "\\", '/');
}

// Not one of the answers GTK acts on itself.
constexpr gint kChosen = 1;

GtkWidget* make_chooser(const Element* e) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(displayable(stored_attribute(e, "title")).c_str(), nullptr,
                                                  GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_OK", kChosen, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChosen);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_create_folders(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gchar* folder = start_folder(e);
  // A start folder that does not exist opens the working folder instead.
  if (!g_file_test(folder, G_FILE_TEST_IS_DIR)) {
    g_free(folder);
    folder = g_get_current_dir();
  }
  gtk_file_chooser_set_current_folder(chooser, folder);
  g_free(folder);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  return dialog;
}

// The chooser's folder without a trailing separator, except for the root itself
// (to be freed with g_free); nullptr unless it is a folder that exists.
gchar* chosen_folder(GtkFileChooser* chooser) {
  gchar* folder = gtk_file_chooser_get_filename(chooser);
  if (folder == nullptr) return nullptr;
  if (!g_file_test(folder, G_FILE_TEST_IS_DIR)) {
    g_free(folder);
    return nullptr;
  }
  for (size_t length = std::strlen(folder); length > 1 && folder[length - 1] == '/'; --length) {
    folder[length - 1] = '\0';
  }
  return folder;
}

// What a popup ends with: the chosen folder, or nullptr after any other answer.
struct Answer {
  gchar* folder = nullptr;
};

// Every answer (OK with a folder, Cancel, the close box) hides the chooser,
// which ends the modal loop; the close box must not destroy it before then.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  if (response == kChosen) {
    g_free(answer->folder);
    answer->folder = chosen_folder(GTK_FILE_CHOOSER(dialog));
    if (answer->folder == nullptr) {
      gtk_widget_error_bell(GTK_WIDGET(dialog));
      return;
    }
  }
  gtk_widget_hide(GTK_WIDGET(dialog));
}

// Stores the answer as the element's `value`: nullptr stores nil.
void store_value(const Element* e, const char* folder) {
  lua_State* L = binding_state();
  lua_rawgeti(L, LUA_REGISTRYINDEX, e->values_ref);
  if (folder != nullptr) {
    lua_pushstring(L, folder);
  } else {
    lua_pushnil(L);
  }
  lua_setfield(L, -2, "value");
  lua_pop(L, 1);
}

void popup(Element* e) {
  GtkWidget* dialog = make_chooser(e);
  Answer answer;
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), &answer);
  g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  run_modal(GTK_WINDOW(dialog));
  gtk_widget_destroy(dialog);
  // A callback that ran meanwhile may have closed the toolkit, and e with it.
  if (toolkit_open()) store_value(e, answer.folder);
  g_free(answer.folder);
}

// The element is never placed in a box or shown: its widget only stands for it.
GtkWidget* create(Element*) { return gtk_label_new(nullptr); }

}  // namespace

extern const ElementClass filedlg_class = {"filedlg", create, nullptr, nullptr, nullptr, popup};

}  // namespace tarvolin::toolkit
