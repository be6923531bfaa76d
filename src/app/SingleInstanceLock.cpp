/*
 * Takes an exclusive flock on a lock file, retrying every 20 ms until the deadline; the
 * constructor settles the state once, and the destructor unlocks and closes the descriptor only
 * when the lock was held.
 */
#include "app/SingleInstanceLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppPaths.h"

namespace kx {

std::string SingleInstanceLock::DefaultPath() {
  const std::string folder = InstanceFolder();
  return folder.empty() ? folder : folder + "/" + kInstanceLockName;
}

SingleInstanceLock::SingleInstanceLock(int waitMs, std::string path) {
  if (path.empty())
    return;
  // Read-only is enough for flock. A link in the lock's place is never
  // followed, and a pipe there must not block the start.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0)
    return;
  struct stat info {};
  // Anything but a regular file in the lock's place, a folder or a pipe say, gives Unavailable.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      state_ = State::Held;
      return;
    }
    // Errors other than contention or interruption end the wait as Unavailable, not Busy.
    if (errno != EWOULDBLOCK && errno != EINTR)
      break;
    // With waitMs of 0 the deadline is already reached, so one failed attempt gives Busy.
    if (std::chrono::steady_clock::now() >= deadline) {
      state_ = State::Busy;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(fd);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

} // namespace kx
