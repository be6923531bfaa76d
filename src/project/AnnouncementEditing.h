#pragma once

// The route editor's announcement list without the window: the list shown
// (a station's or the shared one) and its commands, each done as one edit
// on the records themselves.

#include <optional>

#include "project/WorkRouteEdits.h"
#include "project/RouteLists.h"

namespace kx {

struct FileButtons {
  bool Edit = false;
  bool Delete = false;
  bool Up = false;
  bool Down = false;

  bool operator==(const FileButtons&) const = default;
};

class AnnouncementEditing {
public:
  explicit AnnouncementEditing(RouteChanges& changes) : changes_(changes) {}

  // The list shown; none while no announcement page is.
  std::optional<FileListRef> Shown;
  // The records of the shown list; empty when there is none.
  const FileList& Files() const;
  int Count() const { return static_cast<int>(Files().size()); }

  // Appends; gives the new row, -1 when no list is shown.
  int Add(TSingleFile file);
  bool Update(int row, TSingleFile file);
  // Gives the row to select afterwards (-1: none); `cleared` receives how many
  // station announcements lost the shared one deleted.
  int Delete(int row, int* cleared = nullptr);
  // Moves up (-1) or down (+1); gives the new row, or `row` when it cannot.
  int Move(int row, int delta);

  static FileButtons Buttons(int row, int count);

private:
  bool Valid(int row) const { return row >= 0 && row < Count(); }

  RouteChanges& changes_;
};

} // namespace kx
