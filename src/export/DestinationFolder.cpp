/*
 * Carries out an export's file operations inside one destination folder. Every operation is
 * relative to a descriptor of that folder opened once by Open, plus a single cached descriptor for
 * the subfolder last used. Files are created by replacing whatever entry has the name without
 * writing through a link, and copied with copy_file_range, then sendfile, then plain reads and
 * writes. Device files already on the disk are indexed by device and inode, so DeviceEntryOf can
 * tell when a source path reaches one of them. Stash copies a source into a private temporary
 * folder that the destructor removes, and Sync flushes the whole destination volume.
 */
#include "export/DestinationFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/DeviceFormat.h"
#include "export/DeviceNames.h"

namespace kx {

namespace {

// Owns its descriptor: the destructor closes it unless Close already did.
class FileSink : public ByteSink {
public:
  explicit FileSink(int fd) : fd_(fd) {}
  ~FileSink() override {
    if (fd_ >= 0)
      ::close(fd_);
  }

  // Loops over partial writes and retries after EINTR. An error or a zero-byte write stops the
  // loop, and the caller sees it as a count below size.
  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t written = 0;
    while (written < size) {
      ssize_t n = ::write(fd_, data + written, size - written);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      written += static_cast<std::size_t>(n);
    }
    return written;
  }

  // The descriptor is given up before closing so the destructor cannot close it a second time. The
  // result matters because close can report a write that failed late.
  bool Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// Device and inode together identify a file whatever path reaches it.
FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// Replaces whatever file or link has the name by a new file; a folder of
// that name makes it fail. Unlinking first leaves the contents of a file
// that is linked under another name as they were.
int CreateReplacing(int parent, const std::string& leaf) {
  // O_CREAT with O_EXCL fails with EEXIST on any existing entry, a symbolic link included, so an
  // existing file is never opened and written through.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  // Most names are new on the disk: the old file is removed only when one is there.
  const int fd = ::openat(parent, leaf.c_str(), kFlags, 0666);
  // Success, or a failure other than an existing name, is returned as it is: -1 with errno set.
  if (fd >= 0 || errno != EEXIST)
    return fd;
  ::unlinkat(parent, leaf.c_str(), 0);
  return ::openat(parent, leaf.c_str(), kFlags, 0666);
}

// Stops a kernel copy method that this pair of files does not support.
bool Unsupported(int error) {
  // These errors mean the method cannot copy between these two files, so the next method is tried.
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class KernelCopy { Done, Unsupported, Failed };

// Runs one kernel copy method to the end of the file.
template <typename Step> KernelCopy CopyInKernel(Step step) {
  // A zero return means the end of the input; a positive count or EINTR goes round again.
  for (;;) {
    const ssize_t n = step();
    if (n == 0)
      return KernelCopy::Done;
    if (n > 0 || errno == EINTR)
      continue;
    return Unsupported(errno) ? KernelCopy::Unsupported : KernelCopy::Failed;
  }
}

// From the current offsets to the end of `in`: inside the kernel where it can.
bool CopyContents(int in, int out) {
  // Up to 1 GiB per call; CopyInKernel repeats the call until it returns 0.
  constexpr std::size_t kChunk = 1u << 30;
  // The unary plus turns each captureless lambda into a plain function pointer, so both fit one
  // initializer list. Both methods use and advance the files' own offsets, so a later method
  // continues where an earlier one stopped.
  for (auto step :
       {+[](int from, int to) { return ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0); },
        +[](int from, int to) { return ::sendfile(to, from, nullptr, kChunk); }}) {
    const KernelCopy result = CopyInKernel([&] { return step(in, out); });
    // Only an unsupported method passes on to the next; a finished or failed copy ends here.
    if (result != KernelCopy::Unsupported)
      return result == KernelCopy::Done;
  }
  // Used when neither kernel method applies: a 1 MiB buffer read and written in user space.
  std::vector<char> buffer(1u << 20);
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0)
      return true;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    // A write may take only part of the chunk; writing goes on until the whole chunk is out.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return false;
      done += w;
    }
  }
}

// Copies a regular file to `leaf` in the folder `parent`, replacing.
bool CopyRegularFile(const std::string& source, int parent, const std::string& leaf) {
  // Non-blocking, so that a pipe named as an announcement can never stall us.
  const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0)
    return false;
  struct stat st {};
  // fstat on the opened descriptor checks the file actually opened, so a folder, device or pipe
  // fails here.
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
  // The destination is replaced only once the source is known to be an open regular file, so a bad
  // source leaves the old file alone.
  const int out = ok ? CreateReplacing(parent, leaf) : -1;
  ok = out >= 0 && CopyContents(in, out);
  // A failed close counts as a failed copy, since close can carry a write error.
  if (out >= 0 && ::close(out) != 0)
    ok = false;
  ::close(in);
  return ok;
}

// Expects a name already lower-cased with AsciiLower.
bool IsRouteFileName(const std::string& lower) {
  return lower == kRouteListFileName || IsDirectionFileName(lower);
}

} // namespace

