/*
 * Reads a KMZ archive with libzip: it finds the KML entry, unpacks it into memory within
 * kKmzEntryLimit, and passes the text to ReadKmlText. The file path opens the archive by name
 * after the regular-file check. The bytes path wraps the caller's buffer in a zip source. Each
 * path holds the archive in an Archive handle, which discards it on return.
 */
#include "import/KmzFile.h"

#include <memory>
#include <new>
#include <optional>

#include <zip.h>

#include "import/FileBytes.h"
#include "import/KmlFile.h"

namespace kx {

namespace {

struct ArchiveCloser {
  // zip_discard closes without writing anything back; every archive here is opened read-only.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

bool EndsWithKml(std::string_view name) {
  if (name.size() < 4)
    return false;
  const std::string_view tail = name.substr(name.size() - 4);
  const char* const lower = ".kml";
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = tail[i];
    // Only ASCII letters are folded, so "A.KML" and "b.Kml" match, while a name of fewer than four
    // characters never does.
    const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    if (folded != lower[i])
      return false;
  }
  return true;
}

// The index of `doc.kml`, else of the first entry named *.kml.
std::optional<zip_uint64_t> KmlEntry(zip_t* archive) {
  // With flags 0 this lookup is case-sensitive; "DOC.KML" is not found here but can still be
  // picked up by the loop below as a *.kml entry.
  const zip_int64_t doc = zip_name_locate(archive, "doc.kml", 0);
  if (doc >= 0)
    return static_cast<zip_uint64_t>(doc);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // An entry that zip_get_name cannot name comes back as null and is skipped.
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name && EndsWithKml(name))
      return static_cast<zip_uint64_t>(i);
  }
  return std::nullopt;
}

// The entry's bytes, at most the size the archive states for it.
std::optional<std::string> Unpack(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The stated size is checked against the limit before the buffer is allocated, so a large stated
  // size never causes an allocation.
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      stat.size > kKmzEntryLimit)
    return std::nullopt;
  const Entry file(zip_fopen_index(archive, index, 0));
  if (!file)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const zip_int64_t read = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
    // An error, or an end of data before the stated size, refuses the whole entry instead of
    // returning short text.
    if (read <= 0)
      return std::nullopt;
    done += static_cast<std::size_t>(read);
  }
  return bytes;
}

bool ReadArchive(zip_t* archive, std::vector<PointRow>& rows) {
  const std::optional<zip_uint64_t> entry = KmlEntry(archive);
  if (!entry)
    return false;
  std::optional<std::string> text;
  // Allocating up to kKmzEntryLimit bytes may throw; that becomes false.
  try {
    text = Unpack(archive, *entry);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return text && ReadKmlText(*text, rows);
}

} // namespace

bool ReadKmzFile(const std::string& fileName, std::vector<PointRow>& rows) {
  if (!IsRegularFile(fileName))
    return false;
  int error = 0;
  // The error code from the open is not passed on; any failure simply gives false.
  const Archive archive(zip_open(fileName.c_str(), ZIP_RDONLY, &error));
  return archive && ReadArchive(archive.get(), rows);
}

bool ReadKmzBytes(std::string_view bytes, std::vector<PointRow>& rows) {
  zip_error_t error;
  zip_error_init(&error);
  // With 0 as the last argument, libzip does not free the caller's bytes; they must outlive the
  // archive, which is closed before this function returns.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source)
    return false;
  zip_error_init(&error);
  const Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source); // not taken over by a failed open
    return false;
  }
  return ReadArchive(archive.get(), rows);
}

} // namespace kx
