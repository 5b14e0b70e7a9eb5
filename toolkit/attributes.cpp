// The attributes every element has (`active`, `expand`, `size`, `font`), the
// character units sizes count in, and the texts GTK can draw.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

// Pixels of one average character in a font. Both fields are at least 1, which `units` relies on
// when it divides by them.
struct CharSize {
  int width;
  int height;
};

// One CSS rule per slot (font, background) of a widget, replaced when set again.
void set_widget_css(GtkWidget* widget, const char* slot, const std::string& css) {
  std::string key = std::string("tarvolin-css-") + slot;
  auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), key.c_str()));
  if (provider == nullptr) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The widget's data keeps the reference made at creation and drops it with the widget; the
    // style context holds its own.
    g_object_set_data_full(G_OBJECT(widget), key.c_str(), provider, g_object_unref);
  }
  // Loading discards what the provider held before, so an empty text removes the slot's rule and
  // the widget falls back to the theme or its parent.
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

// Point sizes outside these are taken as the nearest of them. Below one point
// nothing can be read; a line ten inches tall is taller than screens are, and
// a window laid out in a larger font grows beyond what X can map.
constexpr double kSmallestPoints = 1;
constexpr double kLargestPoints = 720;

// "Face, size": the face, a comma, a point size that may have a fraction.
PangoFontDescription* parse_font(const char* font) {
  const char* comma = font != nullptr ? std::strchr(font, ',') : nullptr;
  if (comma == nullptr) return nullptr;
  char* end = nullptr;
  double points = std::strtod(comma + 1, &end);
  // NaN has to go before the clamp, which would let it through to `lround`; an infinite size is
  // simply clamped to 720.
  if (end == comma + 1 || std::isnan(points)) return nullptr;
  points = std::clamp(points, kSmallestPoints, kLargestPoints);
  std::string face(font, comma);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, g_strstrip(face.data()));
  // Pango counts in 1024ths of a point, so "Sans, 10.5" is stored as 10752 and the fraction
  // survives.
  pango_font_description_set_size(description, static_cast<gint>(std::lround(points * PANGO_SCALE)));
  return description;
}

PangoFontDescription* default_font() {
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  PangoFontDescription* description = pango_font_description_from_string(name != nullptr ? name : "Sans 10");
  g_free(name);
  return description;
}

CharSize measure(const PangoFontDescription* description) {
  PangoContext* context = gdk_pango_context_get();
  PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
  int width = pango_font_metrics_get_approximate_char_width(metrics);
  int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  g_object_unref(context);
  return {std::max(1, PANGO_PIXELS(width)), std::max(1, PANGO_PIXELS(height))};
}

// The font that sizes of e count in: its own, else its nearest parent's; nullptr
// for the default font.
const char* font_of(const Element* e) {
  // A font text that does not parse is passed over like a missing one, so the search goes on
  // upwards. Whatever is returned is therefore known to parse.
  for (; e != nullptr; e = e->parent) {
    const char* font = stored_attribute(e, "font");
    PangoFontDescription* description = parse_font(font);
    if (description != nullptr) {
      pango_font_description_free(description);
      return font;
    }
  }
  return nullptr;
}

// Measured once per font text and then kept, since every size conversion comes through here. The
// empty key stands for the default font.
CharSize char_size(const Element* e) {
  static std::map<std::string, CharSize> known;
  const char* font = font_of(e);
  std::string key = font != nullptr ? font : "";
  auto found = known.find(key);
  if (found != known.end()) return found->second;
  // `font_of` gives only texts that parse, so the description is not null here.
  PangoFontDescription* description = font != nullptr ? parse_font(font) : default_font();
  CharSize size = measure(description);
  pango_font_description_free(description);
  known.emplace(key, size);
  return size;
}

