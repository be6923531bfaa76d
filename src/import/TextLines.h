#pragma once

#include <cstddef>
#include <string_view>

namespace kx {

// Calls `line` with each line of `text`, without its break. A line ends at
// CR, LF, CR LF or LF CR (each pair is one break); a last line without a
// break counts too. A NUL byte ends the useful part of its line.
template <class LineFn> void ForEachLine(std::string_view text, LineFn&& line) {
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
      end = size;
    std::string_view useful = text.substr(pos, end - pos);
    if (std::size_t nul = useful.find('\0'); nul != std::string_view::npos)
      useful = useful.substr(0, nul);
    line(useful);
    if (end < size) {
      const char first = text[end++];
      if (end < size && (text[end] == '\r' || text[end] == '\n') && text[end] != first)
        ++end;
    }
    pos = end;
  }
}

// The text without the leading and trailing characters for which `strip`
// is true.
template <class StripFn> std::string_view TrimBy(std::string_view text, StripFn&& strip) {
  while (!text.empty() && strip(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && strip(text.back()))
    text.remove_suffix(1);
  return text;
}

} // namespace kx
