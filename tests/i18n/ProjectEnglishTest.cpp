// The project's texts in an English session: the names of the undo steps,
// what an announcement waits for, the checks of a station's fields, the names
// given to new things and the window's title. The user's own names and
// numbers stay as written.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EnglishSession.h"
#include "TestSupport.h"
#include "project/AnnouncementEditing.h"
#include "project/Announcements.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/StationEditing.h"
#include "project/StationFields.h"
#include "project/StationTimeline.h"

namespace kx {
namespace {

using test::HasCyrillic;
using test::PrintRaw;
using Strings = std::vector<std::string>;

// A route by its number, one by its name only, one by neither.
const char* const kRoutes =
    "<Route><Name>Центр</Name><NumRoute>12</NumRoute><StationsForward><Station><Name>S</Name>"
    "</Station></StationsForward><StationsReverse/></Route>"
    "<Route><Name>Кольцо</Name><StationsForward/><StationsReverse/></Route>"
    "<Route><StationsForward/><StationsReverse/></Route>";

// Each test gets a temporary folder for project files, a reporter that collects load errors, and a
// ProjectOperations built only after the language switch.
class ProjectInEnglish : public test::EnglishSession {
protected:
  test::TempDir dir;
  test::RecordingReporter errors;
  // Made after the session speaks English: its first caption is a text too.
  std::optional<ProjectOperations> project;

