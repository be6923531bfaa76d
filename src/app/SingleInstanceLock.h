#pragma once

#include <string>

namespace kx {

inline constexpr const char* kInstanceLockName = "RERurudAzuzadBaseMutex";

// Keeps a second copy of the program from running: an exclusive lock on a
// file in the user's own instance folder, freed by the kernel when the
// process ends, however it ends. Each user has a lock of their own.
class SingleInstanceLock {
public:
  enum class State {
    Held,       // this copy is the one
    Busy,       // another copy holds the lock
    Unavailable // no lock could be opened: that is no sign of another copy
  };

  // Tries to take the lock at `path` for up to `waitMs` milliseconds. An
  // empty path gives Unavailable.
  explicit SingleInstanceLock(int waitMs = 500, std::string path = DefaultPath());
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  State Result() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  bool Busy() const { return state_ == State::Busy; }
  // The lock file in InstanceFolder(); empty when there is no such folder.
  static std::string DefaultPath();

private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

} // namespace kx
