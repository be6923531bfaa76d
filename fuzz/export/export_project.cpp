// Arbitrary bytes as a project: scan it, export it into a temporary folder
// and read the device files back. Announcement names are mapped onto three
// small files of our own, so the export never touches anything else.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "export/DeviceDecoder.h"
#include "project/Elements.h"
#include "export/ExportThread.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxRoutes = 8;
constexpr std::size_t kMaxAnnouncements = 300;

// Real files below the work folder; sources come from a fixed set.
class SandboxFiles : public kx::ExportFileSystem {
public:
  explicit SandboxFiles(const fs::path& work) : sources_(work / "sources") {
    fs::create_directories(sources_);
    for (int i = 0; i < 3; ++i)
      std::ofstream(sources_ / std::to_string(i)) << std::string(static_cast<std::size_t>(i) * 7, 'x');
  }

  std::unique_ptr<kx::ByteSink> CreateFile(const std::string& path) override {
    return kx::SystemFileSystem().CreateFile(path);
  }
  bool ForceDirectories(const std::string& path) override {
    return kx::SystemFileSystem().ForceDirectories(path);
  }
  bool CopyFile(const std::string& source, const std::string& target) override {
    return Exists(source) && kx::SystemFileSystem().CopyFile(Source(source), target);
  }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    if (!Exists(path))
      return std::nullopt;
    return kx::SystemFileSystem().ReadableFileSize(Source(path));
  }
  bool IsRegularFile(const std::string& path) override { return Exists(path); }
  bool SyncFileSystem(const std::string&) override { return true; }
  // The sources stand in for sound files: every one counts as sound, so that
  // the scan blocks exactly what the worker refuses.
  std::vector<kx::Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths) override {
    std::vector<kx::Mp3Facts> facts(paths.size());
    for (kx::Mp3Facts& f : facts)
      f.verdict = kx::Mp3Facts::Verdict::Ok;
    return facts;
  }

private:
  // Names that start with "missing" stand for files that are not there.
  static bool Exists(const std::string& name) { return !name.empty() && name.rfind("missing", 0) != 0; }
  std::string Source(const std::string& name) const {
    return (sources_ / std::to_string(std::hash<std::string>()(name) % 3)).string();
  }

  fs::path sources_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t CountAnnouncements(pugi::xml_node root) {
  std::size_t count = 0;
  for (pugi::xml_node route : kx::Elements(root)) {
    for (const char* direction : {kx::tag::StationsForward, kx::tag::StationsReverse})
      for (pugi::xml_node station : kx::Elements(kx::FindChild(route, direction)))
        count += kx::ElementCount(kx::FindChild(station, kx::tag::Files));
    count += kx::ElementCount(kx::FindChild(kx::FindChild(route, kx::tag::SharedFiles), kx::tag::Files));
  }
  return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path work = fs::temp_directory_path() / ("kx_fuzz_export_" + std::to_string(::getpid()));
  static SandboxFiles files(work);
  const fs::path dest = work / "dest";

  pugi::xml_document document;
  if (!kx::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size), document))
    return 0;
  pugi::xml_node root = kx::ProjectRoot(document);
  while (kx::ElementCount(root) > kMaxRoutes)
    root.remove_child(kx::ElementAt(root, kMaxRoutes));

  const kx::ScanResult scan = kx::ScanProject(document, files);
  if (CountAnnouncements(root) > kMaxAnnouncements)
    return 0;

  fs::remove_all(dest);
  fs::create_directories(dest);
  kx::ProgressClock clock;
  kx::TExportThread worker(files);
  worker.Document = &document;
  worker.TotalBytes = scan.TotalSize;
  worker.DestDir = dest.string();
  worker.Clock = &clock;
  worker.Execute();

  // Every file exists and every operation succeeds here, so the scan's verdict
  // and the worker's result must agree.
  if (scan.ExportAllowed != (worker.ResultCode() == 0))
    __builtin_trap();
  if (worker.ResultCode() != 0)
    return 0;
  if (worker.DoneBytes() != scan.TotalSize)
    __builtin_trap();
  auto records = kx::DecodeRouteList(ReadFile(dest / kx::kRouteListFileName));
  if (records.size() != kx::ElementCount(root))
    __builtin_trap();
  std::size_t position = 0;
  for (pugi::xml_node route : kx::Elements(root)) {
    for (char direction : {'f', 'r'}) {
      kx::DecodedDirection decoded =
          kx::DecodeDirectionFile(ReadFile(dest / kx::DirectionFileName(position, direction)));
      pugi::xml_node stations =
          kx::FindChild(route, direction == 'f' ? kx::tag::StationsForward : kx::tag::StationsReverse);
      if (decoded.Stations.size() != kx::ElementCount(stations))
        __builtin_trap();
    }
    ++position;
  }
  return 0;
}
