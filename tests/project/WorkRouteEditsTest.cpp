/*
 * Checks that each route edit made through StationEditing or AnnouncementEditing records exactly
 * one undo step with the expected label, and that undo and redo give back the saved XML byte for
 * byte. The Route fixture parses kRoute, opens it as a TWorkRoute and wires RouteLists,
 * EditHistory and RouteChanges to it. Both editors are built on that one RouteChanges, so every
 * edit lands in the same history. Saved() stores the work route before serializing, so comparisons
 * see the route as a Save writes it. Further tests check that edits which change nothing leave the
 * history empty, and that undo reports in Touched what it changed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "project/AnnouncementEditing.h"
#include "project/Announcements.h"
#include "project/ProjectDocument.h"
#include "project/StationEditing.h"

namespace kx {
namespace {

// Forward A, B, C and reverse X, Y; station announcements timed from the
// shared ones at positions 1, 0, 2 and 1.
const char* const kRoute =
    "<Route><Name>R</Name><Type>1</Type><SharedFiles><Files>"
    "<File><FileName>/s0.mp3</FileName></File><File><FileName>/s1.mp3</FileName></File>"
    "<File><FileName>/s2.mp3</FileName></File></Files></SharedFiles>"
    "<StationsForward>"
    "<Station><Name>A</Name><Coordinate><Latitude>5512005</Latitude></Coordinate><Files>"
    "<File><FileName>/a0.mp3</FileName><DelayStart>3</DelayStart><SharedFileIdx>1</SharedFileIdx>"
    "</File><File><FileName>/a1.mp3</FileName><DelayStart>3</DelayStart>"
    "<SharedFileIdx>0</SharedFileIdx></File></Files></Station>"
    "<Station><Name>B</Name></Station>"
    "<Station><Name>C</Name><Files><File><FileName>/c0.mp3</FileName><DelayStart>3</DelayStart>"
    "<SharedFileIdx>2</SharedFileIdx></File></Files></Station></StationsForward>"
    "<StationsReverse><Station><Name>X</Name></Station>"
    "<Station><Name>Y</Name><Files><File><FileName>/y0.mp3</FileName><DelayStart>3</DelayStart>"
    "<SharedFileIdx>1</SharedFileIdx></File></Files></Station></StationsReverse></Route>";

// An announcement with DelayLen 700 and no shared-file reference, used by the add cases for both a
// station list and the shared list.
TSingleFile NewFile(const char* name) {
  TSingleFile file;
  file.FileName = name;
  file.DelayLen = 700;
  file.SharedFileIdx = kNoSharedFile;
  return file;
}

// Member order matters because members are built in declaration order: lists takes work, changes
// takes lists and history, and both editors take changes. Moving a member above what it refers to
// would hand it an unconstructed object.
struct Route {
  pugi::xml_document source;
  TWorkRoute work;
  RouteLists lists{work};
  EditHistory history;
  RouteChanges changes{lists, history};
  StationEditing stations{changes};
  AnnouncementEditing files{changes};

  Route() {
    EXPECT_TRUE(ParseDocument(kRoute, source));
    work.OpenWorkRoute(source.document_element());
    work.ReadSharedFiles();
    // Ring is copied into lists only after the route is opened; Saved hands it back to
    // StoreWorkRoute, so the RouteType case shows in the XML only through this flag.
    lists.Ring = work.IsRingRoute();
  }
  // The route as a Save would write it.
  std::string Saved() {
    // StoreWorkRoute writes lists.Ring and lists.RouteControl back into the work route first;
    // without it the string would reflect only what the work route last stored.
    work.StoreWorkRoute(lists.Ring, lists.RouteControl);
    return SerializeDocument(work.WorkRoute);
  }
  // Each editor keeps its own view: stations.Shown picks the direction for station indices, and
  // files.Shown picks which announcement list Files, Add, Update, Delete and Move act on.
  void ShowStationFiles(Direction dir, int station) {
    stations.Shown = dir;
    files.Shown = FileListRef::OfStation(dir, station);
  }
};

// name becomes the test name, edit performs one user operation on a fresh Route, and description
// is the expected undo label.
struct EditCase {
  const char* name;
  std::function<void(Route&)> edit;
  const char* description;
};

class RouteEditsTest : public ::testing::TestWithParam<EditCase> {};

// The final Undo after Redo checks that redo leaves the history able to undo again to the same
// bytes.
TEST_P(RouteEditsTest, UndoGivesBackTheRouteAndRedoTheEdited) {
  Route s;
  const std::string before = s.Saved();
  GetParam().edit(s);
  // One entry per operation: an operation split into several steps would have a single Undo
  // restore only part of it.
  ASSERT_EQ(s.history.UndoCount(), 1u) << "one edit per operation";
  EXPECT_EQ(s.history.UndoDescription(), GetParam().description);
  const std::string after = s.Saved();
  // An edit that left the XML unchanged would let every later comparison pass trivially.
  ASSERT_NE(after, before);
  s.history.Undo();
  EXPECT_EQ(s.Saved(), before);
  s.history.Redo();
  EXPECT_EQ(s.Saved(), after);
  s.history.Undo();
  EXPECT_EQ(s.Saved(), before);
}

// Station indices count within the direction in stations.Shown: forward holds A, B, C at 0 to 2,
// and reverse holds X, Y at 0 and 1.
const EditCase kCases[] = {
    {"AddBeforeTheFirst", [](Route& s) { s.stations.InsertStation(0, TStation{}); },
     "Добавление остановки"},
    {"AddAfterTheLast", [](Route& s) { s.stations.InsertStation(2, TStation{}); },
     "Добавление остановки"},
    {"CloneInReverse",
     [](Route& s) {
       s.stations.Shown = Direction::Reverse;
       // Clone copies Y into position 1 of the reverse list, and the label names the copied
       // station.
       s.stations.InsertStation(1, s.work.ReverseStations[1], StationAdd::Clone);
     },
     "Копирование остановки «Y»"},
    {"DeleteTheFirst", [](Route& s) { s.stations.DeleteStation(0); }, "Удаление остановки «A»"},
    {"DeleteTheLastReverse",
     [](Route& s) {
       s.stations.Shown = Direction::Reverse;
       s.stations.DeleteStation(1);
     },
     "Удаление остановки «Y»"},
    {"MoveTheFirstDown", [](Route& s) { s.stations.MoveStation(0, +1); },
     "Перемещение остановки «A»"},
    {"MoveTheLastUpReverse",
     [](Route& s) {
       s.stations.Shown = Direction::Reverse;
       s.stations.MoveStation(1, -1);
     },
     "Перемещение остановки «Y»"},
    {"SetFields",
     [](Route& s) {
       // Starting from the station's current values keeps every other field, so only the four set
       // below differ.
       StationValues values = StationValues(s.work.ForwardStations[2]);
       values.StationType = 1;
       values.Latitude = 5545349;
       values.Radius = 75;
       values.DeltaAzimut = 30;
       s.stations.SetValues(2, values);
     },
     "Изменение остановки «C»"},
    {"Rename", [](Route& s) { s.stations.Rename(1, "Вокзал"); }, "Изменение остановки «Вокзал»"},
    {"CopyForwardOverReverse", [](Route& s) { s.stations.CopyDirection(); },
     "Копирование направления"},
    {"CopyReverseOverForward",
     [](Route& s) {
       s.stations.Shown = Direction::Reverse;
       s.stations.CopyDirection();
     },
     "Копирование направления"},
    {"AddAnnouncement",
     [](Route& s) {
       s.ShowStationFiles(Direction::Forward, 1);
       s.files.Add(NewFile("/b0.mp3"));
     },
     "Добавление объявления"},
    {"EditAnnouncementReverse",
     [](Route& s) {
       s.ShowStationFiles(Direction::Reverse, 1);
       // Y's only announcement, read from the reverse list that ShowStationFiles selected.
       TSingleFile file = s.files.Files()[0];
       file.DelayLen = 1500;
       s.files.Update(0, file);
     },
     "Изменение объявления"},
    {"DeleteTheFirstAnnouncement",
     [](Route& s) {
       s.ShowStationFiles(Direction::Forward, 0);
       s.files.Delete(0);
     },
     "Удаление объявления"},
    {"MoveTheLastAnnouncementUp",
     [](Route& s) {
       s.ShowStationFiles(Direction::Forward, 0);
       s.files.Move(1, -1);
     },
     "Перемещение объявления"},
    {"AddShared",
     [](Route& s) {
       s.files.Shown = FileListRef::SharedList();
       s.files.Add(NewFile("/s3.mp3"));
     },
     "Добавление общего объявления"},
    {"EditShared",
     [](Route& s) {
       s.files.Shown = FileListRef::SharedList();
       // The third shared file, s2, which C's announcement refers to.
       TSingleFile file = s.files.Files()[2];
       file.SharedFileType = 2;
       s.files.Update(2, file);
     },
     "Изменение общего объявления"},
    {"DeleteSharedWithReferences",
     [](Route& s) {
       s.files.Shown = FileListRef::SharedList();
       int cleared = 0;
       // Deleting shared entry 1 clears the references that pointed at it and shifts those above
       // it down by one.
       s.files.Delete(1, &cleared);
       EXPECT_EQ(cleared, 2);                                          // A's first and Y's
       EXPECT_EQ(s.work.ForwardStations[2].Files[0].SharedFileIdx, 1); // s2 moved up
     },
     "Удаление общего объявления"},
    {"DeleteTheLastShared",
     [](Route& s) {
       s.files.Shown = FileListRef::SharedList();
       s.files.Delete(2);
     },
     "Удаление общего объявления"},
    {"MoveSharedWithReferences",
     [](Route& s) {
       s.files.Shown = FileListRef::SharedList();
       // Move renumbers the station references along with the shared list, so A's two
       // announcements keep naming the same files.
       s.files.Move(0, +1);
       EXPECT_EQ(s.work.ForwardStations[0].Files[0].SharedFileIdx, 0); // s1, now first
       EXPECT_EQ(s.work.ForwardStations[0].Files[1].SharedFileIdx, 1); // s0, now second
     },
     "Перемещение общего объявления"},
    {"RouteType", [](Route& s) { s.stations.SetRouteType(true); }, "Изменение типа маршрута"},
};

// The name field becomes the test suffix, so a failure reads as Edits/RouteEditsTest.Rename and so
// on.
INSTANTIATE_TEST_SUITE_P(Edits, RouteEditsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each call has nothing to do: the same values, renaming B to B, keeping the route type, moving
// the first station up, deleting an absent index 5, updating a shared file to itself and moving
// the last one down.
TEST(RouteEdits, NothingChangedIsNoEdit) {
  Route s;
  EXPECT_FALSE(s.stations.SetValues(0, StationValues(s.work.ForwardStations[0])));
  EXPECT_FALSE(s.stations.Rename(1, "B"));
  s.stations.SetRouteType(false);
  s.stations.MoveStation(0, -1);
  s.stations.DeleteStation(5);
  s.files.Shown = FileListRef::SharedList();
  EXPECT_FALSE(s.files.Update(0, s.files.Files()[0]));
  // Row 2 is the last shared file, so moving it down leaves it where it is, and Move answers 2.
  EXPECT_EQ(s.files.Move(2, +1), 2);
  // None of the calls above may leave an undo entry.
  EXPECT_EQ(s.history.UndoCount(), 0u);
}

// What an edit undone last touched is what the window shows.
TEST(RouteEdits, UndoTellsWhatItTouched) {
  Route s;
  s.stations.Shown = Direction::Reverse;
  s.stations.DeleteStation(1);
  // Shown goes back to Forward before the second edit, so a Reverse in Touched.Dir later can only
  // come from the undone edit.
  s.stations.Shown = Direction::Forward;
  s.files.Shown = FileListRef::SharedList();
  s.files.Move(0, +1);
  // Undoing the shared move points Touched at the shared list and at row 0, where the moved file
  // returns.
  s.history.Undo();
  EXPECT_TRUE(s.lists.Touched.HasList);
  EXPECT_TRUE(s.lists.Touched.List.Shared);
  EXPECT_EQ(s.lists.Touched.FileRow, 0);
  // Undoing the station delete: HasList false means Touched names a station, here reverse index 1,
  // where Y is restored.
  s.history.Undo();
  EXPECT_FALSE(s.lists.Touched.HasList);
  EXPECT_EQ(s.lists.Touched.Dir, Direction::Reverse);
  EXPECT_EQ(s.lists.Touched.Station, 1);
}

} // namespace
} // namespace kx
