#pragma once

// Targets whose reader takes a path: the fuzz bytes written to a file of
// this process's own.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kx::fuzz {

// The path of the written file, or empty when it could not be written.
inline std::string WriteFuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name + "_" +
                           std::to_string(::getpid()) + ".mp3";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return {};
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written ? path : std::string();
}

} // namespace kx::fuzz