// A null or unreadable font leaves `css` empty, which takes the element's own font rule away.
void set_font(Element* e, const char* font, size_t) {
  PangoFontDescription* description = parse_font(font);
  std::string css;
  if (description != nullptr) {
    std::string family = pango_font_description_get_family(description);
    for (char& c : family) {
      // The family goes into a quoted CSS string, which any of these characters would end or
      // alter, spoiling the whole rule.
      if (c == '"' || c == '\\' || c == '\n') c = ' ';
    }
    char size[32];
    std::snprintf(size, sizeof size, "%gpt", pango_font_description_get_size(description) / double(PANGO_SCALE));
    css = "* { font-family: \"" + family + "\"; font-size: " + size + "; }";
    pango_font_description_free(description);
  }
  set_widget_css(e->widget, "font", css);
  // Sizes count in characters, so a new font changes their pixels, also in children that inherit
  // it. The conversion reads the stored font, so the new value must be stored before this setter
  // runs.
  reapply_sizes(e);
}

// `expand` of a leaf makes it grow; a container grows where its children do,
// and "NO" stops that.
void set_expand(Element* e, const char* value, size_t) {
  bool horizontal = value != nullptr && (is_yes(value) || g_ascii_strcasecmp(value, "HORIZONTAL") == 0);
  bool vertical = value != nullptr && (is_yes(value) || g_ascii_strcasecmp(value, "VERTICAL") == 0);
  GtkWidget* w = e->widget;
  if (is_container(e)) {
    // Clearing the "set" flag lets GTK work the growth out from the children, while setting FALSE
    // also sets the flag and overrides them. "HORIZONTAL" thus follows the children in width and
    // pins the height.
    if (horizontal) gtk_widget_set_hexpand_set(w, FALSE); else gtk_widget_set_hexpand(w, FALSE);
    if (vertical) gtk_widget_set_vexpand_set(w, FALSE); else gtk_widget_set_vexpand(w, FALSE);
    return;
  }
  gtk_widget_set_hexpand(w, horizontal);
  gtk_widget_set_vexpand(w, vertical);
  gtk_widget_set_halign(w, horizontal ? GTK_ALIGN_FILL : GTK_ALIGN_START);
  gtk_widget_set_valign(w, vertical ? GTK_ALIGN_FILL : GTK_ALIGN_START);
}

void set_size(Element* e, const char* value, size_t) {
  // -1 is GTK's "no request": a part missing from the value leaves that direction at its natural
  // size.
  int width = -1;
  int height = -1;
  size_to_pixels(e, value, &width, &height);
  gtk_widget_set_size_request(e->widget, width, height);
}

void set_active(Element* e, const char* value, size_t) {
  // An attribute that is not set counts as active; any text other than "YES" disables.
  gtk_widget_set_sensitive(e->widget, value == nullptr || is_yes(value));
}

const Setter kCommonSetters[] = {
    {"active", set_active},
    {"expand", set_expand},
    {"size", set_size},
    {"font", set_font},
    {nullptr, nullptr},
};

// Reads a whole number and moves `p` past it, or gives -1 and leaves `p` alone when there is no
// digit. A fraction is skipped, not rounded: "12.7x3" gives 12 with `p` at the "x".
int read_units(const char*& p) {
  if (*p < '0' || *p > '9') return -1;
  long units = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Further digits are dropped once the value reaches a million, so it stays below ten million
    // and fits an int.
    if (units < 1000000) units = units * 10 + (*p - '0');
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) {
    }
  }
  return static_cast<int>(units);
}

// No window can be larger than this, so no element needs to be.
constexpr double kLargestPixels = 32767;

int pixels(int units, int unit_pixels, int per_unit) {
  // A negative count means the part was absent, and stays -1 for the size request.
  if (units < 0) return -1;
  // The product is taken in double and capped before rounding, so a huge count cannot overflow the
  // int.
  return static_cast<int>(std::lround(std::min(units * double(unit_pixels) / per_unit, kLargestPixels)));
}

// The inverse of `pixels`, rounded to the nearest unit: with characters 7 pixels wide, 175 pixels
// are 100 quarter characters.
int units(int pixels, int unit_pixels, int per_unit) {
  return static_cast<int>(std::lround(pixels * double(per_unit) / unit_pixels));
}

}  // namespace

bool is_yes(const char* value) { return value != nullptr && g_ascii_strcasecmp(value, "YES") == 0; }

int char_width(const Element* e) { return char_size(e).width; }

int char_height(const Element* e) { return char_size(e).height; }

