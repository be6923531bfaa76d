// kxroute dump: the device files of an export as readable text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "export/DeviceDecoder.h"
#include "text/Codepage.h"

namespace kx::cli {

namespace {

namespace fs = std::filesystem;

// Gives nullopt when the path is missing, is not a regular file, or cannot be tested.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that failed to open is neither good nor at end of file, so it yields nullopt. An
  // empty file yields an empty string.
  if (!in.good() && !in.eof())
    return std::nullopt;
  return bytes;
}

std::string Quoted(const std::string& cp1251) { return "\"" + Cp1251ToUtf8(cp1251) + "\""; }

// A device path (rt000fl\afile000.mp3) as the file it names below the destination.
fs::path DiskPath(const fs::path& dest, const std::string& devicePath) {
  // Splits on backslashes and appends each piece. For example, "rt000fl\afile000.mp3" under dest
  // becomes dest/"rt000fl"/"afile000.mp3".
  fs::path path = dest;
  std::size_t start = 0;
  while (start <= devicePath.size()) {
    std::size_t end = devicePath.find('\\', start);
    if (end == std::string::npos)
      end = devicePath.size();
    path /= devicePath.substr(start, end - start);
    // After the last piece, start becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return path;
}

class Dumper {
public:
  explicit Dumper(fs::path dest) : dest_(std::move(dest)) {}

  void FileRecord(const char* kind, std::size_t index, const DecodedFileRecord& record,
                  bool shared) {
    // Shared and station records pack their flags differently, so only shared ones print
    // SharedFileIdx and SharedFileType.
    const AnnouncementFlags f =
        shared ? UnpackSharedFlags(record.Flags) : UnpackStationFileFlags(record.Flags);
    std::printf("%s %zu: %s, delay %u, flags 0x%04X (PlayOn %u, DelayStart %u, InNum %u, "
                "InState %u",
                kind, index, Cp1251ToUtf8(record.Path).c_str(), record.Delay, record.Flags,
                f.PlayOn, f.DelayStart, f.InNum, f.InState);
    if (shared)
      std::printf(", SharedFileIdx %u, SharedFileType %u", f.SharedFileIdx, f.SharedFileType);
    std::printf(")");
    std::error_code ec;
    // An error while testing the path also counts as a missing copy.
    if (!fs::is_regular_file(DiskPath(dest_, record.Path), ec))
      std::printf(" [copy missing]");
    std::printf("\n");
  }

  void Direction(const std::string& name, const DecodedDirection& d) {
    std::printf("%s: route %s, type %u, control %u, shared %zu, stations %zu\n", name.c_str(),
                Quoted(d.RouteName).c_str(), d.Type, d.Control, d.Shared.size(),
                d.Stations.size());
    for (std::size_t i = 0; i < d.Shared.size(); ++i)
      FileRecord("  shared", i, d.Shared[i], true);
    for (std::size_t i = 0; i < d.Stations.size(); ++i) {
      const DecodedStation& s = d.Stations[i];
      // StationType is the low two bits of the station flags.
      std::printf("  station %zu: %s, flags 0x%08X (StationType %u), latitude %d, longitude %d, "
                  "radius %d, azimuth %d, capture angle %d, files %zu\n",
                  i, Quoted(s.Name).c_str(), s.Flags, s.Flags & 3u, s.Zone.Latitude,
                  s.Zone.Longitude, s.Zone.Radius, s.Zone.Azimut, s.Zone.DeltaAzimut,
                  s.Files.size());
      for (std::size_t k = 0; k < s.Files.size(); ++k)
        FileRecord("    file", k, s.Files[k], false);
    }
  }

private:
  fs::path dest_;
};

// Returns false so that callers can report and fail in one statement.
bool Malformed(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
  return false;
}

bool Dump(const fs::path& dest) {
  const std::string listName = kRouteListFileName;
  std::optional<std::string> list = ReadWholeFile(dest / listName);
  if (!list)
    return Malformed(listName, "cannot be read");
  std::vector<DecodedListRecord> records;
  try {
    records = DecodeRouteList(*list);
  } catch (const DeviceDecodeError& error) {
    return Malformed(listName, error.what());
  }
  std::printf("%s: %zu routes\n", listName.c_str(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    std::printf("route %zu: label %s, list %s\n", i, Quoted(records[i].Label).c_str(),
                Cp1251ToUtf8(records[i].ListName).c_str());

  Dumper dumper(dest);
  for (const DecodedListRecord& record : records) {
    // The sixth character is overwritten with 'f' or 'r' to name the forward and reverse direction
    // files, so shorter names cannot be dumped.
    if (record.ListName.size() < 6)
      return Malformed(listName, "list name too short: " + Cp1251ToUtf8(record.ListName));
    for (char direction : {'f', 'r'}) {
      std::string name = record.ListName;
      name[5] = direction;
      // The substitution is made on the CP1251 bytes; the result is converted to UTF-8 for the
      // disk path and for messages.
      name = Cp1251ToUtf8(name);
      std::optional<std::string> bytes = ReadWholeFile(dest / name);
      // The first file that cannot be read or decoded ends the dump, and whatever was already
      // printed stays on stdout.
      if (!bytes)
        return Malformed(name, "cannot be read");
      try {
        dumper.Direction(name, DecodeDirectionFile(*bytes));
      } catch (const DeviceDecodeError& error) {
        return Malformed(name, error.what());
      }
    }
  }
  return true;
}

} // namespace

int RunDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: kxroute dump DEST_DIR\n", stderr);
    return kExitUsage;
  }
  // Any malformed or unreadable file gives kExitFailed.
  return Dump(args[0]) ? kExitOk : kExitFailed;
}

} // namespace kx::cli
