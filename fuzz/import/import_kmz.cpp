// Arbitrary bytes as a KMZ file: the archive reader never reads past what it
// was given, and every row it hands on carries a full set of texts.
#include <cstdint>
#include <string_view>
#include <vector>

#include "import/KmlFile.h"
#include "import/KmzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<kx::PointRow> rows;
  kx::ReadKmzBytes(bytes, rows);
  for (const kx::PointRow& row : rows)
    if (row.Name.empty() || row.Latitude.empty() || row.Longitude.empty() ||
        row.Radius != kx::kKmlRadius)
      __builtin_trap();
  return 0;
}