std::unique_ptr<ByteSink> MakeFileSink(int fd) {
  return std::make_unique<FileSink>(fd);
}

// mkdtemp creates the folder with owner-only access and writes the generated name into the pattern
// in place. An empty result means no folder was made, and /tmp is used when the system names no
// temporary folder.
std::string MakePrivateTempFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec)
    base = "/tmp";
  std::string pattern = (base / "kxroute-stash-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// An empty path opens the current folder, and O_DIRECTORY makes any path that is not a folder
// fail. The folder's identity is kept for DeviceEntryOf.
std::unique_ptr<DestinationFolder> DestinationFolder::Open(const std::string& path) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DestinationFolder>(new DestinationFolder(fd, IdentityOf(st)));
}

// Closes the cached subfolder descriptor and the folder's own descriptor, then removes the stash
// with every copy in it, ignoring errors.
DestinationFolder::~DestinationFolder() {
  ForgetFolder();
  ::close(fd_);
  if (!stash_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(stash_, ec);
  }
}

void DestinationFolder::ForgetFolder() {
  if (folderFd_ >= 0)
    ::close(folderFd_);
  folderFd_ = -1;
  folderName_.clear();
}

// Splits the name at its first slash: "F/c" gives folder "F" and leaf "c", while a name without a
// slash gives the destination itself. Consecutive names in one subfolder reuse the cached
// descriptor; a different folder closes it and opens the new one.
int DestinationFolder::ParentOf(const std::string& name, std::string& leaf) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) {
    leaf = name;
    return fd_;
  }
  leaf = name.substr(slash + 1);
  const std::string folder = name.substr(0, slash);
  if (folderFd_ >= 0 && folder == folderName_)
    return folderFd_;
  ForgetFolder();
  // O_NOFOLLOW makes a symbolic link standing in the subfolder's place fail instead of leading
  // elsewhere. On failure -1 is returned and nothing stays cached.
  folderFd_ = ::openat(fd_, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd_ >= 0)
    folderName_ = folder;
  return folderFd_;
}

// Returns nullptr when the subfolder cannot be opened or the file cannot be created.
std::unique_ptr<ByteSink> DestinationFolder::CreateFile(const std::string& name) {
  std::string leaf;
  const int parent = ParentOf(name, leaf);
  const int fd = parent < 0 ? -1 : CreateReplacing(parent, leaf);
  return fd < 0 ? nullptr : MakeFileSink(fd);
}