  // The base SetUp must run before emplace, or the project would compute its first caption in
  // Russian.
  void SetUp() override {
    test::EnglishSession::SetUp();
    project.emplace(errors);
  }
  // Wraps the route XML in a Project root and writes it to the folder, returning the path
  // LoadProject needs.
  std::string Write(const std::string& routes, const std::string& name = "p.kxrtp") {
    return dir.Write(name,
                     "<?xml version=\"1.0\"?><Project Version=\"x\">" + routes + "</Project>");
  }
  // A failed load stops only this helper, not the calling test, but the test is still marked
  // failed.
  void Open(const std::string& routes) { ASSERT_TRUE(project->LoadProject(Write(routes))); }
};

// One route-list step: the row made current first, the action, and the undo name expected for it.
struct RouteStepCase {
  const char* label;
  int row;
  std::function<void(ProjectOperations&)> step;
  const char* name;
};

// Every step of the route list, named for each way a route can be known.
TEST_F(ProjectInEnglish, RouteStepsAreNamedInEnglishAroundTheUsersNames) {
  // The replacement route for the replace cases; their lambdas capture it by reference, and it
  // outlives the loop below.
  pugi::xml_document edited;
  ASSERT_TRUE(ParseDocument("<Route><Name>Новый</Name><NumRoute>3</NumRoute></Route>", edited));
  // In kRoutes, row 0 is known by its number 12 even though it also has a name, row 1 by its name,
  // and row 2 by neither. Row 0 moves down and rows 1 and 2 move up, so every move stays inside
  // the three rows. In SetRouteText the first argument picks number (0) or name (1) and the second
  // picks the row.
  const std::vector<RouteStepCase> cases = {
      {"add", 0, [](ProjectOperations& p) { p.AddNewRoute(); }, "Adding a route"},
      {"copy by number", 0, [](ProjectOperations& p) { p.CopyRoute(); }, "Copying route 12"},
      {"copy by name", 1, [](ProjectOperations& p) { p.CopyRoute(); }, "Copying route «Кольцо»"},
      {"copy bare", 2, [](ProjectOperations& p) { p.CopyRoute(); }, "Copying a route"},
      {"delete by number", 0, [](ProjectOperations& p) { p.RemoveRoute(); }, "Deleting route 12"},
      {"delete by name", 1, [](ProjectOperations& p) { p.RemoveRoute(); },
       "Deleting route «Кольцо»"},
      {"delete bare", 2, [](ProjectOperations& p) { p.RemoveRoute(); }, "Deleting a route"},
      {"move by number", 0, [](ProjectOperations& p) { p.MoveRoute(1); }, "Moving route 12"},
      {"move by name", 1, [](ProjectOperations& p) { p.MoveRoute(-1); }, "Moving route «Кольцо»"},
      {"move bare", 2, [](ProjectOperations& p) { p.MoveRoute(-1); }, "Moving a route"},
      {"replace by number", 0,
       [&edited](ProjectOperations& p) { p.ReplaceRoute(edited.document_element()); },
       "Changing route 12"},
      {"replace by name", 1,
       [&edited](ProjectOperations& p) { p.ReplaceRoute(edited.document_element()); },
       "Changing route «Кольцо»"},
      {"replace bare", 2,
       [&edited](ProjectOperations& p) { p.ReplaceRoute(edited.document_element()); },
       "Changing a route"},
      // Named as the route was before the step.
      {"renumber by number", 0, [](ProjectOperations& p) { p.SetRouteText(0, 0, "14"); },
       "Renumbering route 12"},
      {"renumber by name", 0, [](ProjectOperations& p) { p.SetRouteText(0, 1, "5б"); },
       "Renumbering route «Кольцо»"},
      {"renumber bare", 0, [](ProjectOperations& p) { p.SetRouteText(0, 2, "9"); },
       "Renumbering a route"},
      {"rename by number", 0, [](ProjectOperations& p) { p.SetRouteText(1, 0, "Парк"); },
       "Renaming route 12"},
      {"rename by name", 0, [](ProjectOperations& p) { p.SetRouteText(1, 1, "Круг"); },
       "Renaming route «Кольцо»"},
      {"rename bare", 0, [](ProjectOperations& p) { p.SetRouteText(1, 2, "Парк"); },
       "Renaming a route"},
  };
  for (const RouteStepCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Reopening for each case starts from the same three routes, so exactly one undo step must
    // follow from the step.
    Open(kRoutes);
    project->SetCurrentRow(c.row);
    c.step(*project);
    ASSERT_EQ(project->History().UndoCount(), 1u);
    EXPECT_EQ(project->History().UndoDescription(), c.name);
    // After undo, the same name has to show on the redo side.
    project->Undo();
    EXPECT_EQ(project->History().RedoDescription(), c.name);
  }
}

// The route editor's lists: a forward direction A, B and a reverse X, Y; a
// shared announcement and one of A's timed from it.
const char* const kRoute =
    "<Route><Name>R</Name><Type>1</Type><SharedFiles><Files>"
    "<File><FileName>/s0.mp3</FileName></File></Files></SharedFiles>"
    "<StationsForward><Station><Name>A</Name><Files><File><FileName>/a0.mp3</FileName>"
    "<DelayStart>3</DelayStart><SharedFileIdx>0</SharedFileIdx></File>"
    "<File><FileName>/a1.mp3</FileName></File></Files></Station>"
    "<Station><Name>Вокзал</Name></Station></StationsForward>"
    "<StationsReverse><Station><Name>X</Name></Station><Station><Name>Y</Name></Station>"
    "</StationsReverse></Route>";

// The members are built in declaration order, each from those above it: work route, lists over it,
// history, changes over both, then the station and announcement editors over the changes.
// Reordering them would hand an editor an unconstructed object.
struct Editor {
  pugi::xml_document source;
  TWorkRoute work;
  RouteLists lists{work};
  EditHistory history;
  RouteChanges changes{lists, history};
  StationEditing stations{changes};
  AnnouncementEditing files{changes};

