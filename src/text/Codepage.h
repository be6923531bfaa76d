#pragma once

#include <optional>
#include <string>
#include <string_view>

struct UConverter; // ICU

namespace kx {

// UTF-8 text to Windows-1251 bytes. Characters the code page cannot hold
// become '?'; malformed UTF-8 sequences too.
std::string Utf8ToCp1251(std::string_view utf8);

// Windows-1251 bytes to UTF-8 text.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Text in any code page ICU knows, by its name, to UTF-8; nothing when the
// name is unknown or the bytes cannot be read in it.
std::optional<std::string> ToUtf8(std::string_view bytes, const std::string& encoding);

// Text in any code page ICU knows, turned into UTF-8 piece by piece: a large
// file is converted without ever being held whole in another form.
class Utf8Decoder {
public:
  // Bytes the code page cannot read stop the conversion.
  explicit Utf8Decoder(const std::string& encoding);
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  // False when the code page is unknown.
  bool Ok() const { return source_ != nullptr; }
  // Appends the UTF-8 of the next piece to `out`. `last` marks the final
  // piece, so that a sequence cut at its end is an error. False when the
  // bytes cannot be read; the decoder is then spent.
  bool Append(std::string_view bytes, bool last, std::string& out);

private:
  ::UConverter* source_ = nullptr;
  ::UConverter* target_ = nullptr;
  bool started_ = false;
  // ICU's pivot between the two converters carries over from piece to piece.
  char16_t pivot_[1024];
  char16_t* pivotSource_ = pivot_;
  char16_t* pivotTarget_ = pivot_;
};

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

} // namespace kx
