/*
 * Walks the UTF-8 text one code point at a time, counting digits and allowing a single letter
 * after them.
 */
#include "project/RouteNumberInput.h"

#include <unicode/utf8.h>

namespace kx {

namespace {

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool IsLetter(char32_t c) {
  return (c >= U'A' && c <= U'z') || (c >= U'А' && c <= U'я');
}

} // namespace

bool RouteNumberTextAllowed(std::string_view cellUtf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(cellUtf8.data());
  const auto size = static_cast<int32_t>(cellUtf8.size());
  int digits = 0;
  bool letter = false;
  for (int32_t i = 0; i < size;) {
    UChar32 c;
    // Reads one code point and advances i; ill-formed UTF-8 gives a negative c.
    U8_NEXT(s, i, size, c);
    if (c < 0 || letter)
      return false; // broken text, or anything after the letter
    const auto ch = static_cast<char32_t>(c);
    if (IsDigit(ch)) {
      if (++digits > 3)
        return false;
    } else if (IsLetter(ch) && digits > 0) {
      letter = true;
    } else {
      return false;
    }
  }
  // Empty text has no digit, so it fails.
  return digits > 0;
}

} // namespace kx