void parse_size(const char* text, int* width, int* height) {
  *width = -1;
  *height = -1;
  if (text == nullptr) return;
  const char* p = text;
  *width = read_units(p);
  // "x10" sets only the height, because the first read stops at the "x" with -1; "40" sets only
  // the width.
  if (*p == 'x' || *p == 'X') {
    ++p;
    *height = read_units(p);
  }
}

// Widths count in quarters of a character and heights in eighths: with characters of 7 by 15
// pixels, "40x16" is 70 by 30 pixels.
int width_pixels(const Element* e, int units) { return pixels(units, char_width(e), 4); }

int height_pixels(const Element* e, int units) { return pixels(units, char_height(e), 8); }

void size_to_pixels(const Element* e, const char* text, int* width, int* height) {
  parse_size(text, width, height);
  *width = width_pixels(e, *width);
  *height = height_pixels(e, *height);
}

// Keys match exactly, case included. False means that no entry took the key and nothing was
// changed.
bool apply_setter(const Setter* setters, Element* e, const char* key, const char* value, size_t length) {
  for (const Setter* s = setters; s->key != nullptr; ++s) {
    if (std::strcmp(key, s->key) == 0) {
      s->set(e, value, length);
      return true;
    }
  }
  return false;
}

bool set_common(Element* e, const char* key, const char* value, size_t length) {
  return apply_setter(kCommonSetters, e, key, value, length);
}

void update_layout(Element* e) {
  GtkWidget* top = gtk_widget_get_toplevel(e->widget);
  // An element not yet placed in a window has some other widget as its topmost one, and an
  // unrealized window has no layout to bring up to date.
  if (GTK_IS_WINDOW(top) && gtk_widget_get_realized(top)) gtk_container_check_resize(GTK_CONTAINER(top));
}

// A page a zbox has just shown gets its place only at GTK's next layout: the
// layout is brought up to date first.
bool get_common(Element* e, const char* key, lua_State* L) {
  // True means one string was pushed on the Lua stack; false means nothing was, as for an element
  // not on screen, which has no real size to report.
  if (std::strcmp(key, "size") != 0 || !gtk_widget_get_mapped(e->widget)) return false;
  update_layout(e);
  GtkAllocation box;
  gtk_widget_get_allocation(e->widget, &box);
  CharSize unit = char_size(e);
  lua_pushfstring(L, "%dx%d", units(box.width, unit.width, 4), units(box.height, unit.height, 8));
  return true;
}

void reapply_sizes(Element* e) {
  if (stored_attribute(e, "size") != nullptr) apply_attribute(e, "size");
  // Children are visited even when this element has no size, since theirs may count in a font
  // inherited from further up.
  for (Element* child : e->children) reapply_sizes(child);
}

void set_background(GtkWidget* widget, const char* selector, const char* rgb) {
  unsigned red = 0;
  unsigned green = 0;
  unsigned blue = 0;
  std::string css;
  // Anything but three numbers from 0 to 255 clears the colour. "-1" is refused too: read as
  // unsigned, it wraps to a huge value.
  if (rgb != nullptr && std::sscanf(rgb, "%u %u %u", &red, &green, &blue) == 3 && red < 256 && green < 256 &&
      blue < 256) {
    char rule[160];
    // Themes may paint an image such as a gradient over the colour, so the rule switches that off
    // as well.
    std::snprintf(rule, sizeof rule, "%s { background-color: rgb(%u,%u,%u); background-image: none; }", selector,
                  red, green, blue);
    css = rule;
  }
  set_widget_css(widget, "bgcolor", css);
}

void place_naturally(GtkWidget* widget) {
  gtk_widget_set_halign(widget, GTK_ALIGN_START);
  gtk_widget_set_valign(widget, GTK_ALIGN_START);
}

std::string displayable(const char* bytes, size_t length) {
  // GTK takes only valid UTF-8. A zero byte within `length` also fails this check, and the repair
  // replaces invalid bytes with the replacement character.
  if (g_utf8_validate(bytes, static_cast<gssize>(length), nullptr)) return std::string(bytes, length);
  gchar* valid = g_utf8_make_valid(bytes, static_cast<gssize>(length));
  std::string text = valid;
  g_free(valid);
  return text;
}

std::string displayable(const char* text) { return text != nullptr ? displayable(text, std::strlen(text)) : ""; }

}  // namespace tarvolin::toolkit
