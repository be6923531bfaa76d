/*
 * Checks that a destination folder holds what an export of a project writes. ImageOfExport runs
 * the export worker in the caller's thread against an in-memory file system, so that device files
 * become bytes in an ExportImage and each copy becomes the path of its source. VerifyExport then
 * flushes the destination's file system, lists every expected file and compares each one with
 * CheckFile across threads, reading the disk after asking the kernel to drop its cached pages.
 * Every mismatch or failure becomes one translated line, and the texts are looked up before the
 * threads start so that they only read a shared map.
 */
#include "export/ExportVerifier.h"

#include <algorithm>
#include <map>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/AllCores.h"
#include "export/ExportResult.h"
#include "export/ExportThread.h"
#include "text/Translation.h"

namespace kx {

namespace {

// The message templates, keyed in SessionTexts by their own pointer; Fill puts its values in for
// %1, %2 and %3, in that order.
inline constexpr const char* kMsgDestUnreadable =
    KX_TEXT("kx::Core", "Не удалось открыть каталог назначения: %1");
inline constexpr const char* kMsgSyncFailed =
    KX_TEXT("kx::Core", "Не удалось сбросить записанное на диск: %1");
inline constexpr const char* kMsgNoImage =
    KX_TEXT("kx::Core", "Не удалось повторить экспорт проекта для проверки: %1");
inline constexpr const char* kMsgSourceGone =
    KX_TEXT("kx::Core", "Не удалось прочитать исходный файл: %1");
inline constexpr const char* kMsgMissing = KX_TEXT("kx::Core", "Нет файла на диске: %1");
inline constexpr const char* kMsgUnreadable =
    KX_TEXT("kx::Core", "Не удалось прочитать файл на диске: %1");
inline constexpr const char* kMsgSourceUnreadable =
    KX_TEXT("kx::Core", "Не удалось прочитать исходный файл %1 для сравнения с %2");
inline constexpr const char* kMsgDiffers =
    KX_TEXT("kx::Core", "Файл на диске отличается от записанного: %1, первый неверный байт %2");
inline constexpr const char* kMsgShort =
    KX_TEXT("kx::Core", "Файл на диске короче записанного: %1, %2 байт вместо %3");
inline constexpr const char* kMsgLong =
    KX_TEXT("kx::Core", "Файл на диске длиннее записанного: %1, %2 байт вместо %3");

// Device files land in memory; copies are only noted with their source.
class RecordingDestination : public ExportDestination {
public:
  RecordingDestination(ExportImage& image, ExportFileSystem& sources)
      : image_(image), sources_(sources) {}

  // Creating a name again empties its bytes and forgets any copy noted under it, so the last write
  // or copy of a name wins, as on a disk. The sink holds a reference into the std::map, which
  // stays valid because map nodes do not move.
  std::unique_ptr<ByteSink> CreateFile(const std::string& name) override {
    std::string& bytes = image_.Written[name];
    bytes.clear();
    image_.Copies.erase(name);
    return std::make_unique<Sink>(bytes);
  }
  bool MakeFolder(const std::string&) override { return true; }
  // A source that is not a regular file, or whose ReadableFileSize is empty, fails the copy; a
  // zero-length source still passes because the optional holds 0. FailedSource keeps the latest
  // such source.
  bool CopyFile(const std::string& source, const std::string& name) override {
    // The real copy fails on a source it cannot open; so does the image.
    if (!sources_.IsRegularFile(source) || !sources_.ReadableFileSize(source)) {
      image_.FailedSource = source;
      return false;
    }
    image_.Written.erase(name);
    image_.Copies[name] = source;
    return true;
  }
  // Showing nothing, so the worker removes nothing: stale files are no part
  // of what the export writes.
  std::optional<std::vector<FolderEntry>> List(const std::string&) override {
    // Returns an empty listing rather than nullopt, so the listing itself succeeds.
    return std::vector<FolderEntry>{};
  }
  bool Remove(const std::string&, bool) override { return true; }
  // Nothing is overwritten in memory, so no source needs a stash.
  std::optional<std::string> DeviceEntryOf(const std::string&) override { return std::nullopt; }
  std::optional<std::string> Stash(const std::string&) override { return std::nullopt; }
  bool Sync() override { return true; }

private:
  // Write always reports the full size, so the worker never sees a short write in memory.
  class Sink : public ByteSink {
  public:
    explicit Sink(std::string& bytes) : bytes_(bytes) {}
    std::size_t Write(const char* data, std::size_t size) override {
      bytes_.append(data, size);
      return size;
    }
    bool Close() override { return true; }

  private:
    std::string& bytes_;
  };

  ExportImage& image_;
  ExportFileSystem& sources_;
};

// Everything the worker writes goes to the recording; sources are looked at
// through the given files.
class RecordingFileSystem : public ExportFileSystem {
public:
  RecordingFileSystem(ExportImage& image, ExportFileSystem& sources)
      : image_(image), sources_(sources) {}

