#include "text/Numbers.h"

#include <charconv>

namespace kx {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::int32_t ReadInt32(std::string_view text, std::int32_t fallback) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-')
      return fallback;
  }
  if (text.empty())
    return fallback;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end)
    return fallback;
  return value;
}

std::uint8_t ReadUInt8(std::string_view text, std::uint8_t fallback) {
  return static_cast<std::uint8_t>(ReadInt32(text, fallback) & 0xFF);
}

std::string FormatInt(std::int64_t value) {
  char buffer[24];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, ptr);
}

} // namespace kx
