// Arbitrary bytes as a KML file: every row read must carry a full set of texts,
// and names read from a text in a declared code page must be UTF-8.
#include <cstdint>
#include <string_view>
#include <vector>

#include "import/KmlFile.h"
#include "text/XmlEncoding.h"
#include "text/Codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<kx::PointRow> rows;
  kx::ReadKmlText(text, rows);
  const bool converted = !kx::ParserReadsEncoding(kx::DeclaredXmlEncoding(text));
  for (const kx::PointRow& row : rows) {
    if (row.Name.empty() || row.Latitude.empty() || row.Longitude.empty() || row.Radius != "30")
      __builtin_trap();
    if (converted && !kx::IsValidUtf8(row.Name))
      __builtin_trap();
  }
  return 0;
}
