#pragma once

// Every file operation of the export goes through this interface, so that
// tests can write to memory and make any operation fail at a chosen point.
// Writing is separate from committing: the worker fills a ByteSink; the file
// system owns opening, closing and flushing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kx {

// An open file being written.
class ByteSink {
public:
  virtual ~ByteSink() = default;
  // Writes the whole block; gives the number of bytes that reached the file,
  // fewer when the disk is full or the medium is gone.
  virtual std::size_t Write(const char* data, std::size_t size) = 0;
  // Closes the file; false when the system reports a failed write.
  virtual bool Close() = 0;
};

class ExportFileSystem {
public:
  virtual ~ExportFileSystem() = default;

  // Creates (or truncates) a file for writing; null on failure.
  virtual std::unique_ptr<ByteSink> CreateFile(const std::string& path) = 0;
  // Creates a folder with every missing parent; true also when it exists.
  virtual bool ForceDirectories(const std::string& path) = 0;
  // Copies a regular file, overwriting the target.
  virtual bool CopyFile(const std::string& source, const std::string& target) = 0;
  // Opens a file for reading and takes its size; nothing when it cannot be opened.
  virtual std::optional<std::uint64_t> ReadableFileSize(const std::string& path) = 0;
  // True only for an existing regular file (or a link to one): folders,
  // devices and pipes never count as announcement files.
  virtual bool IsRegularFile(const std::string& path) = 0;
  // Puts everything written below `folder` on the device.
  virtual bool SyncFileSystem(const std::string& folder) = 0;
};

// The operating system's files.
ExportFileSystem& SystemFileSystem();

} // namespace kx
