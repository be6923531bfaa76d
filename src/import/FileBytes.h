#pragma once

#include <string>

namespace kx {

enum class FileReadStatus {
  Ok,
  NotFound,   // no regular file of that name (folders, devices and pipes count as none)
  CannotOpen, // it exists but cannot be opened for reading
  ReadFailed, // opened, but reading it or holding its bytes failed
};

// True for a regular file (or a link to one); folders, devices and pipes
// are never read, so that no reader can hang on one.
bool IsRegularFile(const std::string& fileName);

// Reads a whole regular file. Only Ok leaves bytes in `bytes`.
FileReadStatus ReadFileBytes(const std::string& fileName, std::string& bytes);

} // namespace kx
