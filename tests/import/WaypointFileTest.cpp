// sample-utf8.wpt, sample-cp1251.wpt and sample.kml were made from sample.gpx
// with gpsbabel (-o ozi,codec=UTF-8 / -o ozi,codec=windows-1251 / -o kml).

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "import/WaypointFile.h"
#include "text/Codepage.h"

namespace kx {
namespace {

using test::Message;
using test::RecordingSink;
using testing::ElementsAre;

const char* const kHeader = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n"
                            "Reserved 3\r\n";

const Message kUnreadable{"Кестрикс Редактор Маршрутов",
                          "Не удалось прочитать файл точек OziExplorer."};

struct Outcome {
  bool Read = false;
  std::vector<PointRow> Rows;
  std::vector<Message> Messages;
};

Outcome ReadText(const std::string& bytes) {
  Outcome outcome;
  RecordingSink messages;
  outcome.Read = ReadWaypointText(bytes, outcome.Rows, messages);
  outcome.Messages = messages.Messages;
  return outcome;
}

class GpsbabelWaypointsTest : public testing::TestWithParam<const char*> {};

TEST_P(GpsbabelWaypointsTest, ReadsToTheCoordinatesOfTheSource) {
  std::vector<PointRow> rows{{"kept", "", "", ""}};
  RecordingSink messages;
  ASSERT_TRUE(ReadWaypointFile(test::DataFile(GetParam()), rows, messages));
  EXPECT_TRUE(messages.Messages.empty());
  // The source waypoints are in sample.gpx; gpsbabel drops commas from names
  // and makes up a name for a nameless waypoint.
  EXPECT_THAT(rows, ElementsAre(PointRow{"kept", "", "", ""},
                                PointRow{"Красная площадь", "55° 45,349’ N", "37° 37,033’ E", "30"},
                                PointRow{"South West", "33° 30,000’ S", "73° 59,259’ W", "30"},
                                PointRow{"Zero", "0° 00,000’ S", "0° 00,000’ W", "30"},
                                PointRow{"Дворцовая 2", "59° 56,345’ N", "30° 18,952’ E", "30"},
                                PointRow{"WPT005", "0° 30,000’ S", "179° 59,999’ E", "30"}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, GpsbabelWaypointsTest,
                         testing::Values("sample-utf8.wpt", "sample-cp1251.wpt"));

TEST(WaypointFile, Utf8WithAByteOrderMarkAndWindows1251ReadAlike) {
  const std::string line = "1,Сосновая Ёлка,55.5,37.5,,0,1,3\r\n";
  const Outcome utf8 = ReadText("\xEF\xBB\xBF" + std::string(kHeader) + line);
  const Outcome cp1251 = ReadText(Utf8ToCp1251(kHeader + line));
  ASSERT_TRUE(utf8.Read);
  ASSERT_TRUE(cp1251.Read);
  EXPECT_THAT(utf8.Rows,
              ElementsAre(PointRow{"Сосновая Ёлка", "55° 30,000’ N", "37° 30,000’ E", "30"}));
  EXPECT_EQ(cp1251.Rows, utf8.Rows);
}

TEST(WaypointFile, SkipsLinesThatAreNotWaypoints) {
  const Outcome outcome =
      ReadText(std::string(kHeader) + "\r\n"
                                      "1,too few,55.5\r\n"
                                      "2,Not a number,55.5x,37.5\r\n"
                                      "3,Too far north,90.5,37.5\r\n"
                                      "4,Too far east,55.5,180.000001\r\n"
                                      "5,Infinite,inf,37.5\r\n"
                                      "5,Two signs,+-55.5,37.5\r\n"
                                      "6,No latitude,,37.5\r\n"
                                      "8,  Padded\t, +55.5 ,\t-37.5\t,more,fields\n"
                                      "9,,-90,180\n"
                                      "garbage line without commas\n"
                                      "10,Last,1.5,2.5");
  ASSERT_TRUE(outcome.Read);
  EXPECT_TRUE(outcome.Messages.empty());
  EXPECT_THAT(outcome.Rows,
              ElementsAre(PointRow{"Padded", "55° 30,000’ N", "37° 30,000’ W", "30"},
                          PointRow{"Без названия", "90° 00,000’ S", "180° 00,000’ E", "30"},
                          PointRow{"Last", "1° 30,000’ N", "2° 30,000’ E", "30"}));
}

TEST(WaypointFile, KeepsCyrillicSAsItIs) {
  // Byte 209 is "С" in Windows-1251, not a stand-in for a comma.
  const Outcome outcome = ReadText(Utf8ToCp1251(std::string(kHeader) + "1,Сад,1.5,2.5\r\n"));
  ASSERT_EQ(outcome.Rows.size(), 1u);
  EXPECT_EQ(outcome.Rows[0].Name, "Сад");
}

TEST(WaypointFile, HeaderOnlyIsAnEmptyFile) {
  const Outcome outcome = ReadText(kHeader);
  EXPECT_TRUE(outcome.Read);
  EXPECT_TRUE(outcome.Rows.empty());
  EXPECT_TRUE(outcome.Messages.empty());
}

TEST(WaypointFile, RefusesOtherDatums) {
  const Outcome outcome = ReadText(
      "OziExplorer Waypoint File Version 1.1\r\n Pulkovo 1942 (1)\r\nReserved 2\r\nReserved 3\r\n"
      "1,A,55.5,37.5\r\n");
  EXPECT_FALSE(outcome.Read);
  EXPECT_TRUE(outcome.Rows.empty());
  EXPECT_THAT(outcome.Messages,
              ElementsAre(Message{"Кестрикс Редактор Маршрутов",
                                  "Система координат файла не поддерживается: Pulkovo 1942 (1)"}));
}

TEST(WaypointFile, RefusesFilesWithoutTheHeader) {
  for (const std::string& text :
       {std::string("OziExplorer Waypoint File Version 1.1\r\n"), std::string(),
        std::string("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2"),
        std::string(
            "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"),
        std::string("1,A,55.5,37.5\r\n2,B,55.5,37.5\r\n3,C,55.5,37.5\r\n4,D,55.5,37.5\r\n")}) {
    const Outcome outcome = ReadText(text);
    EXPECT_FALSE(outcome.Read) << text;
    EXPECT_TRUE(outcome.Rows.empty());
    EXPECT_THAT(outcome.Messages, ElementsAre(kUnreadable));
  }
}

TEST(WaypointFile, RefusesMissingFilesAndFolders) {
  test::TempFolder folder;
  for (const std::string& name : {folder.Path("none.wpt"), folder.Path("")}) {
    std::vector<PointRow> rows;
    RecordingSink messages;
    EXPECT_FALSE(ReadWaypointFile(name, rows, messages));
    EXPECT_THAT(messages.Messages, ElementsAre(kUnreadable));
  }
}

} // namespace
} // namespace kx
