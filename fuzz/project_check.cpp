// Arbitrary bytes as a project: check it and print the findings both ways.
// Announcement files are judged by their names' last character, so every
// kind of file finding is reached without touching the disk.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "check/ProjectCheck.h"
#include "export/ExportFileSystem.h"
#include "project/ProjectDocument.h"

namespace {

class NamedFiles : public kx::ExportFileSystem {
public:
  std::unique_ptr<kx::ByteSink> CreateFile(const std::string&) override { return nullptr; }
  bool ForceDirectories(const std::string&) override { return false; }
  bool CopyFile(const std::string&, const std::string&) override { return false; }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    if (!IsRegularFile(path) || path.back() == '4')
      return std::nullopt; // "4": there but not readable
    return path.size();
  }
  bool IsRegularFile(const std::string& path) override {
    return !path.empty() && path.back() >= '1' && path.back() <= '4';
  }
  bool SyncFileSystem(const std::string&) override { return false; }
  std::vector<kx::Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths) override {
    std::vector<kx::Mp3Facts> facts(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const char last = paths[i].back();
      facts[i].verdict = last == '1'   ? kx::Mp3Facts::Verdict::Ok
                         : last == '2' ? kx::Mp3Facts::Verdict::Damaged
                                       : kx::Mp3Facts::Verdict::NotMpeg;
      facts[i].problem = "\x01 bad \xff";
      facts[i].error = "\"not\"";
    }
    return facts;
  }
};

void Expect(bool condition) {
  if (!condition)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pugi::xml_document document;
  if (!kx::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size), document))
    return 0;
  NamedFiles files;
  const kx::CheckReport report = kx::CheckProject(document, files);
  Expect(report.Errors + report.Warnings == report.Findings.size());
  Expect(std::is_sorted(report.Findings.begin(), report.Findings.end(),
                        [](const kx::Finding& a, const kx::Finding& b) {
                          return std::tie(a.Route, a.Direction, a.Station, a.File, a.Code) <
                                 std::tie(b.Route, b.Direction, b.Station, b.File, b.Code);
                        }));
  // One line per finding and the count line, whatever the names hold.
  const std::string text = kx::FormatFindingsText(report);
  Expect(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
         report.Findings.size() + 1);
  // No raw control character inside a JSON string: only the line breaks
  // between findings.
  const std::string json = kx::FormatFindingsJson(report);
  for (char c : json)
    Expect(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
  Expect(static_cast<std::size_t>(std::count(json.begin(), json.end(), '\n')) ==
         report.Findings.size() + (report.Findings.empty() ? 1 : 2));
  return 0;
}
