#pragma once

// The export wizard's first page without its window: the scan of a project
// before an export, and the text of its total size.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "export/ExportFileSystem.h"
#include "text/Translation.h"

namespace kx {

inline constexpr const char* kFileNotFound = KX_TEXT("kx::Core", "Не найден файл: ");
inline constexpr const char* kFileNoAccess = KX_TEXT("kx::Core", "Нет доступа к файлу: ");
inline constexpr const char* kFileNotMp3 = KX_TEXT("kx::Core", "Файл не является файлом MP3: ");
inline constexpr const char* kFileDamaged = KX_TEXT("kx::Core", "Файл MP3 повреждён: ");

struct ScanResult {
  std::int64_t RouteCount = 0;
  std::int64_t StationCount = 0; // both directions of every route
  std::int64_t FileCount = 0;    // every announcement entry, shared ones included
  std::uint64_t TotalSize = 0;   // bytes of the announcement files that could be opened
  // In document order; then one line per announcement whose file is not MPEG
  // audio or is damaged, naming the route and the station.
  std::vector<std::string> Errors;
  // False when a file is missing or not MPEG audio, or the format cannot hold the project.
  bool ExportAllowed = true;
};

// Counts the project, checks every announcement's file and sums the sizes.
// Within each route: forward stations' files, reverse stations' files, then
// the shared files. Reads the document only; the files that can be read are
// judged as sound on all cores.
ScanResult ScanProject(const pugi::xml_document& document,
                       ExportFileSystem& files = SystemFileSystem());

// "0.00 Kb", "1.50 Mb", "2.25 Gb" with the given decimal separator.
std::string FormatTotalSize(std::uint64_t bytes, const std::string& decimalSeparator);
// The same with the user's locale's decimal separator.
std::string FormatTotalSize(std::uint64_t bytes);
// The decimal separator of the user's locale ("." when it cannot be read).
std::string LocaleDecimalSeparator();

} // namespace kx
