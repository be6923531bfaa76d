// Arbitrary bytes as a GPX file: a refused text gives no rows, and every row
// read carries a full set of texts for a point within range.
#include <cstdint>
#include <string_view>
#include <vector>

#include "import/GpxFile.h"

namespace {

// The whole degrees a coordinate text begins with.
int Degrees(std::string_view text) {
  int degrees = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 4; ++i)
    degrees = degrees * 10 + (text[i] - '0');
  return degrees;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<kx::PointRow> rows;
  if (!kx::ReadGpxText(text, rows) && !rows.empty())
    __builtin_trap();
  for (const kx::PointRow& row : rows) {
    const std::string_view latitude = row.Latitude;
    const std::string_view longitude = row.Longitude;
    const bool northSouth = latitude.ends_with(" N") || latitude.ends_with(" S");
    const bool eastWest = longitude.ends_with(" E") || longitude.ends_with(" W");
    if (row.Name.empty() || row.Radius != kx::kGpxRadius || !northSouth || !eastWest ||
        Degrees(latitude) > 90 || Degrees(longitude) > 180)
      __builtin_trap();
  }
  return 0;
}
