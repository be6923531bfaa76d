#pragma once

#include <string>

namespace kx {

inline constexpr const char* kInstanceLockName = "RERurudAzuzadBaseMutex";

// Keeps a second copy of the program from running: an exclusive lock on a
// file in the system's temporary folder, freed by the kernel when the
// process ends, however it ends.
class SingleInstanceLock {
public:
  // Tries to take the lock for up to `waitMs` milliseconds.
  explicit SingleInstanceLock(int waitMs = 500, std::string path = DefaultPath());
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  static std::string DefaultPath();

private:
  int fd_ = -1;
};

} // namespace kx
