/*
 * Tests announcement records in four areas: the text telling when a record plays, the checks on an
 * announcement choice before it is stored, how a choice is stored into a record, and how
 * references to shared announcements follow a deletion from or a move within the shared list. Most
 * cases are gtest parameter tables. Each PrintTo gives a case its label in failure output. The
 * repointing cases all start from the same list, References(), and compare the resulting shared
 * positions.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "project/Announcements.h"

namespace kx {
namespace {

using test::TempDir;
using test::WriteFileBytes;

struct DescriptionCase {
  TSingleFile file;
  const char* text;
};

// gtest prints the case this way in failure messages, instead of its raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* out) {
  *out << c.text;
}

class PlayDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(PlayDescriptionTest, SaysWhenItPlays) {
  EXPECT_EQ(PlayDescription(GetParam().file), GetParam().text);
}

// The third value picks the wording: 0 to 2 time from the zone or from the previous announcement,
// 3 from a shared file (its index appears in brackets), and 4 gives no text. With 1 in the second
// value, the text names an input instead, shown one higher than stored (2 prints as "Вход 3"), and
// the last value picks the direction of the change.
INSTANTIATE_TEST_SUITE_P(
    Records, PlayDescriptionTest,
    ::testing::Values(
        DescriptionCase{{"f", 0, 0, 500, 255, 0, 0, 0}, "500 мс. от входа в зону"},
        DescriptionCase{{"f", 0, 1, 0, 255, 0, 0, 0}, "0 мс. от пред. объявления"},
        DescriptionCase{{"f", 0, 2, 70, 255, 0, 0, 0}, "70 мс. от выхода из зоны"},
        DescriptionCase{{"f", 0, 3, 1500, 0, 0, 0, 0}, "1500 мс. от общего файла (0)"},
        DescriptionCase{{"f", 0, 3, 10, 255, 0, 0, 0}, "10 мс. от общего файла (255)"},
        DescriptionCase{{"f", 0, 4, 10, 255, 0, 0, 0}, ""},
        DescriptionCase{{"f", 1, 0, 10, 255, 0, 2, 1}, "Вход 3 из - в +"},
        DescriptionCase{{"f", 1, 3, 10, 255, 0, 0, 0}, "Вход 1 из + в -"},
        DescriptionCase{{"f", 2, 0, 10, 255, 0, 0, 0}, ""}));

// Each test starts from a file that exists and a delay of "0", so a case fails only on what it
// changes.
class AnnouncementCheck : public ::testing::Test {
protected:
  TempDir dir;
  AnnouncementChoice choice;
  void SetUp() override {
    choice.FileName = dir.File("a.mp3");
    WriteFileBytes(choice.FileName, "ID3");
    choice.Delay = "0";
  }
  const char* Message() {
    std::optional<AnnouncementError> error = CheckAnnouncement(choice);
    return error ? error->Message : nullptr;
  }
};

TEST_F(AnnouncementCheck, DelayBounds) {
  // The bounds 0 and 300000 are both accepted. Above the bound, empty, negative and non-numeric
  // delays all give the same message.
  for (const char* ok : {"0", "300000"}) {
    choice.Delay = ok;
    EXPECT_EQ(Message(), nullptr) << ok;
  }
  for (const char* bad : {"300001", "", "-1", "5 мин"}) {
    choice.Delay = bad;
    EXPECT_STREQ(Message(), "Слишком большая задержка (макс. 5 мин).") << bad;
  }
  choice.PlayOnInput = true; // an input announcement: the delay text is not looked at
  choice.Delay = "999999";
  EXPECT_EQ(Message(), nullptr);
}

// The delay is invalid here, yet the message is about the file, so the file is checked first. An
// empty name and a folder count as missing too.
TEST_F(AnnouncementCheck, TheFileIsCheckedFirstAndMustBeARegularFile) {
  choice.Delay = "300001";
  choice.FileName = dir.File("missing.mp3");
  EXPECT_STREQ(Message(), "Файл не найден!");
  choice.FileName = "";
  EXPECT_STREQ(Message(), "Файл не найден!");
  choice.FileName = dir.path().string(); // a folder
  EXPECT_STREQ(Message(), "Файл не найден!");
}

TEST_F(AnnouncementCheck, EveryValueIsStored) {
  choice.PlayOnInput = true;
  choice.DelayStart = 3;
  choice.Delay = "999999";
  choice.SharedNext = true;
  choice.SharedClose = true; // the dialog keeps only one; next stop wins here
  choice.Input = 2;
  choice.InputState = 1;
  TSingleFile record;
  StoreAnnouncement(choice, record);
  // With both shared flags set, the stored type is 1. Once only SharedClose is left, the type
  // becomes 2.
  EXPECT_EQ(record, (TSingleFile{choice.FileName, 1, 3, 999999, 255, 1, 2, 1}));
  choice.SharedFile = 1;
  choice.SharedNext = false;
  StoreAnnouncement(choice, record);
  EXPECT_EQ(record.SharedFileIdx, 1);
  EXPECT_EQ(record.SharedFileType, 2);
}

// Records timed from shared announcements 0, 1, 2, from none, and from a
// position past the end; the last one plays on its own delay but still
// carries a position.
FileList References() {
  // Five records timed from a shared announcement (third value 3), followed by "g", which points
  // at index 1 but is timed from zone entry.
  FileList files;
  for (std::uint8_t idx : {0, 1, 2, 255, 7})
    files.push_back(TSingleFile{"f", 0, 3, 100, idx, 0, 0, 0});
  files.push_back(TSingleFile{"g", 0, 0, 100, 1, 0, 0, 0});
  return files;
}

std::vector<int> Positions(const FileList& files) {
  std::vector<int> positions;
  for (const TSingleFile& file : files)
    positions.push_back(file.SharedFileIdx);
  return positions;
}

// `cleared` is the count RepointSharedFiles returns.
struct RepointCase {
  const char* name;
  SharedListEdit edit;
  std::vector<int> positions; // of References() afterwards
  int cleared;
};

void PrintTo(const RepointCase& c, std::ostream* out) {
  *out << c.name;
}

class RepointShared : public ::testing::TestWithParam<RepointCase> {};

TEST_P(RepointShared, ReferencesFollowTheirAnnouncement) {
  FileList files = References();
  EXPECT_EQ(RepointSharedFiles(files, GetParam().edit), GetParam().cleared);
  EXPECT_EQ(Positions(files), GetParam().positions);
}

// Deleting index 1 leaves 0, sets 1 to 255, shifts 2 to 1 and 7 to 6, and also sets "g" to 255;
// only the first reset counts. Moves exchange positions within the list but leave 7, past the end,
// unchanged, while deletions shift it down.
INSTANTIATE_TEST_SUITE_P(
    Edits, RepointShared,
    ::testing::Values(
        // Only announcements timed from the deleted one are counted as cleared.
        RepointCase{"delete first", SharedListEdit::Deleted(0), {255, 0, 1, 255, 6, 0}, 1},
        RepointCase{"delete middle", SharedListEdit::Deleted(1), {0, 255, 1, 255, 6, 255}, 1},
        RepointCase{"delete unused", SharedListEdit::Deleted(5), {0, 1, 2, 255, 6, 1}, 0},
        RepointCase{"move down", SharedListEdit::Moved(0, 1), {1, 0, 2, 255, 7, 0}, 0},
        RepointCase{"move up", SharedListEdit::Moved(2, 1), {0, 2, 1, 255, 7, 2}, 0},
        RepointCase{"move far", SharedListEdit::Moved(2, 0), {1, 2, 0, 255, 7, 2}, 0},
        RepointCase{"move nowhere", SharedListEdit::Moved(1, 1), {0, 1, 2, 255, 7, 1}, 0}));

// Deleting shared index 2 clears one reference in each of the three stations, giving 3. The other
// positions shift as in the single-list case.
TEST(RepointShared, EveryStationOfBothDirectionsFollows) {
  TWorkRoute work;
  work.ForwardStations.resize(2);
  work.ReverseStations.resize(1);
  work.ForwardStations[0].Files = References();
  work.ForwardStations[1].Files = References();
  work.ReverseStations[0].Files = References();
  work.SharedFileList.resize(3);
  EXPECT_EQ(RepointSharedFiles(work, SharedListEdit::Deleted(2)), 3);
  for (const StationList* list : {&work.ForwardStations, &work.ReverseStations})
    for (const TStation& station : *list)
      EXPECT_EQ(Positions(station.Files), (std::vector<int>{0, 1, 255, 255, 6, 1}));
}

} // namespace
} // namespace kx
