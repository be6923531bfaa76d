/*
 * Parses and formats layout text of comma-separated integers. ParseLayout reads up to `count`
 * numbers, skipping spaces around each, and stops at the first unreadable number or missing comma.
 * FormatLayout joins with bare commas, so its output parses back complete.
 */
#include "app/LayoutText.h"

#include <charconv>

namespace kx {

LayoutNumbers ParseLayout(std::string_view text, std::size_t count) {
  LayoutNumbers result;
  result.values.assign(count, 0);
  std::size_t read = 0;
  while (read < count) {
    while (!text.empty() && text.front() == ' ')
      text.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc())
      break;
    result.values[read++] = value;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    while (!text.empty() && text.front() == ' ')
      text.remove_prefix(1);
    // A comma is required only between numbers; anything after the last expected one is ignored,
    // so "1,2,3x" with count 3 is complete.
    if (read < count) {
      if (text.empty() || text.front() != ',')
        break;
      text.remove_prefix(1);
    }
  }
  result.complete = read == count;
  return result;
}

std::string FormatLayout(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i)
      text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

} // namespace kx
