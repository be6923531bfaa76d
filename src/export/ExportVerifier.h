#pragma once

// Reads an exported disk back and compares it with what the export of the
// project writes: cheap sticks lose writes without a word, and the operator
// learns it only on the bus.
//
// The export is run again in memory through the same worker, so the expected
// bytes of the device files are exactly what an export writes today, and
// every copy is known by the source it comes from. The disk is then read
// past the page cache: what the kernel still holds from the write says
// nothing about what reached the medium.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "export/ExportFileSystem.h"

namespace kx {

// What an export of a project puts in its destination, by the name inside it
// ("rt000f.dat", "rt000fl/afile000.mp3").
struct ExportImage {
  int Code = 0;                               // the worker's result code
  std::map<std::string, std::string> Written; // device files: name -> bytes
  std::map<std::string, std::string> Copies;  // copies: name -> source path
  std::string FailedSource;                   // the source that stopped the export, if one did
};

// Runs the export of `document` into memory. Sources are only looked at
// (their sizes) through `sources`; nothing is read or written on any disk.
ExportImage ImageOfExport(const pugi::xml_document& document,
                          ExportFileSystem& sources = SystemFileSystem());

struct VerifyResult {
  // One line per file that differs, or per reason the check could not be
  // made, in the session's language. Empty: the disk holds the export.
  std::vector<std::string> Differences;
  std::size_t FilesChecked = 0;
  std::uint64_t BytesChecked = 0; // bytes read back from the disk

  bool Matches() const { return Differences.empty(); }
};

// Compares the export of `document` with what `destFolder` holds.
VerifyResult VerifyExport(const pugi::xml_document& document, const std::string& destFolder,
                          ExportFileSystem& sources = SystemFileSystem());
// The same against an image made once, for several disks written from one project.
VerifyResult VerifyExport(const ExportImage& image, const std::string& destFolder);

} // namespace kx
