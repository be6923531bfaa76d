/*
 * Keeps a fixed count of layout numbers, updates them from stored text and formats them back. Read
 * overwrites the numbers in order up to the first failure and records whether all were read;
 * ChangedText compares against those remembered numbers so that an unchanged layout produces no
 * text to write.
 */
#include "app/WindowLayout.h"

#include <charconv>

namespace kx {

namespace {

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
}

} // namespace

bool WindowLayout::Read(std::string_view text) {
  std::size_t read = 0;
  while (read < numbers_.size()) {
    SkipBlanks(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc())
      break;
    // Reading "5,6" into a seven-number layout replaces the first two, keeps the other five and
    // leaves it incomplete.
    numbers_[read++] = value;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    SkipBlanks(text);
    if (read < numbers_.size()) {
      if (text.empty() || text.front() != ',')
        break;
      text.remove_prefix(1);
    }
  }
  complete_ = read == numbers_.size();
  return complete_;
}

int WindowLayout::WidthOr(std::size_t i, int fallback) const {
  return numbers_[i] <= 0 ? fallback : numbers_[i];
}

std::optional<std::string> WindowLayout::ChangedText(const std::vector<int>& current) const {
  // Whole vectors compare, so a current list of another length always counts as changed.
  if (current == numbers_)
    return std::nullopt;
  return Format(current);
}

std::string WindowLayout::Format(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i)
      text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

} // namespace kx
