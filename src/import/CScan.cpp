#include "import/CScan.h"

#include <cstdlib>

#include <locale.h>

namespace kx {

namespace {

// The editor sets the user's locale, whose decimal point may be a comma;
// the files always use ".".
locale_t CLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

constexpr std::int64_t kSaturation = std::int64_t{1} << 40;

} // namespace

const char* ScanDouble(const char* text, double& value) {
  char* end = nullptr;
  double read = ::strtod_l(text, &end, CLocale());
  if (end == text)
    return nullptr;
  value = read;
  return end;
}

const char* ScanInteger(const char* text, std::int64_t& value) {
  const char* p = text;
  while (IsCSpace(*p))
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-')
    negative = *p++ == '-';
  if (*p < '0' || *p > '9')
    return nullptr;
  std::int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (magnitude < kSaturation)
      magnitude = magnitude * 10 + (*p - '0');
  }
  value = negative ? -magnitude : magnitude;
  return p;
}

} // namespace kx
