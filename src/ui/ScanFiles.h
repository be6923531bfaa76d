#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "export/ExportFileSystem.h"

namespace kx {

// The files one scan reads, until the scan is dropped: from then on every
// file is missing, so that a scan left running finishes at once and never
// again touches the wizard's file system (at the program's exit that object
// is being destroyed).
class ScanFiles : public ExportFileSystem {
public:
  explicit ScanFiles(ExportFileSystem& files) : files_(files) {}
  void Drop() { dropped_ = true; }

  bool IsRegularFile(const std::string& path) override {
    return !dropped_ && files_.IsRegularFile(path);
  }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    if (dropped_)
      return std::nullopt;
    return files_.ReadableFileSize(path);
  }
  // A scan only reads.
  std::unique_ptr<ByteSink> CreateFile(const std::string&) override { return nullptr; }
  bool ForceDirectories(const std::string&) override { return false; }
  bool CopyFile(const std::string&, const std::string&) override { return false; }
  bool SyncFileSystem(const std::string&) override { return false; }

private:
  ExportFileSystem& files_;
  std::atomic<bool> dropped_{false};
};

} // namespace kx
