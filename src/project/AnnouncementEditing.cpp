/*
 * Applies the route editor's announcement commands to the shown list, each as one edit through
 * changes_. Add needs a list to be shown; Update, Delete and Move need their rows in range, and do
 * nothing otherwise.
 */
#include "project/AnnouncementEditing.h"

#include <utility>

namespace kx {

const FileList& AnnouncementEditing::Files() const {
  static const FileList kNone;
  // Null when nothing is shown or the lists have no such list; in either case the static empty
  // list is returned.
  const FileList* files = Shown ? changes_.Lists.Files(*Shown) : nullptr;
  return files ? *files : kNone;
}

int AnnouncementEditing::Add(TSingleFile file) {
  if (!Shown || !changes_.Lists.Files(*Shown))
    return -1;
  const int row = Count();
  changes_.Do(InsertFileEdit(changes_.Lists, *Shown, row, std::move(file)));
  return row;
}

bool AnnouncementEditing::Update(int row, TSingleFile file) {
  // An unchanged record makes no edit and gives false.
  if (!Valid(row) || Files()[static_cast<std::size_t>(row)] == file)
    return false;
  changes_.Do(SetFileEdit(changes_.Lists, *Shown, row, std::move(file)));
  return true;
}

int AnnouncementEditing::Delete(int row, int* cleared) {
  if (cleared)
    *cleared = 0;
  if (!Valid(row))
    return -1;
  changes_.Do(DeleteFileEdit(changes_.Lists, *Shown, row, cleared));
  // Deleting row 2 of three gives 1, and deleting the only row gives -1.
  return row < Count() ? row : Count() - 1;
}

int AnnouncementEditing::Move(int row, int delta) {
  const int target = row + delta;
  if (!Valid(row) || !Valid(target) || delta == 0)
    return row;
  changes_.Do(MoveFileEdit(changes_.Lists, *Shown, row, target));
  return target;
}

FileButtons AnnouncementEditing::Buttons(int row, int count) {
  if (row < 0 || row >= count)
    return {};
  // Row 0 of 3 gives Edit, Delete and Down, without Up.
  return {true, true, row > 0, row < count - 1};
}

} // namespace kx
