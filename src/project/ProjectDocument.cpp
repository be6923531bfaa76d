#include "project/ProjectDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <ctime>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/Elements.h"
#include "text/Codepage.h"
#include "text/XmlEncoding.h"

namespace kx {

pugi::xml_node FindChild(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
      return child;
  return {};
}

pugi::xml_node ObtainChild(pugi::xml_node parent, const char* name) {
  pugi::xml_node child = FindChild(parent, name);
  if (!child && parent)
    child = parent.append_child(name);
  return child;
}

std::string_view ChildText(pugi::xml_node parent, const char* name) {
  pugi::xml_node child = FindChild(parent, name);
  if (!child)
    return {};
  return child.text().get();
}

void SetElementText(pugi::xml_node element, std::string_view text) {
  if (!element)
    return;
  while (pugi::xml_node child = element.first_child())
    element.remove_child(child);
  if (!text.empty())
    element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

std::size_t ElementCount(pugi::xml_node parent) {
  std::size_t count = 0;
  for ([[maybe_unused]] pugi::xml_node child : Elements(parent))
    ++count;
  return count;
}

pugi::xml_node ElementAt(pugi::xml_node parent, std::size_t index) {
  for (pugi::xml_node child : Elements(parent))
    if (index-- == 0)
      return child;
  return {};
}

pugi::xml_node ProjectRoot(const pugi::xml_document& document) {
  return document.document_element();
}

void InitNewProject(pugi::xml_document& document) {
  document.reset();
  pugi::xml_node root = document.append_child(tag::Project);
  root.append_attribute(tag::Version).set_value(kProjectVersion);
}

pugi::xml_node NewStationElement(pugi::xml_node direction) {
  pugi::xml_node station = direction.append_child(tag::Station);
  SetElementText(station.append_child(tag::Name), Tr(kNewStationName));
  SetElementText(station.append_child(tag::StationType), "0");
  return station;
}

pugi::xml_node AppendNewRoute(pugi::xml_node root) {
  pugi::xml_node route = root.append_child(tag::Route);
  SetElementText(route.append_child(tag::Name), Tr(kNewRouteName));
  SetElementText(route.append_child(tag::Type), "1");
  NewStationElement(route.append_child(tag::StationsForward));
  NewStationElement(route.append_child(tag::StationsReverse));
  SetElementText(route.append_child(tag::NumRoute), "1");
  return route;
}

pugi::xml_node AppendRouteCopy(pugi::xml_node root, pugi::xml_node route) {
  std::string name = Tr(kCopyPrefix) + std::string(ChildText(route, tag::Name));
  pugi::xml_node copy = root.append_copy(route);
  SetElementText(ObtainChild(copy, tag::Name), name);
  return copy;
}

namespace {

// A document is a project only when it has exactly one element at the top.
bool HasSingleRoot(const pugi::xml_document& document) {
  std::size_t elements = 0;
  for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element)
      ++elements;
    else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      return false;
  }
  return elements == 1;
}

} // namespace

