#pragma once

#include <string_view>

namespace kx {

// Compares two UTF-8 texts as the user's locale sorts them, ignoring case:
// negative, zero or positive like strcmp.
int CompareTextNoCase(std::string_view a, std::string_view b);

} // namespace kx
