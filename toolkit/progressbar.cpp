// iup.progressbar: a horizontal bar over a numeric range.
//
// The range and the value live here, as numbers; the GTK bar only shows the
// fraction. Moving the range clamps the value but leaves the drawing alone until
// the value is next set: a caller that sets the maximum and then the value sees
// one repaint.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "toolkit/classes.h"
#include "toolkit/internal.h"

namespace tarvolin::toolkit {
namespace {

struct Range {
  double min = 0;
  double max = 1;
  double value = 0;
};

constexpr const char* kRangeKey = "tarvolin-progressbar-range";
constexpr int kWidth = 200;
constexpr int kHeight = 30;

Range* range_of(const Element* e) {
  return static_cast<Range*>(g_object_get_data(G_OBJECT(e->widget), kRangeKey));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the decimal number at the start of text (white space before it skipped,
// anything after it ignored), in the C locale whatever the process's locale is.
// Hexadecimal, "inf", "nan" and numbers too large for a double are unreadable.
bool read_number(const char* text, double* out) {
  const char* p = text;
  while (is_space(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  if (*p == '.') ++p;
  while (is_digit(*p)) ++p;
  if (p == digits || (p == digits + 1 && *digits == '.')) return false;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (is_digit(*exponent)) {
      p = exponent;
      while (is_digit(*p)) ++p;
    }
  }
  if (*start == '+') ++start;  // from_chars takes a '-' but no '+'
  double number = 0;
  auto [end, error] = std::from_chars(start, p, number);
  if (error != std::errc() || end != p || !std::isfinite(number)) return false;
  *out = number;
  return true;
}

double clamped(const Range& r, double v) {
  if (v > r.max) return r.max;
  if (v < r.min) return r.min;
  return v;
}

void draw(Element* e, const Range& r) {
  double span = r.max - r.min;
  double fraction = span == 0 ? 0 : (r.value - r.min) / span;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(e->widget), std::clamp(fraction, 0.0, 1.0));
}

// The bar's trough fills the natural height instead of the theme's thin line.
GtkCssProvider* bar_style() {
  static GtkCssProvider* provider = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "progressbar trough { min-height: 28px; }"
                                    "progressbar progress { min-height: 26px; }",
                                    -1, nullptr);
    return css;
  }();
  return provider;
}

GtkWidget* create(Element*) {
  GtkWidget* bar = gtk_progress_bar_new();
  g_object_set_data_full(G_OBJECT(bar), kRangeKey, new Range,
                         [](gpointer p) { delete static_cast<Range*>(p); });
  gtk_widget_set_size_request(bar, kWidth, kHeight);
  gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(bar_style()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  return bar;
}

bool set(Element* e, const char* key, const char* value, size_t) {
  Range& r = *range_of(e);
  double number = 0;
  if (std::strcmp(key, "value") == 0) {
    if (value == nullptr || read_number(value, &number)) {
      r.value = clamped(r, number);
      draw(e, r);
      // A bar shows how far a long callback has come: it is drawn as it moves.
      paint_now(e->widget);
    }
    return true;
  }
  double* bound = std::strcmp(key, "min") == 0 ? &r.min : std::strcmp(key, "max") == 0 ? &r.max : nullptr;
  if (bound == nullptr) return false;
  if (value != nullptr && read_number(value, &number)) {
    *bound = number;
    r.value = clamped(r, r.value);
  }
  return true;
}

bool get(Element* e, const char* key, lua_State* L) {
  const Range& r = *range_of(e);
  double number = 0;
  if (std::strcmp(key, "value") == 0) {
    number = r.value;
  } else if (std::strcmp(key, "min") == 0) {
    number = r.min;
  } else if (std::strcmp(key, "max") == 0) {
    number = r.max;
  } else {
    return false;
  }
  // Fixed point with 18 decimals: the largest double needs 309 digits before the point.
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 18);
  lua_pushlstring(L, text, error == std::errc() ? end - text : 0);
  return true;
}

}  // namespace

extern const ElementClass progressbar_class = {"progressbar", create, set, get, nullptr, nullptr};

}  // namespace tarvolin::toolkit
