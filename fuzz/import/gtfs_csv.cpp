// Arbitrary bytes as a CSV file, read twice: through a one-byte block fed one
// byte at a time and through one large block. Both reads must give the same
// rows, lines and ending; lines never go back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/gtfs/CsvReader.h"

namespace {

struct Reading {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::uint64_t> lines;
  kx::gtfs::CsvReader::Status status = kx::gtfs::CsvReader::Status::Row;
  std::uint64_t lastLine = 0;
};

Reading ReadAll(std::string_view bytes, std::size_t block, std::size_t chunk) {
  kx::gtfs::MemorySource source(bytes, chunk);
  kx::gtfs::CsvReader reader(source, block);
  Reading out;
  while (reader.Next()) {
    out.rows.emplace_back();
    for (std::size_t i = 0; i < reader.FieldCount(); ++i)
      out.rows.back().emplace_back(reader.Field(static_cast<int>(i)));
    if (reader.FieldCount() == 0 || (!out.lines.empty() && reader.Line() <= out.lines.back()))
      __builtin_trap();
    out.lines.push_back(reader.Line());
  }
  out.status = reader.status();
  out.lastLine = reader.Line();
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Reading small = ReadAll(bytes, 1, 1);
  const Reading large = ReadAll(bytes, 1 << 17, 1 << 17);
  if (small.rows != large.rows || small.lines != large.lines || small.status != large.status ||
      small.lastLine != large.lastLine)
    __builtin_trap();
  if (small.status == kx::gtfs::CsvReader::Status::Row)
    __builtin_trap();
  return 0;
}