bool DestinationFolder::MakeFolder(const std::string& name) {
  // The cached descriptor is dropped first, because the name may be replaced below and the
  // descriptor would then refer to the old entry.
  ForgetFolder();
  if (::mkdirat(fd_, name.c_str(), 0777) == 0)
    return true;
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW reports a link to a folder as a link, so it is replaced below instead of
  // being accepted as a folder.
  if (errno != EEXIST || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  // An existing folder counts as made.
  if (S_ISDIR(st.st_mode))
    return true;
  // A link never leads the copies elsewhere; any other file stays and fails us.
  return S_ISLNK(st.st_mode) && ::unlinkat(fd_, name.c_str(), 0) == 0 &&
         ::mkdirat(fd_, name.c_str(), 0777) == 0;
}

bool DestinationFolder::CopyFile(const std::string& source, const std::string& name) {
  std::string leaf;
  const int parent = ParentOf(name, leaf);
  return parent >= 0 && CopyRegularFile(source, parent, leaf);
}

std::optional<std::vector<FolderEntry>> DestinationFolder::List(const std::string& folder) {
  // A descriptor of its own: reading entries moves the descriptor's position.
  const int fd = ::openat(fd_, folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  // fdopendir takes over the descriptor and closedir closes it; the descriptor is closed by hand
  // only when fdopendir fails.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on an error; clearing errno before each call tells
    // the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry)
      break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    unsigned char type = entry->d_type;
    struct stat st {};
    // Some filesystems leave the type unknown. fstatat without following links fills it in, and a
    // link stays a link.
    if (type == DT_UNKNOWN && ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      type = S_ISREG(st.st_mode)   ? DT_REG
             : S_ISDIR(st.st_mode) ? DT_DIR
             : S_ISLNK(st.st_mode) ? DT_LNK
                                   : DT_UNKNOWN;
    const EntryKind kind = type == DT_REG   ? EntryKind::File
                           : type == DT_DIR ? EntryKind::Folder
                           : type == DT_LNK ? EntryKind::Link
                                            : EntryKind::Other;
    entries.push_back({name, kind});
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  // A listing cut short by an error gives nothing rather than a partial list.
  if (!complete)
    return std::nullopt;
  return entries;
}

bool DestinationFolder::Remove(const std::string& name, bool folder) {
  // Folders are removed by name from the destination itself, and AT_REMOVEDIR removes only an
  // empty one. The cached descriptor is dropped when it belongs to that folder.
  if (folder) {
    if (name == folderName_)
      ForgetFolder();
    return ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0;
  }
  std::string leaf;
  const int parent = ParentOf(name, leaf);
  // A file goes through ParentOf, so "F/c" is removed inside subfolder F.
  return parent >= 0 && ::unlinkat(parent, leaf.c_str(), 0) == 0;
}

// Runs once per object. Records the identity of each top-level route file, each route folder and
// each copy file inside a route folder, with its lower-cased device name. A listing that fails
// counts as an empty one.
void DestinationFolder::IndexDeviceFiles() {
  if (indexed_)
    return;
  indexed_ = true;
  auto identify = [this](const std::string& name) -> std::optional<FileIdentity> {
    std::string leaf;
    const int parent = ParentOf(name, leaf);
    struct stat st {};
    if (parent < 0 || ::fstatat(parent, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return std::nullopt;
    return IdentityOf(st);
  };
  const auto entries = List("");
  for (const FolderEntry& entry : entries ? *entries : std::vector<FolderEntry>{}) {
    const std::string lower = AsciiLower(entry.Name);
    if (entry.Kind == EntryKind::File && IsRouteFileName(lower)) {
      if (auto id = identify(entry.Name))
        deviceFiles_[*id] = lower;
    } else if (entry.Kind == EntryKind::Folder && IsRouteFolderName(lower)) {
      if (auto id = identify(entry.Name))
        deviceFolders_[*id] = lower;
      const auto copies = List(entry.Name);
      for (const FolderEntry& copy : copies ? *copies : std::vector<FolderEntry>{})
        if (copy.Kind == EntryKind::File && IsCopyName(copy.Name))
          if (auto id = identify(entry.Name + '/' + copy.Name))
            deviceFiles_[*id] = lower + '/' + AsciiLower(copy.Name);
    }
  }
}

// Calls stat once per path for the object's life; a failure or a non-folder is cached as an empty
// identity. stat follows links, so a path step that is a link to a folder gets the folder's
// identity.
std::optional<FileIdentity> DestinationFolder::FolderIdentity(const std::string& path) {
  auto [it, added] = folderIdentities_.try_emplace(path);
  struct stat st {};
  if (added && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    it->second = IdentityOf(st);
  return it->second;
}

// Gives the lower-cased device name that the source path reaches in the destination, or nothing. A
// relative source is first joined to the current folder.
std::optional<std::string> DestinationFolder::DeviceEntryOf(const std::string& source) {
  if (source.empty())
    return std::nullopt;
  IndexDeviceFiles();
  std::string path = source;
  if (path.front() != '/') {
    std::error_code ec;
    path = std::filesystem::current_path(ec).string() + '/' + path;
  }
  // Every step of the path as written, each resolved as the system will
  // resolve it: the deepest step that is one of the device's names counts.
  std::optional<std::string> found;
  std::string parent = "/";
  // Each step's parent folder is identified. Inside the destination itself a route file or folder
  // name matches; inside an indexed route folder a copy name matches. With the destination at /d
  // and F a route folder name, "/d/F/c" first finds "f", then "f/c" if c is a copy name.
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    // Empty parts from doubled or trailing slashes are skipped.
    if (part.empty())
      continue;
    const std::string lower = AsciiLower(part);
    if (std::optional<FileIdentity> id = FolderIdentity(parent)) {
      auto folder = deviceFolders_.find(*id);
      if (*id == self_ && (IsRouteFileName(lower) || IsRouteFolderName(lower)))
        found = lower;
      else if (folder != deviceFolders_.end() && IsCopyName(lower))
        found = folder->second + '/' + lower;
    }
    // Avoids a double slash after the root: "/" plus "d" gives "/d".
    parent += (parent.back() == '/' ? "" : "/") + part;
  }
  // The same file under another name: a hard link, or a link from outside.
  struct stat st {};
  // stat follows links, so a link from outside or a hard link to an indexed device file is found
  // by its identity.
  if (!found && ::stat(source.c_str(), &st) == 0) {
    auto file = deviceFiles_.find(IdentityOf(st));
    if (file != deviceFiles_.end())
      found = file->second;
  }
  return found;
}

// The private folder is created on the first call only. Copies are named by a counter (0, 1, 2 and
// so on), so none overwrites another. Returns the copy's path, or nothing when the folder or the
// copy cannot be made.
std::optional<std::string> DestinationFolder::Stash(const std::string& source) {
  if (stash_.empty() && (stash_ = MakePrivateTempFolder()).empty())
    return std::nullopt;
  const std::string copy = stash_ + '/' + std::to_string(stashed_++);
  // AT_FDCWD with the stash path puts the copy in the stash, outside the destination.
  if (!CopyRegularFile(source, AT_FDCWD, copy))
    return std::nullopt;
  return copy;
}

bool DestinationFolder::Sync() {
  // syncfs flushes the files, their folders and the folder entries of the
  // whole destination volume at once, and reports earlier write-back errors.
  return ::syncfs(fd_) == 0;
}

} // namespace kx
