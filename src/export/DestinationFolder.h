#pragma once

// The system's export destination: the folder is opened once and everything
// inside it is reached from that descriptor. Nothing inside is ever reached
// through a link: a link where a device file or folder must go is replaced,
// since those names belong to the device. A file is replaced by unlinking the
// old one first, so a file linked elsewhere keeps its contents.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "export/ExportFileSystem.h"

namespace kx {

struct FileIdentity {
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

class DestinationFolder : public ExportDestination {
public:
  // Null when `path` is not a folder that can be opened.
  static std::unique_ptr<DestinationFolder> Open(const std::string& path);
  ~DestinationFolder() override;

  std::unique_ptr<ByteSink> CreateFile(const std::string& name) override;
  bool MakeFolder(const std::string& name) override;
  bool CopyFile(const std::string& source, const std::string& name) override;
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override;
  bool Remove(const std::string& name, bool folder) override;
  std::optional<std::string> DeviceEntryOf(const std::string& source) override;
  std::optional<std::string> Stash(const std::string& source) override;
  bool Sync() override;

private:
  DestinationFolder(int fd, FileIdentity self) : fd_(fd), self_(self) {}
  // The folder holding `name` (the destination or one route folder, never
  // through a link) and the last part of the name; -1 when it cannot be opened.
  int ParentOf(const std::string& name, std::string& leaf);
  void ForgetFolder();
  void IndexDeviceFiles();
  std::optional<FileIdentity> FolderIdentity(const std::string& path);

  int fd_;
  FileIdentity self_;
  // The route folder last written into, kept open between copies.
  std::string folderName_;
  int folderFd_ = -1;
  // What the device's names in the destination hold, taken once.
  bool indexed_ = false;
  std::map<FileIdentity, std::string> deviceFiles_;
  std::map<FileIdentity, std::string> deviceFolders_;
  std::map<std::string, std::optional<FileIdentity>> folderIdentities_;
  std::string stash_;
  int stashed_ = 0;
};

// A new folder only we can enter, in the system's temporary folder; "" on failure.
std::string MakePrivateTempFolder();
// A sink writing to an open descriptor, which it owns.
std::unique_ptr<ByteSink> MakeFileSink(int fd);

} // namespace kx
