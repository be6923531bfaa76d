#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Reads a signed 32-bit decimal number as the project document stores it.
// Surrounding blanks are ignored and one leading sign is accepted; empty
// text, anything else, or a value outside the 32-bit range gives `fallback`.
std::int32_t ReadInt32(std::string_view text, std::int32_t fallback);

// Same, for the fields kept in 8 bits: only the low 8 bits of the number stay.
std::uint8_t ReadUInt8(std::string_view text, std::uint8_t fallback);

// Canonical decimal text of a number (no leading zeros, no plus sign).
std::string FormatInt(std::int64_t value);

} // namespace kx
