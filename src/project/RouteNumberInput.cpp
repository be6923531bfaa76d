#include "project/RouteNumberInput.h"

#include <unicode/utf8.h>

namespace kx {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsAllowed(char32_t c) {
  return IsDigit(c) || (c >= U'A' && c <= U'z') || (c >= U'А' && c <= U'я') || c == kKeyBackspace ||
         c == kKeyEnter;
}

} // namespace

bool AcceptRouteNumberKey(std::string_view cellUtf8, char32_t key) {
  if (!IsAllowed(key))
    return false;
  const bool editKey = key == kKeyBackspace || key == kKeyEnter;
  std::size_t length = 0;
  char32_t last = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(cellUtf8.data());
  const auto size = static_cast<int32_t>(cellUtf8.size());
  for (int32_t i = 0; i < size;) {
    UChar32 c;
    U8_NEXT(s, i, size, c);
    last = static_cast<char32_t>(c);
    ++length;
  }
  if (length >= 4)
    return editKey;
  if (length == 0)
    return IsDigit(key);
  if (!IsDigit(last))
    return editKey;
  if (length == 3 && IsDigit(key))
    return false;
  return true;
}

} // namespace kx
