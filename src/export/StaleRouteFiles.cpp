/*
 * Deletes the device-named entries an earlier export left in the destination's top folder and in
 * its route folders, keeping those named in keep, compared in lower case. RemoveStaleRouteFiles
 * walks the top folder and hands each real route folder to CleanRouteFolder; the first listing or
 * removal that fails ends the walk with false, leaving later entries untouched.
 */
#include "export/StaleRouteFiles.h"

#include "export/DeviceNames.h"

namespace kx {

namespace {

bool IsFileOrLink(const FolderEntry& entry) {
  return entry.Kind == EntryKind::File || entry.Kind == EntryKind::Link;
}

// The stale copies of one route folder, then the folder itself when it is
// stale and nothing else is left in it.
bool CleanRouteFolder(ExportDestination& destination, const std::string& name,
                      const std::set<std::string>& keep) {
  const std::string key = AsciiLower(name);
  const auto entries = destination.List(name);
  if (!entries)
    return false;
  bool othersLeft = false;
  for (const FolderEntry& entry : *entries) {
    if (IsFileOrLink(entry) && IsCopyName(entry.Name) &&
        !keep.count(key + '/' + AsciiLower(entry.Name))) {
      if (!destination.Remove(name + '/' + entry.Name, false))
        return false;
    } else {
      // A kept copy, a subfolder or any other name counts as left, so the folder stays.
      othersLeft = true;
    }
  }
  // The folder goes only when it is now empty of everything it held and its own name is not kept.
  return othersLeft || keep.count(key) || destination.Remove(name, true);
}

} // namespace

bool RemoveStaleRouteFiles(ExportDestination& destination, const std::set<std::string>& keep) {
  const auto entries = destination.List("");
  if (!entries)
    return false;
  for (const FolderEntry& entry : *entries) {
    const std::string key = AsciiLower(entry.Name);
    const bool fileName = IsDirectionFileName(key);
    const bool folderName = IsRouteFolderName(key);
    if (entry.Kind == EntryKind::Folder && folderName) {
      if (!CleanRouteFolder(destination, entry.Name, keep))
        return false;
    } else if (((fileName && IsFileOrLink(entry)) ||
                (folderName && entry.Kind == EntryKind::Link)) &&
               !keep.count(key)) {
      if (!destination.Remove(entry.Name, false))
        return false;
    }
  }
  return true;
}

} // namespace kx
