#include "app/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/Codepage.h"

namespace kx {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// "[name]" gives true and the name.
bool SectionLine(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[')
    return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos)
    return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// "key=value" gives true, the key and the value.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
    return false;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos)
    return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

} // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  if (text.substr(0, 3) == kByteOrderMark) {
    text.remove_prefix(3);
    ini.byteOrderMark_ = true;
  }
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // Decided line by line: a value an older single-byte version left must
    // not turn every UTF-8 value beside it into nonsense.
    if (IsValidUtf8(line))
      ini.lines_.emplace_back(line);
    else
      ini.lines_.push_back(Cp1251ToUtf8(line));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return ini;
}

namespace {

struct SettingsText {
  bool missing = false;
  std::optional<std::string> text; // set when the file was read whole
};

// The whole file, when it is a readable regular file of a sensible size.
SettingsText ReadSettingsFile(const std::string& path) {
  // Not blocking: a pipe in the file's place must not hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return {errno == ENOENT, std::nullopt};
  SettingsText result;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) <= kMaxSettingsBytes) {
    std::string& text = result.text.emplace();
    char piece[8192];
    for (;;) {
      const ssize_t n = ::read(fd, piece, sizeof piece);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxSettingsBytes) {
        result.text.reset();
        break;
      }
      if (n == 0)
        break;
      text.append(piece, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

} // namespace

IniFile IniFile::Load(const std::string& path) {
  // Settings are a convenience: whatever keeps them from being read, the
  // program starts with none, and never ends on it.
  try {
    if (const SettingsText read = ReadSettingsFile(path); read.text)
      return Parse(*read.text);
  } catch (const std::exception&) {
  }
  return {};
}

std::optional<IniFile> IniFile::LoadForUpdate(const std::string& path) {
  try {
    const SettingsText read = ReadSettingsFile(path);
    if (read.text)
      return Parse(*read.text);
    if (read.missing)
      return IniFile();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view fallback) const {
  bool inSection = false;
  for (const std::string& line : lines_) {
    std::string_view name, k, v;
    if (SectionLine(line, name))
      inSection = SameName(name, section);
    else if (inSection && KeyLine(line, k, v) && SameName(k, key))
      return std::string(v);
  }
  return std::string(fallback);
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside a value would split it into lines of their own.
  value = value.substr(0, value.find_first_of("\r\n"));
  std::string entry = std::string(key) + "=" + std::string(value);
  bool inSection = false;
  std::size_t sectionEnd = 0; // after the last non-blank line of the section
  bool found = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name, k, v;
    if (SectionLine(lines_[i], name)) {
      if (inSection)
        break;
      inSection = SameName(name, section);
      if (inSection) {
        found = true;
        sectionEnd = i + 1;
      }
    } else if (inSection) {
      if (KeyLine(lines_[i], k, v) && SameName(k, key)) {
        lines_[i] = entry;
        return;
      }
      if (!Trim(lines_[i]).empty())
        sectionEnd = i + 1;
    }
  }
  if (found) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back()).empty())
    lines_.emplace_back();
  lines_.push_back("[" + std::string(section) + "]");
  lines_.push_back(entry);
}

std::string IniFile::Text() const {
  // A mark the file began with stays: dropped, a second one behind it (or
  // anything that only its removal made a section) would read differently.
  std::string text = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

bool IniFile::Save(const std::string& path) const {
  try {
    return SaveOrThrow(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool IniFile::SaveOrThrow(const std::string& path) const {
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    const std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool IniFile::WriteValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view value) {
  std::optional<IniFile> ini = LoadForUpdate(path);
  if (!ini)
    return false;
  ini->Write(section, key, value);
  return ini->Save(path);
}

} // namespace kx