  // EXPECT is used rather than ASSERT because gtest's fatal assertions cannot be used in a
  // constructor.
  Editor() {
    EXPECT_TRUE(ParseDocument(kRoute, source));
    work.OpenWorkRoute(source.document_element());
    work.ReadSharedFiles();
  }
  // Shown decides which list the announcement editor's Add, Update, Move and Delete act on: a
  // forward station's files, or the route's shared list.
  void ShowFilesOf(int station) {
    files.Shown = FileListRef::OfStation(Direction::Forward, station);
  }
  void ShowShared() { files.Shown = FileListRef::SharedList(); }
};

struct EditorStepCase {
  const char* label;
  std::function<void(Editor&)> step;
  const char* name;
};

TEST_F(ProjectInEnglish, RouteEditorStepsAreNamedInEnglish) {
  TSingleFile file;
  file.FileName = "/new.mp3";
  // On kRoute, the forward stop A has two files, the first timed from shared file 0, and "Вокзал"
  // has none. A renamed stop is named by its new name, while copies, moves and deletions use the
  // name it had.
  const std::vector<EditorStepCase> cases = {
      {"add stop", [](Editor& e) { e.stations.InsertStation(0, TStation{}); }, "Adding a stop"},
      {"copy stop",
       [](Editor& e) { e.stations.InsertStation(2, e.work.ForwardStations[1], StationAdd::Clone); },
       "Copying stop «Вокзал»"},
      {"delete stop", [](Editor& e) { e.stations.DeleteStation(1); }, "Deleting stop «Вокзал»"},
      {"move stop", [](Editor& e) { e.stations.MoveStation(0, +1); }, "Moving stop «A»"},
      // Named by the name it gets.
      {"rename stop", [](Editor& e) { e.stations.Rename(0, "Парк"); }, "Changing stop «Парк»"},
      {"copy direction", [](Editor& e) { e.stations.CopyDirection(); }, "Copying a direction"},
      {"route type", [](Editor& e) { e.stations.SetRouteType(true); }, "Changing the route type"},
      {"add announcement",
       [file](Editor& e) {
         // Station 1 has no files yet, so this adds its first.
         e.ShowFilesOf(1);
         e.files.Add(file);
       },
       "Adding an announcement"},
      {"change announcement",
       [file](Editor& e) {
         e.ShowFilesOf(0);
         // Index 1 is A's second file, /a1.mp3.
         e.files.Update(1, file);
       },
       "Changing an announcement"},
      {"move announcement",
       [](Editor& e) {
         e.ShowFilesOf(0);
         e.files.Move(1, -1);
       },
       "Moving an announcement"},
      {"delete announcement",
       [](Editor& e) {
         e.ShowFilesOf(0);
         e.files.Delete(0);
       },
       "Deleting an announcement"},
      {"add shared",
       [file](Editor& e) {
         e.ShowShared();
         e.files.Add(file);
       },
       "Adding a shared announcement"},
      {"change shared",
       [file](Editor& e) {
         e.ShowShared();
         e.files.Update(0, file);
       },
       "Changing a shared announcement"},
      {"move shared",
       [file](Editor& e) {
         e.ShowShared();
         // The shared list starts with one file, so a second one is added to give Move something
         // to move.
         e.files.Add(file);
         // Clearing history drops the add, so the single undo step checked below is the move.
         e.history.Clear();
         e.files.Move(1, -1);
       },
       "Moving a shared announcement"},
      {"delete shared",
       [](Editor& e) {
         e.ShowShared();
         int cleared = 0;
         // cleared counts the station announcements that pointed at the deleted shared one: only
         // A's first file does.
         e.files.Delete(0, &cleared);
         EXPECT_EQ(cleared, 1);
       },
       "Deleting a shared announcement"},
  };
  for (const EditorStepCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh editor per case keeps one step from changing what the next one sees.
    Editor editor;
    c.step(editor);
    ASSERT_EQ(editor.history.UndoCount(), 1u);
    EXPECT_EQ(editor.history.UndoDescription(), c.name);
    editor.history.Undo();
    EXPECT_EQ(editor.history.RedoDescription(), c.name);
  }
}

// New routes and stations are named in the session's language, copies too;
// a name is only a name afterwards: typing the default over itself is no
// change, typing the other language's default is one.
TEST_F(ProjectInEnglish, NewThingsAreNamedInTheSessionsLanguage) {
  Open("<Route><Name>Центр</Name><NumRoute>12</NumRoute><StationsForward/><StationsReverse/>"
       "</Route>");
  // The new route is row 1 and gets one unnamed stop in each direction, both in English.
  project->AddNewRoute();
  EXPECT_EQ(project->Rows()[1].Name, "Unnamed route");
  const pugi::xml_node route = project->RouteAt(1);
  EXPECT_EQ(PrintRaw(FindChild(route, tag::StationsForward)),
            "<StationsForward><Station><Name>Unnamed stop</Name><StationType>0</StationType>"
            "</Station></StationsForward>");
  EXPECT_EQ(PrintRaw(FindChild(route, tag::StationsReverse)),
            "<StationsReverse><Station><Name>Unnamed stop</Name><StationType>0</StationType>"
            "</Station></StationsReverse>");
  project->SetCurrentRow(0);
  project->CopyRoute();
  // The copy's name puts the English prefix before the user's name, which stays unchanged.
  EXPECT_EQ(project->Rows()[2].Name, "Copy of Центр");

  // History holds two steps (add and copy). Typing the English default over itself adds none, so
  // it stays 2; the Russian default is a real change and makes 3.
  project->SetRouteText(1, 1, "Unnamed route");
  EXPECT_EQ(project->History().UndoCount(), 2u);
  project->SetRouteText(1, 1, "Маршрут без имени");
  EXPECT_EQ(project->History().UndoCount(), 3u);

  // The route editor: a station made anew, and one an empty direction gets.
  EXPECT_EQ(TStation{}.Name, "Unnamed stop");
  // Route 0's forward direction is empty in the file, so opening it gives one stop with the
  // English default name.
  TWorkRoute work;
  work.OpenWorkRoute(project->RouteAt(0));
  EXPECT_EQ(work.ForwardStations.at(0).Name, "Unnamed stop");
  // Read stations keep their names, an empty one too.
  pugi::xml_document read;
  ASSERT_TRUE(ParseDocument("<Route><StationsForward><Station><Name>Парк</Name></Station>"
                            "<Station/></StationsForward></Route>",
                            read));
  // An existing name is kept, and an empty one is not replaced by the default.
  work.OpenWorkRoute(read.document_element());
  ASSERT_EQ(work.ForwardStations.size(), 2u);
  EXPECT_EQ(work.ForwardStations[0].Name, "Парк");
  EXPECT_EQ(work.ForwardStations[1].Name, "");
  // Reading the values straight from the XML keeps the empty name as well.
  const std::vector<StationValues> values =
      DirectionValues(read.document_element(), tag::StationsForward);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].Name, "Парк");
  EXPECT_EQ(values[1].Name, "");

