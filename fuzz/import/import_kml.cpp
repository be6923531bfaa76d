// Arbitrary bytes as a KML file: every row read must carry a full set of texts.
#include <cstdint>
#include <string_view>
#include <vector>

#include "import/KmlFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<kx::PointRow> rows;
  kx::ReadKmlText(std::string_view(reinterpret_cast<const char*>(data), size), rows);
  for (const kx::PointRow& row : rows) {
    if (row.Name.empty() || row.Latitude.empty() || row.Longitude.empty() || row.Radius != "30")
      __builtin_trap();
  }
  return 0;
}
