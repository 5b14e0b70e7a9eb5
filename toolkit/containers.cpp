// The containers: vbox and hbox (children stacked, no margin, no gap), frame
// (an etched border without a title), fill (empty room) and zbox (one child
// shown at a time).
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

GtkWidget* create_vbox(Element*) { return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0); }

GtkWidget* create_hbox(Element*) { return gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0); }

// A fill is vertical in a vbox and horizontal in an hbox. Without a size it
// takes a share of its box's free room; with one it keeps that length.
void layout_fill(Element* e, const char* size) {
  if (e->parent == nullptr || (e->parent->cls != &vbox_class && e->parent->cls != &hbox_class)) return;
  bool vertical = e->parent->cls == &vbox_class;
  int width = -1;
  int height = -1;
  parse_size(size, &width, &height);
  GtkWidget* w = e->widget;
  gtk_widget_set_hexpand(w, size == nullptr && !vertical);
  gtk_widget_set_vexpand(w, size == nullptr && vertical);
  if (size == nullptr) {
    gtk_widget_set_size_request(w, -1, -1);
  } else if (vertical) {
    gtk_widget_set_size_request(w, -1, height_pixels(e, height >= 0 ? height : width));
  } else {
    gtk_widget_set_size_request(w, width_pixels(e, width), -1);
  }
}

void append_box(Element* parent, Element* child) {
  gtk_box_pack_start(GTK_BOX(parent->widget), child->widget, FALSE, TRUE, 0);
  if (child->cls == &fill_class) layout_fill(child, stored_attribute(child, "size"));
}

GtkWidget* create_fill(Element*) { return gtk_drawing_area_new(); }

bool set_fill(Element* e, const char* key, const char* value, size_t) {
  if (std::strcmp(key, "size") != 0) return false;
  layout_fill(e, value);
  return true;
}

GtkWidget* create_frame(Element*) {
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
  return frame;
}

bool set_frame(Element* e, const char* key, const char* value, size_t) {
  if (std::strcmp(key, "bgcolor") != 0) return false;
  set_background(e->widget, "frame", value);
  return true;
}

// Every child counts for the natural size, shown or not, so that switching never
// changes the layout; the first child appended is shown until another is chosen.
GtkWidget* create_zbox(Element*) {
  GtkWidget* stack = gtk_stack_new();
  gtk_stack_set_homogeneous(GTK_STACK(stack), TRUE);
  gtk_stack_set_transition_type(GTK_STACK(stack), GTK_STACK_TRANSITION_TYPE_NONE);
  return stack;
}

bool set_zbox(Element* e, const char* key, const char*, size_t) {
  if (std::strcmp(key, "value") != 0) return false;
  Element* child = stored_element(e, key);
  GtkStack* stack = GTK_STACK(e->widget);
  if (child != nullptr && child->parent == e && gtk_stack_get_visible_child(stack) != child->widget) {
    gtk_stack_set_visible_child(stack, child->widget);
    note_page_switch();
  }
  return true;
}

bool get_zbox(Element* e, const char* key, lua_State* L) {
  if (std::strcmp(key, "value") != 0) return false;
  GtkWidget* shown = gtk_stack_get_visible_child(GTK_STACK(e->widget));
  for (const Element* child : e->children) {
    if (child->widget == shown) {
      push_element(L, child);
      return true;
    }
  }
  lua_pushnil(L);
  return true;
}

}  // namespace

extern const ElementClass vbox_class = {"vbox", create_vbox, nullptr, nullptr, append_box, nullptr};
extern const ElementClass hbox_class = {"hbox", create_hbox, nullptr, nullptr, append_box, nullptr};
extern const ElementClass fill_class = {"fill", create_fill, set_fill, nullptr, nullptr, nullptr};
extern const ElementClass frame_class = {"frame", create_frame, set_frame, nullptr, add_child, nullptr};
extern const ElementClass zbox_class = {"zbox", create_zbox, set_zbox, get_zbox, add_child, nullptr};

}  // namespace tarvolin::toolkit