  // Nothing is kept from the English session.
  TranslateCore(UiLanguage::Russian);
  // The new route goes to the end of the list and is named in Russian, like a new stop; the
  // English defaults were not cached.
  project->AddNewRoute();
  EXPECT_EQ(project->Rows().back().Name, "Маршрут без имени");
  EXPECT_EQ(TStation{}.Name, "Остановка без названия");
}

TEST_F(ProjectInEnglish, TitleAndLoadErrorsAreEnglish) {
  // With no project the title is bare. With one, it is the file name, " - ", then the title, and a
  // Cyrillic file name is kept.
  EXPECT_EQ(project->Caption(), "Route Editor");
  ASSERT_TRUE(project->LoadProject(Write(kRoutes, "Маршруты.kxrtp")));
  EXPECT_EQ(project->Caption(), "Маршруты.kxrtp - Route Editor");
  ASSERT_TRUE(project->CreateProject(dir.File("new.kxrtp")));
  EXPECT_EQ(project->Caption(), "new.kxrtp - Route Editor");
  ASSERT_TRUE(project->WriteProjectAs(dir.File("other.kxrtp")));
  EXPECT_EQ(project->Caption(), "other.kxrtp - Route Editor");

  // A missing file and an unclosed XML give two different errors, reported in that order.
  EXPECT_FALSE(project->LoadProject(dir.File("gone.kxrtp")));
  EXPECT_FALSE(project->LoadProject(dir.Write("broken.kxrtp", "<Project><Route>")));
  EXPECT_EQ(errors.errors, (Strings{"Project file not found", "Error loading the project file."}));
  EXPECT_EQ(project->Caption(), "other.kxrtp - Route Editor"); // the open project stays

  // These two texts are only required to be free of Cyrillic, not to match given wording.
  for (const char* text : {kMsgSaveQuestion, kErrorCaption}) {
    EXPECT_FALSE(HasCyrillic(Tr(text))) << text;
  }
}

