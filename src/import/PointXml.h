#pragma once

// The XML of a point file (KML, GPX), read in the code page its declaration
// names, so that names always come out as UTF-8.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kx {

// What the XML point readers parse: element texts kept in their elements.
inline constexpr unsigned kPointXmlOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_embed_pcdata;

// XML's white space, as the readers trim their texts by it.
inline bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Loads the file (a regular file only) or the text. A declared code page the
// parser does not read by itself (windows-1251, koi8-r, ...) is converted to
// UTF-8 first. False when it cannot be read, its code page is unknown or does
// not fit its bytes, or it is not XML.
bool LoadPointXmlFile(const std::string& fileName, pugi::xml_document& document);
bool LoadPointXmlText(std::string_view text, pugi::xml_document& document);

} // namespace kx
