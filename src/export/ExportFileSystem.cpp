/*
 * Provides the operating system's file system for the export, and the default destination that
 * reaches a folder by path. PathDestination prefixes each name with its folder and passes the call
 * to the file system that created it. It makes a scratch folder for stashed sources on the first
 * Stash and removes it when destroyed. SystemFiles works through POSIX calls and std::filesystem,
 * and opens its destinations through DestinationFolder instead. LookAtSystemFiles inspects many
 * paths in parallel, and each index fills only its own result slot.
 */
#include "export/ExportFileSystem.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/AllCores.h"
#include "export/DestinationFolder.h"
#include "export/DeviceNames.h"

namespace kx {

namespace {

// A destination reached by path through a file system's calls: what test
// doubles and wrappers get unless they open destinations of their own.
class PathDestination : public ExportDestination {
public:
  PathDestination(ExportFileSystem& files, std::string folder)
      : files_(files), folder_(std::move(folder)) {
    // Ends the folder with '/' so that names join by plain concatenation. An empty folder stays
    // empty, and names are then relative to the working directory.
    if (!folder_.empty() && folder_.back() != '/')
      folder_ += '/';
  }
  ~PathDestination() override {
    // scratch_ is set only after a scratch folder was made, and its copies stay readable until
    // this destination is destroyed.
    if (!scratch_.empty())
      files_.RemoveScratchFolder(scratch_);
  }

  std::unique_ptr<ByteSink> CreateFile(const std::string& name) override {
    return files_.CreateFile(folder_ + name);
  }
  bool MakeFolder(const std::string& name) override {
    return files_.ForceDirectories(folder_ + name);
  }
  bool CopyFile(const std::string& source, const std::string& name) override {
    return files_.CopyFile(source, folder_ + name);
  }
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    return files_.ListFolder(folder_ + folder);
  }
  bool Remove(const std::string& name, bool folder) override {
    return files_.RemoveEntry(folder_ + name, folder);
  }
  // By the path as written: this destination knows nothing of links.
  std::optional<std::string> DeviceEntryOf(const std::string& source) override {
    // With an empty folder nothing matches, so nothing is stashed. For folder "/mnt/d/" and source
    // "/mnt/d/rt003fl/afile012.mp3", rest is "rt003fl/afile012.mp3". Both parts pass their name
    // checks, so rest is returned; a second slash makes IsCopyName fail.
    if (folder_.empty() || source.compare(0, folder_.size(), folder_) != 0)
      return std::nullopt;
    const std::string rest = source.substr(folder_.size());
    const std::size_t slash = rest.find('/');
    const bool device = slash == std::string::npos ? IsDirectionFileName(rest)
                                                   : IsRouteFolderName(rest.substr(0, slash)) &&
                                                         IsCopyName(rest.substr(slash + 1));
    return device ? std::optional<std::string>(rest) : std::nullopt;
  }
  std::optional<std::string> Stash(const std::string& source) override {
    // The scratch folder is made only on the first stash. If making it fails, scratch_ stays empty
    // and a later call tries again.
    if (scratch_.empty() && (scratch_ = files_.MakeScratchFolder()).empty())
      return std::nullopt;
    // Copies are named 0, 1, 2 in stash order, so two sources with the same base name never
    // collide. The counter also advances when a copy fails.
    const std::string copy = scratch_ + '/' + std::to_string(stashed_++);
    if (!files_.CopyFile(source, copy))
      return std::nullopt;
    return copy;
  }
  bool Sync() override { return files_.SyncFileSystem(folder_); }

private:
  ExportFileSystem& files_;
  std::string folder_;
  std::string scratch_;
  int stashed_ = 0;
};

class SystemFiles : public ExportFileSystem {
public:
  std::unique_ptr<ExportDestination> OpenDestination(const std::string& folder) override {
    return DestinationFolder::Open(folder);
  }

