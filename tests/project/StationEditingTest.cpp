/*
 * Checks StationEditing's row operations on the shown direction: insert, delete, move, button
 * states, and copying one direction reversed into the other. Each fixture member is built from
 * members declared above it, and members initialise in declaration order, so that order must stay.
 * SetUp puts A, B and C, at azimuths 10, 20 and 30, in the forward direction.
 */
#include <gtest/gtest.h>

#include "project/StationEditing.h"

namespace kx {
namespace {

TStation Named(const char* name, std::int32_t azimut = 0) {
  TStation s;
  s.Name = name;
  s.Azimut = azimut;
  return s;
}

std::string Names(const StationList& list) {
  std::string names;
  for (const TStation& s : list)
    names += s.Name;
  return names;
}

class StationEditingTest : public ::testing::Test {
protected:
  TWorkRoute work;
  RouteLists lists{work};
  EditHistory history;
  RouteChanges changes{lists, history};
  StationEditing editing{changes};
  void SetUp() override { work.ForwardStations = {Named("A", 10), Named("B", 20), Named("C", 30)}; }
};

// On row 2, the last of three, D is appended and 3 is returned. On row 1, E goes in before B and 1
// is returned.
TEST_F(StationEditingTest, AddAppendsOnTheLastRowElseInsertsBefore) {
  EXPECT_EQ(editing.InsertStation(2, Named("D")), 3);
  EXPECT_EQ(Names(work.ForwardStations), "ABCD");
  EXPECT_EQ(editing.InsertStation(1, Named("E")), 1);
  EXPECT_EQ(Names(work.ForwardStations), "AEBCD");
}

TEST_F(StationEditingTest, DeleteKeepsOneAndMovesOffTheEnd) {
  EXPECT_EQ(editing.DeleteStation(2), 1); // the last row: the new last row becomes current
  EXPECT_EQ(Names(work.ForwardStations), "AB");
  EXPECT_EQ(editing.DeleteStation(0), 0);
  EXPECT_EQ(editing.DeleteStation(0), 0); // the only station stays
  EXPECT_EQ(Names(work.ForwardStations), "B");
}

TEST_F(StationEditingTest, MovesStopAtTheEnds) {
  // A move past either end changes nothing and returns the same row. A move that happens returns
  // the row the station lands on.
  EXPECT_EQ(editing.MoveStation(0, -1), 0);
  EXPECT_EQ(editing.MoveStation(2, +1), 2);
  EXPECT_EQ(editing.MoveStation(0, +1), 1);
  EXPECT_EQ(Names(work.ForwardStations), "BAC");
}

TEST_F(StationEditingTest, ButtonsFollowTheRow) {
  // The second flag is false only on row 0 and the third only on the last row. With one station
  // left, all three are false.
  EXPECT_EQ(editing.Buttons(0), (StationButtons{true, false, true}));
  EXPECT_EQ(editing.Buttons(1), (StationButtons{true, true, true}));
  EXPECT_EQ(editing.Buttons(2), (StationButtons{true, true, false}));
  editing.DeleteStation(2);
  editing.DeleteStation(1);
  EXPECT_EQ(editing.Buttons(0), (StationButtons{false, false, false}));
}

// The copy replaces X with C, B, A, keeping each station's azimuth and files. CopyNeedsQuestion is
// false while the target holds only X, and true once it holds the copy.
TEST_F(StationEditingTest, CopyDirectionReversesWithEverythingKept) {
  work.ForwardStations[0].Files.push_back(TSingleFile{"a.mp3", 0, 3, 1500, 1, 0, 0, 0});
  work.ReverseStations = {Named("X")};
  EXPECT_FALSE(editing.CopyNeedsQuestion());
  editing.CopyDirection();
  EXPECT_EQ(Names(work.ReverseStations), "CBA");
  EXPECT_EQ(work.ReverseStations[0].Azimut, 30); // the azimuth is not turned round
  EXPECT_EQ(work.ReverseStations[2].Files, work.ForwardStations[0].Files);
  EXPECT_TRUE(editing.CopyNeedsQuestion());

  // With Reverse shown, the copy runs the other way and overwrites the forward list.
  editing.Shown = Direction::Reverse;
  work.ReverseStations[0].Name = "Z";
  editing.CopyDirection();
  EXPECT_EQ(Names(work.ForwardStations), "ABZ");
}

TEST(StationEditing, FitRowKeepsTheRowWhenThereIsOne) {
  // FitRow clamps into 0..count-1: with 5 rows, 7 gives 4 and -1 gives 0.
  EXPECT_EQ(StationEditing::FitRow(3, 5), 3);
  EXPECT_EQ(StationEditing::FitRow(7, 5), 4);
  EXPECT_EQ(StationEditing::FitRow(-1, 5), 0);
}

} // namespace
} // namespace kx
