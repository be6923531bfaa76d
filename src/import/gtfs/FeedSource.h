#pragma once

// Where a feed's files come from: the members of a zip file, or the files of
// a folder. Each file is streamed, never unpacked to disk or into memory whole.

#include <memory>
#include <string>

#include "import/gtfs/CsvReader.h"

namespace kx::gtfs {

class FeedSource {
public:
  virtual ~FeedSource() = default;
  // The feed at `path`: a folder, else a zip file (whatever its name); null
  // when it is neither.
  static std::unique_ptr<FeedSource> Open(const std::string& path);
  // The named file of the feed, or null when the feed has none. A file that
  // is there but cannot be read gives a source whose reading fails.
  virtual std::unique_ptr<ByteSource> OpenFile(const std::string& name) = 0;
};

} // namespace kx::gtfs
