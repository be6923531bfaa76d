#pragma once

// The copies made for the current route, so that later announcements of the
// same source reuse a copy instead of making another.

#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TFileRecord {
  // The announcement's FileName exactly as the project holds it. Compared as
  // written: two sources that differ only in characters Windows-1251 cannot
  // hold are still two files.
  std::string SourcePath;
  // The copy's path relative to the destination, as written in the record
  // (rt000fl\sfile000.mp3).
  std::string DevicePath;
};

using CopyList = std::vector<TFileRecord>;

// The device path of the first record made from `source` (byte for byte,
// case included); empty text when there is none.
inline std::string FindCopy(const CopyList& list, std::string_view source) {
  for (const TFileRecord& record : list)
    if (record.SourcePath == source)
      return record.DevicePath;
  return {};
}

inline void ClearCopies(CopyList& list) { list.clear(); }

} // namespace kx
