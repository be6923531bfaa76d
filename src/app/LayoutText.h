#pragma once

// A window's layout as settings text: comma-separated decimal integers,
// beginning with top, left, width and height.

#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct LayoutNumbers {
  // The numbers read before the first failure; the rest are 0.
  std::vector<int> values;
  // True only when all the expected numbers were read.
  bool complete = false;
};

LayoutNumbers ParseLayout(std::string_view text, std::size_t count);
std::string FormatLayout(const std::vector<int>& values);

} // namespace kx
