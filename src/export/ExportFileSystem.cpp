#include "export/ExportFileSystem.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

class FileSink : public ByteSink {
public:
  explicit FileSink(int fd) : fd_(fd) {}
  ~FileSink() override {
    if (fd_ >= 0)
      ::close(fd_);
  }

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

  bool Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

class SystemFiles : public ExportFileSystem {
public:
  std::unique_ptr<ByteSink> CreateFile(const std::string& path) override {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
      return nullptr;
    return std::make_unique<FileSink>(fd);
  }

  bool ForceDirectories(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
  }

  bool CopyFile(const std::string& source, const std::string& target) override {
    // copy_file copies inside the kernel and refuses anything but a regular file.
    std::error_code ec;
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
    bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok)
      return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
  }

  bool IsRegularFile(const std::string& path) override {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  bool SyncFileSystem(const std::string& folder) override {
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

ExportFileSystem& SystemFileSystem() {
  static SystemFiles files;
  return files;
}

} // namespace kx
