// Arbitrary bytes as an OziExplorer waypoint file: a refusal always says why,
// and an accepted file never gives more rows than it has lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/WaypointFile.h"

namespace {

class CountingSink : public kx::MessageSink {
public:
  int Count = 0;
  void ShowMessage(const std::string&, const std::string&) override { ++Count; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<kx::PointRow> rows;
  CountingSink messages;
  const bool read = kx::ReadWaypointText(bytes, rows, messages);
  if (read != (messages.Count == 0) || (!read && !rows.empty()) || rows.size() > size)
    __builtin_trap();
  return 0;
}
