// kxroute export and kxroute scan: the export wizard's checks and the export
// worker, driven from the command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "cli/Commands.h"
#include "export/ExportResult.h"
#include "export/ExportThread.h"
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

// One line on the terminal, redrawn in place.
class TerminalProgress : public ProgressView {
public:
  void SetProgressPosition(int percent) override { percent_ = percent; }
  void SetCurrentOperation(const std::string& text) override {
    operation_ = text;
    Draw();
  }
  void SetTimeElapsed(const std::string& text) override {
    elapsed_ = text;
    Draw();
  }
  void SetTimeRemained(const std::string& text) override {
    remained_ = text;
    Draw();
  }
  void Finish() {
    if (drawn_)
      std::fputc('\n', stderr);
  }

private:
  void Draw() {
    constexpr int kWidth = 30;
    const int filled = percent_ * kWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s / %s  %s", bar.c_str(), percent_,
                 elapsed_.c_str(), remained_.c_str(), Shortened(operation_, 40).c_str());
    std::fflush(stderr);
    drawn_ = true;
  }

  // At most `limit` characters of UTF-8 text, so the line never wraps.
  static std::string Shortened(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > limit)
        return text.substr(0, i) + "…";
    }
    return text;
  }

  int percent_ = 0;
  std::string operation_;
  std::string elapsed_ = Tr(KX_TEXT("kx::Core", "0 мин, 0 сек"));
  std::string remained_ = "---";
  bool drawn_ = false;
};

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

int RunExport(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: kxroute export PROJECT.kxrtp DEST_DIR\n", stderr);
    return kExitUsage;
  }
  pugi::xml_document document;
  if (!LoadProject(args[0], document))
    return kExitFailed;
  const ScanResult scan = ScanProject(document);
  for (const std::string& line : scan.Errors)
    PrintLine(stderr, line);
  if (!scan.ExportAllowed)
    return kExitFailed;

  const std::string& dest = args[1];
  if (!CheckFreeSpace(VolumeFolder(dest), scan.TotalSize)) {
    PrintLine(stderr, Tr(kMsgNoSpace));
    return kExitFailed;
  }

  TerminalProgress progress;
  TExportThread worker;
  worker.Document = &document;
  worker.TotalBytes = scan.TotalSize;
  worker.DestDir = dest;
  if (::isatty(STDERR_FILENO))
    worker.View = &progress;
  // Nothing else runs meanwhile, so the reports may run on the worker's thread.
  worker.Start();
  worker.WaitFor();
  progress.Finish();

  if (worker.ResultCode() != kExportOk) {
    PrintLine(stderr, Tr(ExportErrorMessage(worker.ResultCode())));
    return kExitFailed;
  }
  return kExitOk;
}

} // namespace kx::cli
