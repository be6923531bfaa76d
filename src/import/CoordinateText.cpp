#include "import/CoordinateText.h"

#include <charconv>
#include <cmath>

namespace kx {

namespace {

// "%d° %02d,%03d’ %c" with the degree sign and the right single quotation
// mark as UTF-8. Written by hand: the readers make two of these per point,
// and printf would cost more than the rest of reading a point. Minutes are
// below 60 and thousandths below 1000 wherever this is called.
std::string Compose(std::uint64_t degrees, std::uint64_t minutes, std::uint64_t thousandths,
                    char letter) {
  char buffer[48];
  char* p = std::to_chars(buffer, buffer + 20, degrees).ptr;
  const auto digit = [](std::uint64_t value) { return static_cast<char>('0' + value % 10); };
  for (char c :
       {'\xC2', '\xB0', ' ', digit(minutes / 10), digit(minutes), ',', digit(thousandths / 100),
        digit(thousandths / 10), digit(thousandths), '\xE2', '\x80', '\x99', ' ', letter})
    *p++ = c;
  return std::string(buffer, p);
}

// A decimal such as 37.05 is stored as a binary value just below it; without
// this slack cutting would show 37° 02,999’ for what is exactly 37° 03,000’.
// It is far below a thousandth of a minute and far above the rounding error
// of the multiplication for any coordinate.
constexpr double kRepresentationSlack = 1e-6;

// Keeps the count of thousandths of a minute within what a double holds
// exactly; no coordinate comes near it.
constexpr double kMaxThousandths = 9e15;

} // namespace

std::string FormatCoordinate(double degrees, char positive, char negative) {
  const char letter = degrees > 0 ? positive : negative;
  double magnitude = std::fabs(degrees);
  if (std::isnan(magnitude))
    magnitude = 0;
  // Cutting the whole count of thousandths of a minute gives the same digits
  // as cutting degrees, then minutes, then thousandths one after another.
  double total = std::floor(magnitude * 60000.0 + kRepresentationSlack);
  if (total > kMaxThousandths)
    total = kMaxThousandths;
  const auto count = static_cast<std::uint64_t>(total);
  return Compose(count / 60000, count / 1000 % 60, count % 1000, letter);
}

std::string FormatFixedCoordinate(std::int64_t value, char positive, char negative) {
  const char letter = value < 0 ? negative : positive;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::uint64_t rest = magnitude % 100000;
  return Compose(magnitude / 100000, rest * 6 / 10000, rest * 6 / 10 % 1000, letter);
}

} // namespace kx
