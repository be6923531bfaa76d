#pragma once

// The code page an XML file's declaration names. The XML parser reads Unicode
// and Latin-1 by itself and reads any other declared code page as if it were
// UTF-8, so such a file must be converted before it is parsed.

#include <string>
#include <string_view>

namespace kx {

// The encoding named by the XML declaration at the very start of `head`, in
// lower case; empty when there is no declaration or it names none.
std::string DeclaredXmlEncoding(std::string_view head);

// The same for the first bytes of a file; empty when it cannot be read.
std::string DeclaredXmlEncodingOfFile(const std::string& fileName);

// True when the parser reads text in `encoding` (as DeclaredXmlEncoding gives
// it) without help: none named, a Unicode form, or Latin-1.
bool ParserReadsEncoding(const std::string& encoding);

} // namespace kx
