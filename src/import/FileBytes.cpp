#include "import/FileBytes.h"

#include <cerrno>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }

private:
  int fd_;
};

bool IsRegular(const struct stat& info) {
  return S_ISREG(info.st_mode);
}

} // namespace

bool IsRegularFile(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && IsRegular(info);
}

FileReadStatus ReadFileBytes(const std::string& fileName, std::string& bytes) {
  bytes.clear();
  if (!IsRegularFile(fileName))
    return FileReadStatus::NotFound;
  // O_NONBLOCK: should the name turn into a pipe after the test above, the
  // open must not wait for a writer; fstat then refuses it.
  FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0)
    return FileReadStatus::CannotOpen;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !IsRegular(info))
    return FileReadStatus::CannotOpen;
  try {
    // The size taken at the start bounds the read: a file that grows while
    // it is read cannot make us hold more.
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      ssize_t n = ::read(file.get(), content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        return FileReadStatus::ReadFailed;
      if (n == 0)
        break;
      got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    bytes = std::move(content);
  } catch (const std::bad_alloc&) {
    return FileReadStatus::ReadFailed;
  }
  return FileReadStatus::Ok;
}

} // namespace kx
