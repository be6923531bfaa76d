#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// Reads a signed 32-bit decimal number as the project document stores it:
// an optional "-" and digits, nothing else. Empty text, any other character
// (blanks and "+" included) or a value outside the 32-bit range gives `fallback`.
std::int32_t ReadInt32(std::string_view text, std::int32_t fallback);
// The same, saying when the text is not such a number.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Reads a number typed by a person or found in a foreign file: leading
// blanks and one sign allowed, then digits and nothing after them.
std::optional<std::int32_t> ReadLooseInt32(std::string_view text);

// Same, for the fields kept in 8 bits: only the low 8 bits of the number stay.
std::uint8_t ReadUInt8(std::string_view text, std::uint8_t fallback);

// Canonical decimal text of a number (no leading zeros, no plus sign).
std::string FormatInt(std::int64_t value);

} // namespace kx
