// Arbitrary bytes as a point file of any kind, named by its extension or by
// the caller: a file that gives no rows always says why, and every row read
// carries a full set of texts.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "import/PointFiles.h"

namespace {

class QuietSink : public kx::MessageSink {
public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

std::string Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path made = base / ("kx_fuzz_points_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made.string();
  }();
  return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  // The first byte picks the file's name and whether the kind is named.
  static const char* const kNames[] = {"p.chp", "p.WPT", "p.kml", "p.gpx", "p.Kmz", "p.txt", "p"};
  const std::string file = Folder() + "/" + kNames[data[0] % 7];
  std::optional<kx::PointFileKind> kind;
  if (data[0] & 0x80)
    kind = static_cast<kx::PointFileKind>((data[0] >> 3) % 5);
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
  }
  QuietSink messages;
  std::vector<kx::PointRow> rows;
  const kx::PointFileRead read = kx::ReadPointRows(file, kind, rows, messages);
  std::remove(file.c_str());
  if (read.Read == !read.Failure.empty() || (!read.Kind && !rows.empty()))
    __builtin_trap();
  for (const kx::PointRow& row : rows)
    if (row.Name.empty() || row.Latitude.empty() || row.Longitude.empty() || row.Radius.empty())
      __builtin_trap();
  return 0;
}
