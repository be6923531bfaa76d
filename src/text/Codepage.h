#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

// UTF-8 text to Windows-1251 bytes. Characters the code page cannot hold
// become '?'; malformed UTF-8 sequences too.
std::string Utf8ToCp1251(std::string_view utf8);

// Windows-1251 bytes to UTF-8 text.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Text in any code page ICU knows, by its name, to UTF-8; nothing when the
// name is unknown or the bytes cannot be read in it.
std::optional<std::string> ToUtf8(std::string_view bytes, const std::string& encoding);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

} // namespace kx