struct PlayCase {
  TSingleFile file;
  const char* text;
};

// The shared index is shown as stored, "(4)", while the timeline below numbers shared
// announcements from 1. Condition value 4 gives an empty text. In the input cases the seventh
// value 2 is shown as input 3.
TEST_F(ProjectInEnglish, AnnouncementListSaysWhenEachPlays) {
  const std::vector<PlayCase> cases = {
      {{"f", 0, 0, 500, 255, 0, 0, 0}, "500 ms after entering the zone"},
      {{"f", 0, 1, 0, 255, 0, 0, 0}, "0 ms after the previous announcement"},
      {{"f", 0, 2, 70, 255, 0, 0, 0}, "70 ms after leaving the zone"},
      {{"f", 0, 3, 1500, 4, 0, 0, 0}, "1500 ms after shared file (4)"},
      {{"f", 0, 4, 10, 255, 0, 0, 0}, ""},
      {{"f", 1, 0, 10, 255, 0, 2, 1}, "Input 3 from - to +"},
      {{"f", 1, 3, 10, 255, 0, 0, 0}, "Input 1 from + to -"},
  };
  for (const PlayCase& c : cases)
    EXPECT_EQ(PlayDescription(c.file), c.text);
}

TEST_F(ProjectInEnglish, TimelineSaysWhatEachAnnouncementWaitsFor) {
  // Builds a file whose start condition is `delayStart`; both it and the shared index are narrowed
  // to one byte.
  auto file = [](int delayStart, int shared = kNoSharedFile) {
    TSingleFile f;
    f.FileName = "/f.mp3";
    f.DelayStart = static_cast<std::uint8_t>(delayStart);
    f.SharedFileIdx = static_cast<std::uint8_t>(shared);
    return f;
  };
  TSingleFile input = file(0);
  input.PlayOn = 1;
  input.InNum = 2;
  TSingleFile odd = file(0);
  odd.PlayOn = 7;
  // The timeline lists these nine station files followed by the two shared ones, which is why
  // eleven texts are expected. Shared index 9 reads "announcement 10" even though only two shared
  // files exist. Both PlayOn 7 and start condition 6 give "unknown condition".
  const FileList station = {file(0),    file(1), file(2), file(3, 1), file(3),
                            file(3, 9), input,   odd,     file(6)};
  const FileList shared = {file(0), file(3, 0)};
  Strings texts;
  // The third argument is passed empty.
  for (const TimelineItem& item : LayOutStation(station, shared, {}).items)
    texts.push_back(item.waitText);
  EXPECT_EQ(texts, (Strings{"after entering the zone", "after the previous announcement",
                            "after leaving the zone", "after shared announcement 2",
                            "no shared announcement chosen", "after shared announcement 10",
                            "on input 3", "unknown condition", "unknown condition",
                            "after entering the zone", "after shared announcement 1"}));
}

struct FieldCase {
  const char* label;
  StationFieldTexts fields;
  StationField field;
  const char* message;
};

