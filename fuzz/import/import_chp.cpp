// Arbitrary bytes as a check-point file: read, sort and list its points; the
// points kept must respect the bounds the reader promises.
#include <cstdint>
#include <string_view>

#include "import/CheckPointFile.h"
#include "text/Collation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kx::CheckPointList points =
      kx::ParseCheckPoints(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const kx::TCheckPoint& point = points[i];
    if (point.Radius < kx::kMinCheckPointRadius || point.Radius > kx::kMaxCheckPointRadius ||
        point.Parameter < 0 || point.Parameter > kx::kMaxCheckPointParameter)
      __builtin_trap();
    if (point.IsCircle() && !(point.Latitude >= -90 && point.Latitude <= 90 &&
                              point.Longitude >= -180 && point.Longitude <= 180))
      __builtin_trap();
    if ((point.PExt && point.PExt->empty()) || (point.PInt && point.PInt->empty()))
      __builtin_trap();
    if (i > 0 && kx::CompareTextNoCase(points[i - 1].Name, point.Name) > 0)
      __builtin_trap();
  }
  kx::CheckPointRows(points);
  return 0;
}
