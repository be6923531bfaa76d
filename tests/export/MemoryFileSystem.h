#pragma once

// An export destination held in memory. Any operation can be made to fail at
// its n-th call, and a capacity stands for a disk that fills up: writes and
// copies then keep what fits and report the shortfall.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/ExportFileSystem.h"

namespace kx::test {

enum class FileOp { Create, Write, Close, Folder, Copy, Size, Sync, Count };

class MemoryFileSystem : public ExportFileSystem {
public:
  // Announcement files that can be read, by name.
  std::map<std::string, std::string> Sources;
  // Announcement files that exist but cannot be opened.
  std::set<std::string> Unreadable;
  // Written files and created folders.
  std::map<std::string, std::string> Files;
  std::set<std::string> Folders{"/dest"};
  // Bytes the destination can hold in all.
  std::optional<std::size_t> Capacity;
  // Calls of each operation so far.
  std::array<int, static_cast<int>(FileOp::Count)> Calls{};
  // One line per operation, in order.
  std::vector<std::string> Log;

  void FailAt(FileOp op, int call) { fail_ = {op, call}; }
  int CallsOf(FileOp op) const { return Calls[static_cast<std::size_t>(op)]; }

  std::unique_ptr<ByteSink> CreateFile(const std::string& path) override {
    if (Fails(FileOp::Create, "create " + path) || !Folders.count(Parent(path)))
      return nullptr;
    Files[path].clear();
    return std::make_unique<Sink>(*this, path);
  }

  bool ForceDirectories(const std::string& path) override {
    if (Fails(FileOp::Folder, "folder " + path))
      return false;
    for (std::string p = path; !p.empty() && p != "/"; p = Parent(p))
      Folders.insert(p);
    return true;
  }

  bool CopyFile(const std::string& source, const std::string& target) override {
    if (Fails(FileOp::Copy, "copy " + source + " -> " + target))
      return false;
    auto it = Sources.find(source);
    if (it == Sources.end() || Unreadable.count(source) || !Folders.count(Parent(target)))
      return false;
    Files[target].clear();
    return Append(target, it->second) == it->second.size();
  }

  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    if (Fails(FileOp::Size, "size " + path) || Unreadable.count(path) || !Sources.count(path))
      return std::nullopt;
    return Sources.at(path).size();
  }

  bool IsRegularFile(const std::string& path) override {
    return Sources.count(path) || Unreadable.count(path);
  }

  bool SyncFileSystem(const std::string& folder) override {
    return !Fails(FileOp::Sync, "sync " + folder);
  }

  std::size_t UsedBytes() const {
    std::size_t used = 0;
    for (const auto& [name, bytes] : Files)
      used += bytes.size();
    return used;
  }

  bool Has(const std::string& path) const { return Files.count(path) != 0; }
  const std::string& File(const std::string& path) const { return Files.at(path); }

private:
  class Sink : public ByteSink {
  public:
    Sink(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    std::size_t Write(const char* data, std::size_t size) override {
      std::string block(data, size);
      if (fs_.Fails(FileOp::Write, "write " + path_))
        block.resize(size / 2); // the medium went away mid-block
      return fs_.Append(path_, block);
    }
    bool Close() override { return !fs_.Fails(FileOp::Close, "close " + path_); }

  private:
    MemoryFileSystem& fs_;
    std::string path_;
  };

  static std::string Parent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash == std::string::npos ? 0 : slash);
  }

  bool Fails(FileOp op, std::string line) {
    int call = Calls[static_cast<std::size_t>(op)]++;
    bool fails = fail_ && fail_->first == op && fail_->second == call;
    Log.push_back(std::move(line) + (fails ? " FAILED" : ""));
    return fails;
  }

  // Keeps what fits on the disk; gives the bytes kept.
  std::size_t Append(const std::string& path, const std::string& bytes) {
    std::size_t room = bytes.size();
    if (Capacity) {
      std::size_t used = UsedBytes();
      room = used >= *Capacity ? 0 : std::min(room, *Capacity - used);
    }
    Files[path].append(bytes, 0, room);
    return room;
  }

  std::optional<std::pair<FileOp, int>> fail_;
};

} // namespace kx::test
