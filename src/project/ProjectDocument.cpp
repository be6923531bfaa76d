#include "project/ProjectDocument.h"

#include <cerrno>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/Elements.h"
#include "text/Codepage.h"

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
  SetElementText(station.append_child(tag::Name), kNewStationName);
  SetElementText(station.append_child(tag::StationType), "0");
  return station;
}

pugi::xml_node AppendNewRoute(pugi::xml_node root) {
  pugi::xml_node route = root.append_child(tag::Route);
  SetElementText(route.append_child(tag::Name), kNewRouteName);
  SetElementText(route.append_child(tag::Type), "1");
  NewStationElement(route.append_child(tag::StationsForward));
  NewStationElement(route.append_child(tag::StationsReverse));
  SetElementText(route.append_child(tag::NumRoute), "1");
  return route;
}

pugi::xml_node AppendRouteCopy(pugi::xml_node root, pugi::xml_node route) {
  std::string name = std::string(kCopyPrefix) + std::string(ChildText(route, tag::Name));
  pugi::xml_node copy = root.append_copy(route);
  SetElementText(ObtainChild(copy, tag::Name), name);
  return copy;
}

void NormalizeDocument(pugi::xml_document& /*document*/) {
  // Parsing with the default flags drops whitespace-only text and every
  // change we make adds elements or sets texts, never blank text between
  // elements; positional look-ups skip non-element nodes anyway. So the
  // tree is always in normal form and re-serialising it would only cost
  // time proportional to the whole project on every route operation.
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

// The encoding a file's XML declaration names; empty when it names none.
std::string DeclaredEncoding(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[256] = {};
  in.read(head, sizeof head);
  std::string_view text(head, static_cast<std::size_t>(in.gcount()));
  if (text.substr(0, 5) != "<?xml")
    return {};
  text = text.substr(0, text.find("?>"));
  std::size_t at = text.find("encoding");
  if (at == std::string_view::npos)
    return {};
  at = text.find_first_of("\"'", at);
  if (at == std::string_view::npos)
    return {};
  const std::size_t end = text.find(text[at], at + 1);
  if (end == std::string_view::npos)
    return {};
  std::string name(text.substr(at + 1, end - at - 1));
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// What the XML parser reads by itself: Unicode (told by the byte order mark
// or the declaration) and Latin-1.
bool ParserReadsEncoding(const std::string& name) {
  return name.empty() || name.rfind("utf", 0) == 0 || name == "iso-8859-1" || name == "latin1";
}

} // namespace

LoadStatus LoadDocumentFile(const std::string& path, pugi::xml_document& document) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec))
    return LoadStatus::NotFound;
  if (!std::filesystem::is_regular_file(path, ec))
    return LoadStatus::Malformed;
  pugi::xml_document loaded;
  pugi::xml_parse_result result;
  const std::string encoding = DeclaredEncoding(path);
  if (ParserReadsEncoding(encoding)) {
    result = loaded.load_file(path.c_str());
  } else {
    // A single-byte file (windows-1251, koi8-r, ...): converted first, never
    // read as UTF-8 and its letters lost; an encoding we do not know is refused.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<std::string> text = ToUtf8(bytes, encoding);
    if (!text)
      return LoadStatus::Malformed;
    result = loaded.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
  }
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
