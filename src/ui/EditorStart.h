#pragma once

// Where the route editor opens: which station, which page, which announcement.

#include "project/RouteLists.h"

namespace kx {

// The route editor's pages, in their order.
enum class EditorPage { Settings = 0, Coordinates = 1, Announcements = 2, SharedAnnouncements = 3 };

struct EditorStart {
  Direction Dir = Direction::Forward;
  int Station = 0;
  EditorPage Page = EditorPage::Settings;
  int File = -1; // the announcement selected on an announcement page; -1 none
};

} // namespace kx
