#pragma once

// Number reading as C's scanf does it in the C locale, whatever locale the
// program runs in. Both read from a NUL-terminated text.

#include <cstdint>

namespace kx {

// "%lf": leading white space, a sign, decimal or hexadecimal digits with an
// exponent, "inf" or "nan". Gives the end of the number, or nullptr when
// nothing was read.
const char* ScanDouble(const char* text, double& value);

// "%u" and "%i" as decimal: leading white space, a sign, digits. The value
// keeps its sign and saturates far beyond any 32-bit number, so a caller
// clamping it gets the nearer bound. Gives the end, or nullptr.
const char* ScanInteger(const char* text, std::int64_t& value);

// C's white space: blank, tab, and the line and page breaks.
inline bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace kx