  // Each call gives a new destination that records into the same image.
  std::unique_ptr<ExportDestination> OpenDestination(const std::string&) override {
    return std::make_unique<RecordingDestination>(image_, sources_);
  }
  // Only the destination records; writing or copying straight through this file system reports
  // failure.
  std::unique_ptr<ByteSink> CreateFile(const std::string&) override { return nullptr; }
  bool ForceDirectories(const std::string&) override { return false; }
  bool CopyFile(const std::string&, const std::string&) override { return false; }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    return sources_.ReadableFileSize(path);
  }
  bool IsRegularFile(const std::string& path) override { return sources_.IsRegularFile(path); }
  bool SyncFileSystem(const std::string&) override { return true; }

private:
  ExportImage& image_;
  ExportFileSystem& sources_;
};

// Owns one descriptor, where -1 means none, and closes it on reset or destruction.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

private:
  int fd_;
};

// Fills the buffer but at the end of the file; nothing on a read error.
std::optional<std::size_t> ReadFull(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, data + done, size - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// One read is at most 1 MiB; every thread holds two such buffers.
constexpr std::size_t kBlock = 1 << 20;

// Kept thread_local by the caller, so each thread allocates its buffers only once.
struct Buffers {
  std::vector<char> disk = std::vector<char>(kBlock);
  std::vector<char> source = std::vector<char>(kBlock);
};

// The messages in the session's language, looked up before the threads start.
using Texts = std::map<const char*, std::string>;

// Keys are pointer identities, so texts.at must be given the same constants, not equal strings.
Texts SessionTexts() {
  Texts texts;
  for (const char* text : {kMsgMissing, kMsgUnreadable, kMsgSourceUnreadable, kMsgDiffers,
                           kMsgShort, kMsgLong})
    texts.emplace(text, Tr(text));
  return texts;
}

struct FileOutcome {
  std::string difference; // empty when the file matches
  std::uint64_t bytesRead = 0;
};

// Where the expected bytes of one file come from.
struct Expected {
  const std::string* bytes = nullptr; // a device file
  std::string sourcePath;             // or a copy
};

// Opening with O_NOFOLLOW makes a symbolic link at `name` fail to open, and O_NONBLOCK stops a
// FIFO from blocking the open; fstat then rejects anything that is not a regular file.
FileOutcome CheckFile(int folder, const std::string& name, const Expected& expected,
                      Buffers& buffers, const Texts& texts) {
  FileOutcome outcome;
  Fd disk(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (disk.get() < 0) {
    // errno is read straight after openat: ENOENT gives the missing-file text, any other error the
    // unreadable text.
    outcome.difference = Fill(texts.at(errno == ENOENT ? kMsgMissing : kMsgUnreadable), {name});
    return outcome;
  }
  if (::fstat(disk.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    outcome.difference = Fill(texts.at(kMsgUnreadable), {name});
    return outcome;
  }
  // The pages are clean after the sync, so the kernel can drop them and the
  // reads below must come from the medium.
  ::posix_fadvise(disk.get(), 0, 0, POSIX_FADV_DONTNEED);
  const std::uint64_t diskSize = static_cast<std::uint64_t>(st.st_size);

  std::uint64_t wantSize = 0;
  Fd source;
  // The expected size is that of the recorded bytes, or of the source file as it is now when the
  // file is a copy.
  if (expected.bytes) {
    wantSize = expected.bytes->size();
  } else {
    source.reset(::open(expected.sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat sst {};
    if (source.get() < 0 || ::fstat(source.get(), &sst) != 0 || !S_ISREG(sst.st_mode)) {
      outcome.difference = Fill(texts.at(kMsgSourceUnreadable), {expected.sourcePath, name});
      return outcome;
    }
    wantSize = static_cast<std::uint64_t>(sst.st_size);
  }

  // Only the common prefix is compared, block by block, so the first wrong byte is reported before
  // any length mismatch. With 3 MiB on disk and 2.5 MiB expected, blocks of 1, 1 and 0.5 MiB match
  // and the file is then reported as longer.
  const std::uint64_t common = std::min(diskSize, wantSize);
  for (std::uint64_t offset = 0; offset < common;) {
    const std::size_t block = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, common - offset));
    const std::optional<std::size_t> got = ReadFull(disk.get(), buffers.disk.data(), block);
    if (!got) {
      outcome.difference = Fill(texts.at(kMsgUnreadable), {name});
      return outcome;
    }
    outcome.bytesRead += *got;
    const char* want = nullptr;
    // Recorded bytes always reach `common`, so they count as a full block.
    std::size_t wantGot = block;
    if (expected.bytes) {
      want = expected.bytes->data() + offset;
    } else {
      const std::optional<std::size_t> read = ReadFull(source.get(), buffers.source.data(), block);
      if (!read) {
        outcome.difference = Fill(texts.at(kMsgSourceUnreadable), {expected.sourcePath, name});
        return outcome;
      }
      want = buffers.source.data();
      wantGot = *read;
    }
    // Only bytes that both reads returned are compared.
    const std::size_t n = std::min({*got, wantGot, block});
    const auto differs = std::mismatch(buffers.disk.data(), buffers.disk.data() + n, want);
    if (differs.first != buffers.disk.data() + n) {
      const auto at = offset + static_cast<std::uint64_t>(differs.first - buffers.disk.data());
      outcome.difference = Fill(texts.at(kMsgDiffers), {name, std::to_string(at)});
      return outcome;
    }
    // A read returned less than a full block. With a 1 MiB block, 700000 bytes from the disk and a
    // full block from the source, the file is reported short at offset + 700000 bytes. A source
    // read that ended early, or both reads ending at the same place, gives the differs text at
    // that offset.
    if (n < block) {
      // A file that changed its size while being read: it is not what was written.
      const std::uint64_t end = offset + n;
      outcome.difference = *got < wantGot
                               ? Fill(texts.at(kMsgShort), {name, std::to_string(end), std::to_string(wantSize)})
                               : Fill(texts.at(kMsgDiffers), {name, std::to_string(end)});
      return outcome;
    }
    offset += block;
  }
  // Reached only when the common prefix matched in full.
  if (diskSize < wantSize)
    outcome.difference =
        Fill(texts.at(kMsgShort), {name, std::to_string(diskSize), std::to_string(wantSize)});
  else if (diskSize > wantSize)
    outcome.difference =
        Fill(texts.at(kMsgLong), {name, std::to_string(diskSize), std::to_string(wantSize)});
  return outcome;
}

} // namespace

// The aliasing shared_ptr has an empty owner, so it points at the caller's document without ever
// deleting it. The recording ignores DestDir. No Synchronize is set, so progress reports run
// inline in this thread.
ExportImage ImageOfExport(const pugi::xml_document& document, ExportFileSystem& sources) {
  ExportImage image;
  RecordingFileSystem files(image, sources);
  TExportThread worker(files);
  // The run ends before we return, so the worker may read the caller's
  // document itself rather than a copy.
  worker.Snapshot = std::shared_ptr<const pugi::xml_document>(std::shared_ptr<void>(), &document);
  worker.DestDir = "/";
  worker.Execute();
  image.Code = worker.ResultCode();
  return image;
}

VerifyResult VerifyExport(const pugi::xml_document& document, const std::string& destFolder,
                          ExportFileSystem& sources) {
  return VerifyExport(ImageOfExport(document, sources), destFolder);
}

VerifyResult VerifyExport(const ExportImage& image, const std::string& destFolder) {
  VerifyResult result;
  // A source that stopped a copy is reported ahead of the result code, giving the precise cause
  // rather than a generic error; either way nothing is read from disk.
  if (!image.FailedSource.empty()) {
    result.Differences.push_back(Fill(Tr(kMsgSourceGone), {image.FailedSource}));
    return result;
  }
  if (image.Code != kExportOk) {
    result.Differences.push_back(Fill(Tr(kMsgNoImage), {Tr(ExportErrorMessage(image.Code))}));
    return result;
  }
  // An empty folder name means the current directory.
  Fd folder(::open(destFolder.empty() ? "." : destFolder.c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    result.Differences.push_back(Fill(Tr(kMsgDestUnreadable), {destFolder}));
    return result;
  }
  // Dirty pages cannot be dropped: everything must be on the medium first.
  if (::syncfs(folder.get()) != 0)
    result.Differences.push_back(Fill(Tr(kMsgSyncFailed), {destFolder}));

  // Pointers into the image's maps stay valid while `image` does, which spans the whole
  // comparison.
  std::vector<std::pair<const std::string*, Expected>> files;
  files.reserve(image.Written.size() + image.Copies.size());
  for (const auto& [name, bytes] : image.Written)
    files.push_back({&name, Expected{&bytes, {}}});
  for (const auto& [name, source] : image.Copies)
    files.push_back({&name, Expected{nullptr, source}});

  // Reading several files at once keeps the medium's queue full.
  const Texts texts = SessionTexts();
  std::vector<FileOutcome> outcomes(files.size());
  // `outcomes` is sized in advance, and each index writes only its own slot, so the results need
  // no lock.
  ForEachOnAllCores(files.size(), [&](std::size_t i) {
    thread_local Buffers buffers;
    outcomes[i] = CheckFile(folder.get(), *files[i].first, files[i].second, buffers, texts);
  });
  // Lines come out in the order of `files`: device files first, then copies, each group sorted by
  // name.
  for (FileOutcome& outcome : outcomes) {
    result.BytesChecked += outcome.bytesRead;
    if (!outcome.difference.empty())
      result.Differences.push_back(std::move(outcome.difference));
  }
  // Counts every expected file, including those that differ or could not be read.
  result.FilesChecked = files.size();
  return result;
}

} // namespace kx
