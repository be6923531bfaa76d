#pragma once

// Settings in the common INI form, with profile-string semantics: a read
// takes one value (empty when the file, section or key is missing), a write
// changes one key and keeps everything else in the file as it was.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// A settings file larger than this is not ours: it reads as empty.
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;

class IniFile {
public:
  // Reads the file; a missing, unreadable or oversized file (a folder in its
  // place, say) gives an empty one. Never throws. A line that is not valid
  // UTF-8 is taken as Windows-1251.
  static IniFile Load(const std::string& path);
  static IniFile Parse(std::string_view text);
  // For a write that keeps the rest of the file: a missing file gives an empty
  // one, a file that is there but cannot be read gives nothing, so that it is
  // never replaced by our few keys.
  static std::optional<IniFile> LoadForUpdate(const std::string& path);

  // Section and key names compare without regard to ASCII case.
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback = {}) const;
  void Write(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

  // Writes the file atomically (temporary file, flush, rename). False on
  // failure; never throws.
  bool Save(const std::string& path) const;

  // Reads the file, sets one key and writes it back.
  static bool WriteValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view value);

private:
  bool SaveOrThrow(const std::string& path) const;

  // Lines are kept as they were read so that a write touches only its key.
  std::vector<std::string> lines_;
  bool byteOrderMark_ = false; // the text began with the UTF-8 byte order mark
};

} // namespace kx
