#pragma once

// The edits of a route being edited: each applies and reverts itself on the
// route editor's lists and says what it touched, so that the window can show
// the station (and announcement) acted on after an undo or a redo. Each holds
// only what it needs: a station, an announcement, a direction.

#include <memory>

#include "project/EditHistory.h"
#include "project/RouteLists.h"

namespace kx {

enum class StationAdd { New, Clone };

std::unique_ptr<Edit> InsertStationEdit(RouteLists& lists, Direction dir, int row, TStation station,
                                        StationAdd kind);
std::unique_ptr<Edit> DeleteStationEdit(RouteLists& lists, Direction dir, int row);
// Swaps station `row` with its neighbour `to`.
std::unique_ptr<Edit> MoveStationEdit(RouteLists& lists, Direction dir, int row, int to);
std::unique_ptr<Edit> SetStationEdit(RouteLists& lists, Direction dir, int row,
                                     StationValues after);
// The `source` direction, reversed, in place of the other one.
std::unique_ptr<Edit> CopyDirectionEdit(RouteLists& lists, Direction source);

std::unique_ptr<Edit> InsertFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                     TSingleFile file);
std::unique_ptr<Edit> SetFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                  TSingleFile after);
// Deleting or moving a shared announcement takes the station announcements
// timed from it along (RepointSharedFiles); `cleared` receives how many lost
// their shared announcement.
std::unique_ptr<Edit> DeleteFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                     int* cleared = nullptr);
std::unique_ptr<Edit> MoveFileEdit(RouteLists& lists, const FileListRef& list, int row, int to);

std::unique_ptr<Edit> SetRouteTypeEdit(RouteLists& lists, bool ring);

} // namespace kx
