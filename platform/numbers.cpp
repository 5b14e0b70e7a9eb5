// The interpreter's reading of a number from a text: tonumber, the lexer's numerals
// and every text met in arithmetic. Lua hands that reading to the C library's
// strtod, which here also takes "inf", "nan", "infinity" and hexadecimal fractions
// ("0x1p3", "0x.8"); the application reads only decimal numbers and "0x"
// integers, as the runtime it was written for does. The build renames the
// interpreter's calls of strtod to this function, so no other caller meets it.
#include <cctype>
#include <cstdlib>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

const char* skip_digits(const char* p) {
  while (is_digit(*p)) ++p;
  return p;
}

// The end of the number that `text` begins with, or `text` when it begins with
// none: white space, an optional sign, then "0x" and hexadecimal digits, or
// decimal digits with an optional fraction and an optional exponent.
const char* number_end(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && is_hex_digit(p[2])) {
    p += 2;
    while (is_hex_digit(*p)) ++p;
    return p;
  }
  const char* whole = p;
  p = skip_digits(p);
  bool digits = p != whole;
  if (*p == '.') {
    const char* fraction = ++p;
    p = skip_digits(p);
    digits = digits || p != fraction;
  }
  if (!digits) return text;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (is_digit(*exponent)) p = skip_digits(exponent);
  }
  return p;
}

}  // namespace

// strtod for the texts above. Where the C library reads further than that form
// (a text that begins with no such number, or one that runs on into a form of
// its own), there is no number at all: the interpreter would refuse the longer
// text anyway, since what follows the form is neither white space nor the end.
extern "C" double tarvolin_lua_strtod(const char* text, char** end) {
  char* parsed;
  const double value = std::strtod(text, &parsed);
  if (parsed == number_end(text)) {
    *end = parsed;
    return value;
  }
  *end = const_cast<char*>(text);
  return 0;
}
