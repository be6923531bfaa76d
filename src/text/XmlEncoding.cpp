/*
 * Finds the code page an XML declaration names by scanning only the first 256 bytes, and decides
 * whether the parser reads that code page unaided. DeclaredXmlEncodingOfFile reads those bytes
 * from disk and hands them to DeclaredXmlEncoding.
 */
#include "text/XmlEncoding.h"

#include <algorithm>
#include <fstream>

namespace kx {

namespace {

// A declaration is short; a longer head is never searched.
constexpr std::size_t kHeadBytes = 256;

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void SkipSpace(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsXmlSpace(text[at]))
    ++at;
}

} // namespace

std::string DeclaredXmlEncoding(std::string_view head) {
  // A byte order mark before it decides the encoding by itself.
  if (head.substr(0, 5) != "<?xml" || head.size() < 6 || !IsXmlSpace(head[5]))
    return {};
  head = head.substr(0, std::min(head.size(), kHeadBytes));
  // Cutting at "?>" keeps a later "encoding" in the document from matching; with no "?>", find
  // gives npos and the whole head stays.
  head = head.substr(0, head.find("?>"));
  std::size_t at = head.find("encoding");
  if (at == std::string_view::npos)
    return {};
  // 8 is the length of "encoding"; blanks are allowed on both sides of '='.
  at += 8;
  SkipSpace(head, at);
  if (at >= head.size() || head[at] != '=')
    return {};
  ++at;
  SkipSpace(head, at);
  if (at >= head.size() || (head[at] != '"' && head[at] != '\''))
    return {};
  // The closing quote must be the same as the opening one, so encoding="utf-8' finds no end.
  const std::size_t end = head.find(head[at], at + 1);
  if (end == std::string_view::npos)
    return {};
  std::string name(head.substr(at + 1, end - at - 1));
  // ASCII-only lowering: "Windows-1251" becomes "windows-1251".
  for (char& c : name)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string DeclaredXmlEncodingOfFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  char head[kHeadBytes];
  // A short or missing file leaves gcount below 256, zero when nothing could be read, so only the
  // bytes actually read are scanned.
  in.read(head, sizeof head);
  return DeclaredXmlEncoding(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

bool ParserReadsEncoding(const std::string& encoding) {
  // rfind at 0 is a prefix test: "utf-8" and "utf-16le" pass. An empty name means no encoding was
  // declared.
  return encoding.empty() || encoding.rfind("utf", 0) == 0 || encoding == "iso-8859-1" ||
         encoding == "latin1";
}

} // namespace kx
