/*
 * Recognises the device's own names whatever their letter case. Each test first lowers the ASCII
 * letters, then checks the exact length, the "rt" and three-digit start, and the fixed tail one
 * character at a time.
 */
#include "export/DeviceNames.h"

namespace kx {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "rt" and three digits, the start of every route name.
bool HasRoutePrefix(std::string_view name) {
  // Requires more than five characters, so the digit checks up to index 4 stay in range and
  // something follows the prefix.
  return name.size() > 5 && name.substr(0, 2) == "rt" && IsDigit(name[2]) && IsDigit(name[3]) &&
         IsDigit(name[4]);
}

} // namespace

std::string AsciiLower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool IsDirectionFileName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  return lower.size() == 11 && HasRoutePrefix(lower) && (lower[5] == 'f' || lower[5] == 'r') &&
         lower.substr(6) == ".kxrt";
}

bool IsRouteFolderName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  return lower.size() == 7 && HasRoutePrefix(lower) && (lower[5] == 'f' || lower[5] == 'r') &&
         lower[6] == 'l';
}

bool IsCopyName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  constexpr std::string_view kSuffix = ".mp3";
  // The shortest accepted name is five letters, three digits and ".mp3", 12 bytes in all. The
  // digits are whatever lies between the first five bytes and the suffix.
  if (lower.size() < 5 + 3 + kSuffix.size() || (lower[0] != 'a' && lower[0] != 's') ||
      lower.compare(1, 4, "file") != 0 || lower.compare(lower.size() - 4, 4, kSuffix) != 0)
    return false;
  // For "sfile0012.mp3" the digits are "0012": four digits with a leading zero, so the name is
  // refused. "afile1000.mp3" gives "1000" and passes.
  const std::string_view digits = std::string_view(lower).substr(5, lower.size() - 5 - 4);
  for (char c : digits)
    if (!IsDigit(c))
      return false;
  // "%03d" pads to three digits and never beyond.
  return digits.size() == 3 || digits[0] != '0';
}

} // namespace kx