  std::unique_ptr<ByteSink> CreateFile(const std::string& path) override {
    // O_TRUNC empties an existing file. The 0666 mode is narrowed by the process umask.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
      return nullptr;
    return MakeFileSink(fd);
  }

  bool ForceDirectories(const std::string& path) override {
    std::error_code ec;
    // The error is ignored. Success is judged by a folder existing afterwards, which also covers
    // one that was already there.
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
  }

  bool CopyFile(const std::string& source, const std::string& target) override {
    // copy_file copies inside the kernel and refuses anything but a regular file.
    std::error_code ec;
    // overwrite_existing replaces a target file. Any failure sets ec, and the call returns false.
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                               ec);
    return !ec;
  }

  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    // Non-blocking, so that a pipe named as an announcement can never stall us.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      return std::nullopt;
    struct stat st {};
    // The size is taken from the descriptor, so it belongs to the file that was actually opened.
    bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok)
      return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
  }

  bool IsRegularFile(const std::string& path) override {
    struct stat st {};
    // stat follows links, so a link to a regular file counts as one.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  std::vector<FileLook> LookAtFiles(const std::vector<std::string>& paths) override {
    return LookAtSystemFiles(paths, SharedMp3Cache());
  }

  bool SyncFileSystem(const std::string& folder) override {
    // An empty folder means the working directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
      return false;
    // syncfs flushes the files, their folders and the folder entries of the
    // whole destination volume at once, and reports earlier write-back errors.
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
  }
};

} // namespace

std::vector<FileLook> LookAtSystemFiles(const std::vector<std::string>& paths, Mp3Cache& cache) {
  std::vector<FileLook> looks(paths.size());
  // Each call writes only looks[i], so the parallel calls share nothing but the path list and the
  // cache.
  ForEachOnAllCores(paths.size(), [&](std::size_t i) {
    const std::string& path = paths[i];
    FileLook& look = looks[i];
    struct stat st {};
    // Only a regular file is opened: never a device or a pipe.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return;
    look.regular = true;
    // The type is checked again on the descriptor, because the path may have changed between stat
    // and open. If that check fails, regular stays true but size and sound stay unset.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      look.readableSize = static_cast<std::uint64_t>(st.st_size);
      const std::int64_t modified =
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      look.sound = cache.GetOpen(path, fd, st.st_size, modified);
    }
    ::close(fd);
  });
  return looks;
}

// This default suits file systems without a destination of their own. The PathDestination keeps a
// reference to this file system, which must outlive it.
std::unique_ptr<ExportDestination> ExportFileSystem::OpenDestination(const std::string& folder) {
  return std::make_unique<PathDestination>(*this, folder);
}

// This default looks at one path at a time through IsRegularFile and ReadableFileSize, and leaves
// sound unset.
std::vector<FileLook> ExportFileSystem::LookAtFiles(const std::vector<std::string>& paths) {
  std::vector<FileLook> looks;
  looks.reserve(paths.size());
  for (const std::string& path : paths) {
    FileLook& look = looks.emplace_back();
    look.regular = IsRegularFile(path);
    if (look.regular)
      look.readableSize = ReadableFileSize(path);
  }
  return looks;
}

std::vector<Mp3Facts> ExportFileSystem::JudgeMp3Files(const std::vector<std::string>& paths) {
  return ProbeMp3Files(paths);
}

std::optional<std::vector<FolderEntry>> ExportFileSystem::ListFolder(const std::string&) {
  return std::vector<FolderEntry>{};
}

bool ExportFileSystem::RemoveEntry(const std::string&, bool) {
  return false;
}

std::string ExportFileSystem::MakeScratchFolder() {
  return MakePrivateTempFolder();
}

void ExportFileSystem::RemoveScratchFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

ExportFileSystem& SystemFileSystem() {
  // Never destroyed: a scan thread the wizard gave up on may still call it
  // while the program ends.
  static auto* files = new SystemFiles;
  return *files;
}

} // namespace kx