// The messages come out English and stay valid after the check: the window
// shows them later, and may outlive the session's language.
TEST_F(ProjectInEnglish, FieldChecksSpeakEnglish) {
  // A valid station: latitude and longitude as degrees and minutes with a decimal comma, then
  // radius, azimuth and capture angle.
  const StationFieldTexts good{"55° 45,123’", "37° 36,456’", "50", "0", "0"};
  // Replaces one field of `good`. The slot is picked by the enum's value, so this relies on
  // StationField listing these five fields in this order from 0.
  auto with = [&good](StationField field, const char* text) {
    StationFieldTexts fields = good;
    std::string* slots[] = {&fields.Latitude, &fields.Longitude, &fields.Radius, &fields.Azimut,
                            &fields.DeltaAzimut};
    *slots[static_cast<int>(field)] = text;
    return fields;
  };
  using F = StationField;
  // Coordinates missing their degree and minute signs, or with 60 minutes, are invalid. 90° 0,1’
  // is just over the limit. Radius 0, azimuth 361 and capture angle 91 are each rejected.
  const std::vector<FieldCase> cases = {
      {"latitude", with(F::Latitude, "55 45 123"), F::Latitude, "Invalid latitude"},
      {"latitude over 90", with(F::Latitude, "90°  0,  1’"), F::Latitude,
       "Latitude cannot be more than 90°"},
      {"longitude", with(F::Longitude, "37° 60,  0’"), F::Longitude, "Invalid longitude"},
      {"longitude over 180", with(F::Longitude, "181°  0,  0’"), F::Longitude,
       "Longitude cannot be more than 180°"},
      {"radius", with(F::Radius, "0"), F::Radius, "Invalid radius"},
      {"azimuth", with(F::Azimut, "361"), F::Azimut, "Invalid azimuth"},
      {"capture angle", with(F::DeltaAzimut, "91"), F::DeltaAzimut, "Invalid capture angle"},
  };
  // The raw message pointers are kept so they can be read after the switch to Russian.
  std::vector<const char*> shown;
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<FieldError> error = ValidateStation(c.fields);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Field, c.field);
    EXPECT_STREQ(error->Message, c.message);
    shown.push_back(error->Message);
  }
  EXPECT_FALSE(ValidateStation(good));

  // Stored coordinates are read as degrees times 100000 plus thousandths of a minute. So 12345678
  // shows as 123° 45,678’ and -123456789 as -1234° 56,789’, neither of which fits its field. Each
  // is noted on its own line.
  TStation wide;
  wide.Latitude = 12345678;
  wide.Longitude = -123456789;
  const std::optional<FieldNote> note = UnshowableNote(wide);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->Message,
            "Latitude 123° 45,678’ does not fit in the field and will be saved unchanged\n"
            "Longitude -1234° 56,789’ does not fit in the field and will be saved unchanged");

  AnnouncementChoice choice;
  choice.FileName = dir.File("missing.mp3");
  std::optional<AnnouncementError> announcement = CheckAnnouncement(choice);
  ASSERT_TRUE(announcement);
  EXPECT_STREQ(announcement->Message, "File not found!");
  shown.push_back(announcement->Message);
  // The file has to exist to pass the file check and reach the delay check.
  choice.FileName = dir.Write("a.mp3", "ID3");
  // 300001 ms is one millisecond over five minutes.
  choice.Delay = "300001";
  announcement = CheckAnnouncement(choice);
  ASSERT_TRUE(announcement);
  EXPECT_STREQ(announcement->Message, "The delay is too long (5 min at most).");
  shown.push_back(announcement->Message);

  TranslateCore(UiLanguage::Russian);
  // cases[4] is the radius case; after the switch a new check speaks Russian.
  EXPECT_STREQ(ValidateStation(cases[4].fields)->Message, "Неверный радиус");
  EXPECT_STREQ(CheckAnnouncement(choice)->Message, "Слишком большая задержка (макс. 5 мин).");
  const Strings english(shown.begin(), shown.end());
  for (const std::string& message : english)
    EXPECT_FALSE(HasCyrillic(message)) << message;
  // The message kept from before the switch still reads English for the same radius input.
  EXPECT_EQ(english[4], "Invalid radius");
}

} // namespace
} // namespace kx
