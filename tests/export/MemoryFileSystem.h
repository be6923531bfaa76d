#pragma once

// An export destination held in memory. Any operation can be made to fail at
// its n-th call, and a capacity stands for a disk that fills up: writes and
// copies then keep what fits and report the shortfall. A written file can be
// read back as a source.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/ExportFileSystem.h"

namespace kx::test {

enum class FileOp { Create, Write, Close, Folder, Copy, Size, Sync, List, Remove, Count };

class MemoryFileSystem : public ExportFileSystem {
public:
  // Announcement files that can be read, by name.
  std::map<std::string, std::string> Sources;
  // Announcement files that exist but cannot be opened.
  std::set<std::string> Unreadable;
  // How a file is judged as sound; a file not named here is sound.
  std::map<std::string, Mp3Facts> Sound;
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
    const std::string* bytes = Readable(source);
    if (!bytes || !Folders.count(Parent(target)))
      return false;
    const std::string copy = *bytes; // the target may be the source itself
    Files[target].clear();
    return Append(target, copy) == copy.size();
  }

  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    const std::string* bytes = Fails(FileOp::Size, "size " + path) ? nullptr : Readable(path);
    if (!bytes)
      return std::nullopt;
    return bytes->size();
  }

  bool IsRegularFile(const std::string& path) override {
    return Sources.count(path) || Unreadable.count(path) || Files.count(path);
  }

  // Memory holds no sound: every file is judged as the test says, sound by default.
  std::vector<Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths) override {
    std::vector<Mp3Facts> facts(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const auto judged = Sound.find(paths[i]);
      if (judged != Sound.end()) {
        facts[i] = judged->second;
      } else {
        facts[i].verdict = Mp3Facts::Verdict::Ok;
      }
    }
    return facts;
  }

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) override {
    const std::string folder =
        path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    if (Fails(FileOp::List, "list " + path) || !Folders.count(folder))
      return std::nullopt;
    std::vector<FolderEntry> entries;
    for (const std::string& name : Folders)
      if (name != folder && Parent(name) == folder)
        entries.push_back({name.substr(folder.size() + 1), EntryKind::Folder});
    for (const auto& [name, bytes] : Files)
      if (Parent(name) == folder)
        entries.push_back({name.substr(folder.size() + 1), EntryKind::File});
    return entries;
  }

  bool RemoveEntry(const std::string& path, bool folder) override {
    if (Fails(FileOp::Remove, "remove " + path))
      return false;
    if (!folder)
      return Files.erase(path) != 0;
    for (const auto& [name, bytes] : Files)
      if (Parent(name) == path)
        return false;
    for (const std::string& name : Folders)
      if (name != path && Parent(name) == path)
        return false;
    return Folders.erase(path) != 0;
  }

  std::string MakeScratchFolder() override {
    Folders.insert("/scratch");
    return "/scratch";
  }

  void RemoveScratchFolder(const std::string& path) override {
    for (auto it = Files.begin(); it != Files.end();)
      it = Parent(it->first) == path ? Files.erase(it) : std::next(it);
    Folders.erase(path);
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

  // A source file, or one written earlier.
  const std::string* Readable(const std::string& path) const {
    if (Unreadable.count(path))
      return nullptr;
    auto source = Sources.find(path);
    if (source != Sources.end())
      return &source->second;
    auto file = Files.find(path);
    return file == Files.end() ? nullptr : &file->second;
  }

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
