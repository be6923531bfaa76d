#pragma once

// A window's layout as settings text: comma-separated decimal integers,
// beginning with top, left, width and height, then the widths of its columns
// or panes. A stored layout is applied only when all its numbers are read,
// and handed back only when the window no longer matches it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class WindowLayout {
public:
  explicit WindowLayout(std::size_t count) : numbers_(count, 0) {}

  // Reads a stored text. Each number read before the first failure replaces
  // the remembered one; the others keep theirs (0 until something is read).
  // True only when all the numbers were read.
  bool Read(std::string_view text);
  // Whether the last Read found all the numbers.
  bool Complete() const { return complete_; }

  int operator[](std::size_t i) const { return numbers_[i]; }
  const std::vector<int>& Numbers() const { return numbers_; }
  // A stored width of 0 or below was never set: `fallback` stands for it.
  int WidthOr(std::size_t i, int fallback) const;

  // The text of the window's current numbers, when they differ from the
  // remembered ones; none while the window matches them.
  std::optional<std::string> ChangedText(const std::vector<int>& current) const;

  // "%d,%d,...": the numbers in their stored order.
  static std::string Format(const std::vector<int>& values);

private:
  std::vector<int> numbers_;
  bool complete_ = false;
};

} // namespace kx
