/*
 * Parses and formats decimal integers. ParseDecimal is the one strict parser: ReadInt32,
 * ParseInt32 and ReadUInt8 use it as it is, while ReadLooseInt32 first strips leading blanks and
 * one '+' and then hands the rest to it.
 */
#include "text/Numbers.h"

#include <charconv>

namespace kx {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

namespace {

// Digits with an optional leading "-", in the 32-bit range.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  // Empty text and a leading '+' are refused here. from_chars accepts a '-' itself and reports
  // values past the 32-bit range as an error, so "2147483648" gives nothing.
  if (text.empty() || text.front() == '+')
    return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // ptr != end refuses anything after the digits: "12a" and "12 " both give nothing.
  if (ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

} // namespace

std::int32_t ReadInt32(std::string_view text, std::int32_t fallback) {
  return ParseDecimal(text).value_or(fallback);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  return ParseDecimal(text);
}

std::optional<std::int32_t> ReadLooseInt32(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\v' || text.front() == '\f'))
    text.remove_prefix(1);
  // One '+' is dropped, but "+-5" is refused so that two signs never pass; "-5" goes straight to
  // ParseDecimal.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-')
      return std::nullopt;
  }
  return ParseDecimal(text);
}

std::uint8_t ReadUInt8(std::string_view text, std::uint8_t fallback) {
  // Example: "300" reads as 300, and 300 & 0xFF gives 44; "-1" gives 255.
  return static_cast<std::uint8_t>(ReadInt32(text, fallback) & 0xFF);
}

std::string FormatInt(std::int64_t value) {
  // 24 chars hold the longest int64, "-9223372036854775808" (20 chars), so to_chars cannot run out
  // of room and ec is not checked.
  char buffer[24];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, ptr);
}

} // namespace kx