namespace {

// Reads up to `size` bytes from `offset`; the count read, or -1.
ssize_t ReadAt(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return -1;
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// A buffer from the parser's own allocator, which the document takes over.
class ParserBuffer {
public:
  explicit ParserBuffer(std::size_t size)
      : data_(static_cast<char*>(pugi::get_memory_allocation_function()(size ? size : 1))) {}
  ~ParserBuffer() {
    if (data_)
      pugi::get_memory_deallocation_function()(data_);
  }
  ParserBuffer(const ParserBuffer&) = delete;
  ParserBuffer& operator=(const ParserBuffer&) = delete;

  char* data() const { return data_; }
  // Parses the buffer in place; the document owns it from then on.
  pugi::xml_parse_result ParseInto(pugi::xml_document& document, std::size_t size,
                                   pugi::xml_encoding encoding) {
    char* data = std::exchange(data_, nullptr);
    return document.load_buffer_inplace_own(data, size, pugi::parse_default, encoding);
  }

private:
  char* data_;
};

constexpr std::size_t kReadPiece = std::size_t{1} << 16;

// Converts the whole file to UTF-8, piece by piece, handing every converted
// piece to `sink`. False when the file cannot be read in `encoding`.
template <typename Sink>
bool ConvertFile(int fd, std::uintmax_t maxBytes, const std::string& encoding, Sink&& sink) {
  Utf8Decoder decoder(encoding);
  if (!decoder.Ok())
    return false;
  std::string piece(kReadPiece, '\0');
  std::string converted;
  std::uintmax_t offset = 0;
  for (;;) {
    const ssize_t n = ReadAt(fd, piece.data(), piece.size(), static_cast<off_t>(offset));
    if (n < 0)
      return false;
    offset += static_cast<std::uintmax_t>(n);
    if (offset > maxBytes) // the file grew while we read it
      return false;
    const bool last = n == 0;
    converted.clear();
    if (!decoder.Append(std::string_view(piece.data(), static_cast<std::size_t>(n)), last,
                        converted) ||
        !sink(converted))
      return false;
    if (last)
      return true;
  }
}

// A single-byte file (windows-1251, koi8-r, ...) is converted first, never read
// as UTF-8 and its letters lost. One pass measures the UTF-8 text and a second
// writes it straight into the parser's buffer, so that the text is held once.
pugi::xml_parse_result ParseConverted(int fd, std::uintmax_t maxBytes, const std::string& encoding,
                                      pugi::xml_document& document) {
  pugi::xml_parse_result failed;
  failed.status = pugi::status_io_error;
  std::size_t size = 0;
  if (!ConvertFile(fd, maxBytes, encoding, [&](const std::string& piece) {
        size += piece.size();
        return true;
      }))
    return failed;
  ParserBuffer buffer(size);
  if (!buffer.data())
    return failed;
  std::size_t filled = 0;
  if (!ConvertFile(fd, maxBytes, encoding,
                   [&](const std::string& piece) {
                     if (piece.size() > size - filled)
                       return false;
                     std::memcpy(buffer.data() + filled, piece.data(), piece.size());
                     filled += piece.size();
                     return true;
                   }) ||
      filled != size)
    return failed;
  return buffer.ParseInto(document, size, pugi::encoding_utf8);
}

// A file in an encoding the parser reads itself, read into the parser's buffer.
pugi::xml_parse_result ParseDirect(int fd, std::size_t size, pugi::xml_document& document) {
  pugi::xml_parse_result failed;
  failed.status = pugi::status_io_error;
  ParserBuffer buffer(size);
  if (!buffer.data())
    return failed;
  const ssize_t n = ReadAt(fd, buffer.data(), size, 0);
  if (n <= 0)
    return failed;
  return buffer.ParseInto(document, static_cast<std::size_t>(n), pugi::encoding_auto);
}

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

} // namespace

LoadStatus LoadDocumentFile(const std::string& path, pugi::xml_document& document,
                            std::uintmax_t maxBytes) {
  if (path.empty())
    return LoadStatus::NotFound;
  // Not blocking: a pipe named as a project must not hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? LoadStatus::NotFound : LoadStatus::Malformed;
  FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return LoadStatus::Malformed;

  char head[256];
  const ssize_t headSize = ReadAt(fd, head, sizeof head, 0);
  if (headSize < 0)
    return LoadStatus::Malformed;
  const std::string encoding =
      DeclaredXmlEncoding(std::string_view(head, static_cast<std::size_t>(headSize)));
  pugi::xml_document loaded;
  const pugi::xml_parse_result result =
      ParserReadsEncoding(encoding)
          ? ParseDirect(fd, static_cast<std::size_t>(info.st_size), loaded)
          : ParseConverted(fd, maxBytes, encoding, loaded);
  if (!result || !HasSingleRoot(loaded))
    return LoadStatus::Malformed;
  document = std::move(loaded);
  return LoadStatus::Ok;
}

bool ParseDocument(std::string_view bytes, pugi::xml_document& document) {
  pugi::xml_document loaded;
  pugi::xml_parse_result result = loaded.load_buffer(bytes.data(), bytes.size());
  if (!result || !HasSingleRoot(loaded))
    return false;
  document = std::move(loaded);
  return true;
}

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr unsigned kSaveFlags = pugi::format_indent | pugi::format_no_declaration;

void SaveTo(const pugi::xml_document& document, pugi::xml_writer& writer) {
  writer.write(kDeclaration, std::strlen(kDeclaration));
  document.save(writer, "    ", kSaveFlags, pugi::encoding_utf8);
}

class StringWriter : public pugi::xml_writer {
public:
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

// Writes straight into a descriptor; the first failure is kept and later
// writes are skipped.
class DescriptorWriter : public pugi::xml_writer {
public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  int error = 0;

  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    while (size > 0 && error == 0) {
      ssize_t n = ::write(fd_, p, size);
      if (n < 0) {
        if (errno != EINTR)
          error = errno;
        continue;
      }
      p += n;
      size -= static_cast<size_t>(n);
    }
  }

private:
  int fd_;
};

std::string SystemMessage(int error) { return std::system_category().message(error); }

// When this program started: a save's temporary file last written before it
// was left by a save that was killed, since no save of ours spans two runs.
// Read from the coarse clock the file system stamps files with, so that a file
// written just after the start never looks older than it.
const timespec kProgramStart = [] {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}();

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The name mkstemp gives a temporary of `target`: "." + target + "." and six
// letters or digits.
bool IsTemporaryOf(const std::string& name, const std::string& target) {
  constexpr std::size_t kRandom = 6;
  const std::size_t prefix = target.size() + 2;
  if (name.size() != prefix + kRandom || name[0] != '.' || name[prefix - 1] != '.' ||
      name.compare(1, target.size(), target) != 0)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporaries of `target` that saves killed before this program
// started left in `folder`: our own regular files, and only those. A newer one
// may belong to a save that is still running.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& target) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    if (!IsTemporaryOf(entry.filename().string(), target))
      continue;
    struct stat info {};
    if (::lstat(entry.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        Before(info.st_mtim, kProgramStart))
      ::unlink(entry.c_str());
  }
}

} // namespace

std::string SerializeDocument(const pugi::xml_document& document) {
  StringWriter writer;
  SaveTo(document, writer);
  return std::move(writer.text);
}

std::string SaveDocumentFile(const pugi::xml_document& document, const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target(path);
  std::error_code ec;
  // Saving through a link replaces the file it points to, not the link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec)
      target = resolved;
  }
  fs::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  RemoveStaleTemporaries(folder, target.filename().string());
  std::string tempName = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tempName.data());
  if (fd < 0)
    return SystemMessage(errno);

  // Keep the permissions of the file we replace; a new file gets the usual ones.
  struct stat old {};
  mode_t mode;
  if (::stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  DescriptorWriter writer(fd);
  SaveTo(document, writer);
  int error = writer.error;
  if (error == 0 && ::fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && ::rename(tempName.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(tempName.c_str());
    return SystemMessage(error);
  }
  // Make the rename itself durable.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

} // namespace kx
