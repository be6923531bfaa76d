#pragma once

// Every file operation of the export goes through this interface, so that
// tests can write to memory and make any operation fail at a chosen point.
// Writing is separate from committing: the worker fills a ByteSink; the file
// system owns opening, closing and flushing.
//
// An export writes into one ExportDestination, opened once at its start: the
// system's destination holds the folder open and reaches everything through
// that descriptor, so a renamed or unmounted path never redirects the export
// and a link inside the folder is never followed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/Mp3Info.h"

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

enum class EntryKind { File, Folder, Link, Other };

struct FolderEntry {
  std::string Name;
  EntryKind Kind = EntryKind::Other;
};

// The folder an export writes into. Names are relative to it, a route
// folder and a file joined by '/' ("rt000fl/afile000.mp3").
class ExportDestination {
public:
  virtual ~ExportDestination() = default;

  // Creates a file for writing, replacing whatever file or link has the name.
  virtual std::unique_ptr<ByteSink> CreateFile(const std::string& name) = 0;
  // Creates a folder directly in the destination; true also when it exists.
  virtual bool MakeFolder(const std::string& name) = 0;
  // Copies a regular file from anywhere to `name`, as CreateFile replaces.
  virtual bool CopyFile(const std::string& source, const std::string& name) = 0;
  // The entries of the destination ("") or of one of its folders; nothing
  // when it cannot be read. Links are listed as links, never followed.
  virtual std::optional<std::vector<FolderEntry>> List(const std::string& folder) = 0;
  // Removes one file or link, or one empty folder.
  virtual bool Remove(const std::string& name, bool folder) = 0;
  // The device name in this destination (a route file, a route folder or a
  // copy in one) through which reading `source` passes, or which holds the
  // same file; nothing when reading it never touches the device's names.
  virtual std::optional<std::string> DeviceEntryOf(const std::string& source) = 0;
  // Copies `source` to a private place outside the destination and gives
  // its path there, valid until the destination is closed.
  virtual std::optional<std::string> Stash(const std::string& source) = 0;
  // Puts everything written on the device.
  virtual bool Sync() = 0;
};

// What the scan needs to know of an announcement file.
struct FileLook {
  bool regular = false;                      // as IsRegularFile
  std::optional<std::uint64_t> readableSize; // as ReadableFileSize, for a regular file
  std::optional<Mp3Facts> sound;             // as JudgeMp3Files, when judged while looking
};

class ExportFileSystem {
public:
  virtual ~ExportFileSystem() = default;

  // Opens an existing destination folder; null when it cannot be opened.
  // By default every operation goes by path through the calls below.
  virtual std::unique_ptr<ExportDestination> OpenDestination(const std::string& folder);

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
  // Every path looked at through the two calls above, in order; the
  // system's files look at them on all cores and judge their sound at once.
  virtual std::vector<FileLook> LookAtFiles(const std::vector<std::string>& paths);
  // What each announcement file holds as sound, in order; by default read
  // from the disk on all cores through the run's cache.
  virtual std::vector<Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths);

  // Used by the default destination only. A file system that cannot list
  // its folders shows them empty, so an export removes nothing from it.
  virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path);
  virtual bool RemoveEntry(const std::string& path, bool folder);
  // A new private folder for stashed sources ("" on failure), and its removal.
  virtual std::string MakeScratchFolder();
  virtual void RemoveScratchFolder(const std::string& path);
};

// The operating system's files.
ExportFileSystem& SystemFileSystem();

// Passes every call on to another file system: a wrapper overrides only what
// it changes.
class ForwardingFileSystem : public ExportFileSystem {
public:
  explicit ForwardingFileSystem(ExportFileSystem& inner = SystemFileSystem()) : inner_(inner) {}

  std::unique_ptr<ExportDestination> OpenDestination(const std::string& folder) override {
    return inner_.OpenDestination(folder);
  }
  std::unique_ptr<ByteSink> CreateFile(const std::string& path) override {
    return inner_.CreateFile(path);
  }
  bool ForceDirectories(const std::string& path) override { return inner_.ForceDirectories(path); }
  bool CopyFile(const std::string& source, const std::string& target) override {
    return inner_.CopyFile(source, target);
  }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    return inner_.ReadableFileSize(path);
  }
  bool IsRegularFile(const std::string& path) override { return inner_.IsRegularFile(path); }
  bool SyncFileSystem(const std::string& folder) override { return inner_.SyncFileSystem(folder); }
  std::vector<FileLook> LookAtFiles(const std::vector<std::string>& paths) override {
    return inner_.LookAtFiles(paths);
  }
  std::vector<Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths) override {
    return inner_.JudgeMp3Files(paths);
  }
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) override {
    return inner_.ListFolder(path);
  }
  bool RemoveEntry(const std::string& path, bool folder) override {
    return inner_.RemoveEntry(path, folder);
  }
  std::string MakeScratchFolder() override { return inner_.MakeScratchFolder(); }
  void RemoveScratchFolder(const std::string& path) override { inner_.RemoveScratchFolder(path); }

protected:
  ExportFileSystem& inner_;
};

// How the operating system's files are looked at: on all cores, each file
// opened once for its size and its sound, judged through `cache`.
std::vector<FileLook> LookAtSystemFiles(const std::vector<std::string>& paths, Mp3Cache& cache);

} // namespace kx
