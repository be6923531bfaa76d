// kxroute export and kxroute scan: the export wizard's checks and the export
// to one or several disks, driven from the command line.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

#include "cli/Commands.h"
#include "cli/TerminalProgress.h"
#include "export/ExportResult.h"
#include "export/FleetExport.h"
#include "export/ProjectScan.h"
#include "export/Volumes.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "text/Translation.h"

namespace kx::cli {

void PrintLine(std::FILE* out, const std::string& text) {
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
}

bool LoadProject(const std::string& path, pugi::xml_document& document) {
  switch (LoadDocumentFile(path, document)) {
  case LoadStatus::Ok:
    return true;
  case LoadStatus::NotFound:
    PrintLine(stderr, Tr(kMsgProjectNotFound));
    return false;
  case LoadStatus::Malformed:
    break;
  }
  PrintLine(stderr, Tr(kMsgProjectLoadError));
  return false;
}

namespace {

// The folder whose volume receives the export: the destination, or its
// nearest existing parent while it does not exist yet.
std::string VolumeFolder(const std::string& dest) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(dest, ec);
  while (!folder.empty() && !std::filesystem::is_directory(folder, ec) &&
         folder != folder.parent_path())
    folder = folder.parent_path();
  return folder.string();
}

} // namespace

int RunScan(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: kxroute scan PROJECT.kxrtp\n", stderr);
    return kExitUsage;
  }
  pugi::xml_document document;
  if (!LoadProject(args[0], document))
    return kExitFailed;
  const ScanResult scan = ScanProject(document);
  // The wizard's first page, line by line.
  PrintLine(stdout,
            Fill(Tr(KX_TEXT("kx::Core", "Маршрутов: %1")), {std::to_string(scan.RouteCount)}));
  PrintLine(stdout,
            Fill(Tr(KX_TEXT("kx::Core", "Объявлений: %1")), {std::to_string(scan.StationCount)}));
  PrintLine(stdout, Fill(Tr(KX_TEXT("kx::Core", "Файлов: %1")), {std::to_string(scan.FileCount)}));
  PrintLine(stdout, Fill(Tr(KX_TEXT("kx::Core", "Общий размер файлов: %1")),
                         {FormatTotalSize(scan.TotalSize)}));
  if (!scan.Errors.empty()) {
    PrintLine(stdout, Tr(KX_TEXT("kx::Core", "Ошибки при экспорте:")));
    for (const std::string& line : scan.Errors)
      PrintLine(stdout, line);
  }
  return scan.ExportAllowed ? kExitOk : kExitFailed;
}

namespace {

constexpr const char* kExportUsage =
    "usage: kxroute export PROJECT.kxrtp DEST_DIR [DEST_DIR...] [--no-verify] [--eject]\n";

// The same folder named twice would have two workers writing the same files.
std::optional<std::string> RepeatedDestination(const std::vector<std::string>& destinations) {
  std::set<std::string> seen;
  for (const std::string& dest : destinations) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(dest, ec);
    if (ec)
      path = std::filesystem::absolute(dest, ec).lexically_normal();
    std::string key = path.string();
    while (key.size() > 1 && key.back() == '/')
      key.pop_back();
    if (!seen.insert(key).second)
      return dest;
  }
  return std::nullopt;
}

// One disk's result: the destination, then what became of it.
void PrintOutcome(const DiskOutcome& outcome) {
  std::string text;
  if (outcome.Code != kExportOk)
    text = Tr(ExportErrorMessage(outcome.Code));
  else
    text = Tr(outcome.Verified ? kStatusVerified : kStatusDone);
  PrintLine(stdout, outcome.Dest + ": " + text);
  for (const std::string& line : outcome.Differences)
    PrintLine(stdout, "  " + line);
}

} // namespace

int RunExport(const std::vector<std::string>& args) {
  bool verify = true;
  bool eject = false;
  std::vector<std::string> names;
  for (const std::string& arg : args) {
    if (arg == "--no-verify") {
      verify = false;
    } else if (arg == "--eject") {
      eject = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fputs(kExportUsage, stderr);
      return kExitUsage;
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() < 2) {
    std::fputs(kExportUsage, stderr);
    return kExitUsage;
  }
  const std::vector<std::string> destinations(names.begin() + 1, names.end());
  if (const std::optional<std::string> twice = RepeatedDestination(destinations)) {
    PrintLine(stderr,
              Fill(Tr(KX_TEXT("kx::Core", "Каталог назначения указан дважды: %1")), {*twice}));
    return kExitUsage;
  }
  pugi::xml_document document;
  if (!LoadProject(names[0], document))
    return kExitFailed;
  const ScanResult scan = ScanProject(document);
  for (const std::string& line : scan.Errors)
    PrintLine(stderr, line);
  if (!scan.ExportAllowed)
    return kExitFailed;

  // A disk without room is refused alone; the others are written.
  std::vector<std::size_t> fleetDisk(destinations.size(), destinations.size());
  FleetExport fleet;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    if (CheckFreeSpace(VolumeFolder(destinations[i]), scan.TotalSize)) {
      fleetDisk[i] = fleet.Destinations.size();
      fleet.Destinations.push_back(destinations[i]);
    }
  }
  TerminalProgress progress(fleet.Destinations);
  if (::isatty(STDERR_FILENO)) {
    for (std::size_t disk = 0; disk < fleet.DiskCount(); ++disk)
      fleet.Views.push_back(progress.View(disk));
    fleet.OnDiskDone = [&progress](std::size_t disk) { progress.DiskDone(disk); };
  }
  fleet.Document = &document;
  fleet.TotalBytes = scan.TotalSize;
  fleet.Verify = verify;
  // Nothing else runs meanwhile, so the reports may run on the workers' threads.
  fleet.Start();
  fleet.WaitFor();
  progress.Finish();

  bool allDone = true;
  std::vector<std::string> written;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    if (fleetDisk[i] < fleet.DiskCount()) {
      const DiskOutcome& outcome = fleet.Outcome(fleetDisk[i]);
      PrintOutcome(outcome);
      allDone = allDone && outcome.Code == kExportOk;
      if (outcome.Code == kExportOk)
        written.push_back(destinations[i]);
    } else {
      PrintLine(stdout, destinations[i] + ": " + Tr(kMsgNoSpace));
      allDone = false;
    }
  }
  // Only a disk that was written well (and read back, unless told not to)
  // is let go; a failed one stays mounted for a look at what it holds.
  if (eject && !EjectDisks(written))
    allDone = false;
  return std::fflush(stdout) == 0 && allDone ? kExitOk : kExitFailed;
}

} // namespace kx::cli
