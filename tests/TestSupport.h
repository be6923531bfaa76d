#pragma once

// Small helpers shared by the test suites.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mount.h>
#include <sys/wait.h>
#include <cstdio>
#include <array>

#include <pugixml.hpp>

#include "project/ErrorReporter.h"

namespace kx::test {

// A temporary folder removed with everything in it at the end of the test.
class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kxtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes the bytes to a file of that name in the folder; gives its path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string file = File(name);
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

private:
  std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every regular file below `folder`, by its path inside it, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).string()] =
          ReadFileBytes(entry.path().string());
  return files;
}

// A folder standing for one disk: a tmpfs of its own where this process may
// mount one, else a plain folder.
class DiskFolder {
public:
  explicit DiskFolder(std::string path, unsigned long flags = 0, const char* options = "size=8m")
      : path_(std::move(path)) {
    std::filesystem::create_directories(path_);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", flags, options) == 0;
  }
  ~DiskFolder() {
    if (mounted_)
      ::umount2(path_.c_str(), MNT_DETACH);
  }
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;

  const std::string& path() const { return path_; }
  bool mounted() const { return mounted_; }

private:
  std::string path_;
  bool mounted_ = false;
};

// A command line run through the shell: its exit status, standard output
// and standard error.
// Exactly `size` bytes of sound a decoder reads without complaint: silent
// MPEG-1 Layer III frames (128 kbit/s, 44100 Hz, 417 bytes each) after an
// ID3v2 tag whose padding makes up the rest. At least 427 bytes.
inline std::string Mp3Bytes(std::size_t size) {
  constexpr std::size_t kFrame = 417;
  const std::size_t frames = size >= 10 + kFrame ? (size - 10) / kFrame : 1;
  const std::size_t padding = size >= 10 + kFrame ? size - 10 - frames * kFrame : 0;
  std::string out = "ID3";
  out += {'\x03', '\0', '\0'};
  for (int shift : {21, 14, 7, 0})
    out += static_cast<char>((padding >> shift) & 0x7F);
  out += std::string(padding, '\0');
  std::string frame(kFrame, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';
  frame[2] = '\x90';
  for (std::size_t i = 0; i < frames; ++i)
    out += frame;
  return out;
}

// Writes Mp3Bytes(size) to the path.
inline void WriteMp3(const std::string& path, std::size_t size = 6000) {
  WriteFileBytes(path, Mp3Bytes(size));
}

struct ToolRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadStream(FILE* in) {
  std::string text;
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
    text.append(buffer.data(), n);
  return text;
}

inline ToolRun RunCommand(const std::string& command) {
  const TempDir folder;
  const std::string errFile = folder.File("stderr.txt");
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>'" + errFile + "'").c_str(), "r");
  if (!pipe)
    return run;
  run.Out = ReadStream(pipe);
  const int status = ::pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = ReadFileBytes(errFile);
  return run;
}

// A path as one shell word.
inline std::string ShellQuoted(const std::string& path) {
  return "'" + path + "'";
}

// An element as one line of XML, for comparing whole subtrees.
inline std::string PrintRaw(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Keeps every error an operation showed.
class RecordingReporter : public ErrorReporter {
public:
  std::vector<std::string> errors;
  void ShowError(const std::string& text) override { errors.push_back(text); }
};

} // namespace kx::test
