// iup.label and iup.button: a title, and for the button its `action`.
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

GtkWidget* create_label(Element*) {
  GtkWidget* label = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  return label;
}

bool set_label(Element* e, const char* key, const char* value, size_t) {
  if (std::strcmp(key, "title") != 0) return false;
  gtk_label_set_text(GTK_LABEL(e->widget), displayable(value).c_str());
  return true;
}

void on_clicked(GtkButton*, gpointer e) { call_callback(static_cast<Element*>(e), "action", 0); }

GtkWidget* create_button(Element* e) {
  GtkWidget* button = gtk_button_new_with_label("");
  g_signal_connect(button, "clicked", G_CALLBACK(on_clicked), e);
  return button;
}

bool set_button(Element* e, const char* key, const char* value, size_t) {
  if (std::strcmp(key, "title") != 0) return false;
  gtk_button_set_label(GTK_BUTTON(e->widget), displayable(value).c_str());
  return true;
}

}  // namespace

extern const ElementClass label_class = {"label", create_label, set_label, nullptr, nullptr, nullptr};
extern const ElementClass button_class = {"button", create_button, set_button, nullptr, nullptr, nullptr};

}  // namespace tarvolin::toolkit
