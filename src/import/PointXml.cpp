/*
 * Loads the XML of a point file, or of text already in memory, into a pugixml document. Both
 * functions first take the encoding the XML declaration names. When the parser cannot read that
 * encoding itself, the bytes go through ToUtf8 and the converted buffer is parsed as UTF-8;
 * otherwise pugixml parses the bytes directly.
 */
#include "import/PointXml.h"

#include <new>
#include <optional>

#include "import/FileBytes.h"
#include "text/Codepage.h"
#include "text/XmlEncoding.h"

namespace kx {

namespace {

bool LoadConverted(std::string_view bytes, const std::string& encoding,
                   pugi::xml_document& document) {
  std::optional<std::string> text;
  try {
    text = ToUtf8(bytes, encoding);
  } catch (const std::bad_alloc&) {
    // Running out of memory during the conversion answers false instead of throwing.
    return false;
  }
  return text && document.load_buffer(text->data(), text->size(), kPointXmlOptions,
                                      pugi::encoding_utf8);
}

} // namespace

bool LoadPointXmlFile(const std::string& fileName, pugi::xml_document& document) {
  if (!IsRegularFile(fileName))
    return false;
  const std::string encoding = DeclaredXmlEncodingOfFile(fileName);
  if (!ParserReadsEncoding(encoding)) {
    std::string bytes;
    return ReadFileBytes(fileName, bytes) == FileReadStatus::Ok &&
           LoadConverted(bytes, encoding, document);
  }
  return static_cast<bool>(document.load_file(fileName.c_str(), kPointXmlOptions));
}

bool LoadPointXmlText(std::string_view text, pugi::xml_document& document) {
  const std::string encoding = DeclaredXmlEncoding(text);
  if (!ParserReadsEncoding(encoding))
    return LoadConverted(text, encoding, document);
  return static_cast<bool>(document.load_buffer(text.data(), text.size(), kPointXmlOptions));
}

} // namespace kx
