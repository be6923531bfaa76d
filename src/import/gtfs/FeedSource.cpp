/*
 * Opens a GTFS feed held in a folder or a zip archive, and hands out its files as byte streams.
 * FeedSource::Open picks FolderFeed for a directory and ZipFeed for a regular file that libzip
 * opens. OpenFile returns null when the named file is absent, and a FailingSource whose reads give
 * -1 when it exists but cannot be opened, so a missing file stays distinct from a broken one. Each
 * stream closes its handle on destruction, and copying is deleted.
 */
#include "import/gtfs/FeedSource.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kx::gtfs {
namespace {

class FailingSource : public ByteSource {
public:
  std::ptrdiff_t Read(char*, std::size_t) override { return -1; }
};

class FileSource : public ByteSource {
public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    // fread also returns a short count at end of file. Only zero bytes with the error flag set
    // counts as a failure, so bytes read before an error are returned first and -1 comes on the
    // next call.
    if (n == 0 && std::ferror(file_))
      return -1;
    return static_cast<std::ptrdiff_t>(n);
  }

private:
  std::FILE* file_;
};

class FolderFeed : public FeedSource {
public:
  explicit FolderFeed(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::unique_ptr<ByteSource> OpenFile(const std::string& name) override {
    const std::filesystem::path path = folder_ / name;
    std::error_code error;
    // Only a regular file counts: a pipe or a device could block for ever.
    if (!std::filesystem::is_regular_file(path, error))
      return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
      return std::make_unique<FailingSource>();
    return std::make_unique<FileSource>(file);
  }

private:
  std::filesystem::path folder_;
};

class ZipMemberSource : public ByteSource {
public:
  explicit ZipMemberSource(zip_file_t* file) : file_(file) {}
  ~ZipMemberSource() override { zip_fclose(file_); }
  ZipMemberSource(const ZipMemberSource&) = delete;
  ZipMemberSource& operator=(const ZipMemberSource&) = delete;
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const zip_int64_t n = zip_fread(file_, buffer, size);
    return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
  }

private:
  zip_file_t* file_;
};

class ZipFeed : public FeedSource {
public:
  explicit ZipFeed(zip_t* archive) : archive_(archive) {}
  ~ZipFeed() override { zip_discard(archive_); }
  ZipFeed(const ZipFeed&) = delete;
  ZipFeed& operator=(const ZipFeed&) = delete;

  std::unique_ptr<ByteSource> OpenFile(const std::string& name) override {
    const zip_int64_t index = Locate(name);
    if (index < 0)
      return nullptr;
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
      return std::make_unique<FailingSource>();
    return std::make_unique<ZipMemberSource>(file);
  }

private:
  // The member of that name at the top; failing that, the one in a single
  // folder at the top, as a zip made of a feed's folder holds them.
  zip_int64_t Locate(const std::string& name) const {
    const zip_int64_t top = zip_name_locate(archive_, name.c_str(), 0);
    if (top >= 0)
      return top;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* entry = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (!entry)
        continue;
      const std::string_view text(entry);
      const std::size_t slash = text.find('/');
      // slash > 0 skips names starting with '/'. "feed/stops.txt" matches "stops.txt", but
      // "a/b/stops.txt" does not, since its rest after the first slash is "b/stops.txt". The first
      // match in archive order wins.
      if (slash != std::string_view::npos && slash > 0 && text.substr(slash + 1) == name)
        return i;
    }
    return -1;
  }

  zip_t* archive_;
};

} // namespace

std::unique_ptr<FeedSource> FeedSource::Open(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return std::make_unique<FolderFeed>(path);
  if (!std::filesystem::is_regular_file(path, error))
    return nullptr;
  int code = 0;
  // Any regular file is tried as a zip; one that libzip cannot open gives null, as a missing path
  // does.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive)
    return nullptr;
  return std::make_unique<ZipFeed>(archive);
}

} // namespace kx::gtfs
