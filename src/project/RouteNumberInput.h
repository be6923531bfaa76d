#pragma once

#include <string_view>

namespace kx {

inline constexpr char32_t kKeyBackspace = 8;
inline constexpr char32_t kKeyEnter = 13;

// Whether a character typed into the route number cell is let in, judged
// against the whole cell text before it (not the caret position). Typed at
// the end this admits one to three digits and then one letter.
bool AcceptRouteNumberKey(std::string_view cellUtf8, char32_t key);

} // namespace kx
