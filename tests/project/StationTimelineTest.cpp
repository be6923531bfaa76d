/*
 * Checks LayOutStation, which places a station's announcement files, and the shared files they
 * refer to, on a time axis in seconds. ToProgram then turns the placed items into play cues
 * ordered by start. The table cases build records with Delay and Input, take lengths from a map
 * keyed by file name, and compare each item's start, end and flags in rounded milliseconds.
 * TimelineTimes holds the leave time and, optionally, the door time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>

#include "project/Announcements.h"
#include "project/StationTimeline.h"

namespace kx {
namespace {

// A record with a play condition; the file's name is also its key in the
// durations below.
TSingleFile Delay(const char* name, int delayStart, int delayMs, int shared = kNoSharedFile) {
  TSingleFile file;
  file.FileName = name;
  // In these cases DelayStart 0 counts the delay from entering, 1 from the end of the previous
  // announcement, 2 from leaving, and 3 from the end of the shared record at SharedFileIdx. Any
  // other value stands at entering without its delay.
  file.DelayStart = static_cast<std::uint8_t>(delayStart);
  file.DelayLen = delayMs;
  file.SharedFileIdx = static_cast<std::uint8_t>(shared);
  return file;
}

// Input records set PlayOn to 1. The cases place them at the door time with the A flag, and their
// DelayStart and delay are not applied.
TSingleFile Input(const char* name, int inNum, int delayStart = 0, int delayMs = 0) {
  TSingleFile file = Delay(name, delayStart, delayMs);
  file.PlayOn = 1;
  file.InNum = static_cast<std::uint8_t>(inNum);
  return file;
}

// Reports a length only for names in the map. Any other name gives nullopt, which the layout marks
// as not durationKnown and plays for a nominal 3 s.
DurationFn Lengths(std::map<std::string, double> lengths) {
  return [lengths](const std::string& path) -> std::optional<double> {
    auto found = lengths.find(path);
    if (found == lengths.end())
      return std::nullopt;
    return found->second;
  };
}

// Rounds to whole milliseconds so sums such as 0.1 + 1.0 compare exactly.
long long Ms(double seconds) { return std::llround(seconds * 1000.0); }

// Flags as letters: O overlaps, M missing shared, A apart, C cyclic.
std::string Flags(const TimelineItem& item) {
  std::string flags;
  if (item.overlaps)
    flags += 'O';
  if (item.missingShared)
    flags += 'M';
  if (item.apart)
    flags += 'A';
  if (item.cyclic)
    flags += 'C';
  return flags;
}

struct Expected {
  std::string name;
  long long startMs;
  long long endMs;
  std::string flags;
  bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& e, std::ostream* out) {
  *out << e.name << " " << e.startMs << ".." << e.endMs << " [" << e.flags << "]";
}

struct LayoutCase {
  const char* title;
  FileList station;
  FileList shared;
  std::map<std::string, double> lengths;
  TimelineTimes times;
  std::vector<Expected> expected; // the station's items in order, then the shared ones
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.title; }

class TimelineLayout : public ::testing::TestWithParam<LayoutCase> {};

// The whole item list is compared in order, so a shared record nobody refers to, if laid out,
// would fail the case.
TEST_P(TimelineLayout, PlacesEveryAnnouncement) {
  const LayoutCase& c = GetParam();
  StationTimeline timeline = LayOutStation(c.station, c.shared, Lengths(c.lengths), c.times);
  std::vector<Expected> got;
  for (const TimelineItem& item : timeline.items)
    got.push_back({item.fileName, Ms(item.start), Ms(item.end), Flags(item)});
  EXPECT_EQ(got, c.expected);
}

// Traced, the shared chain goes like this. st refers to s1, s1 refers to s0, and s0 waits on the
// previous announcement, which for a shared record counts from entering. So s0 plays 0.3..1.3 s,
// s1 1.5..3.5, st 3.5..4.5, and st2 7.5..8.5. In the ring, s0 and s1 refer to each other. The cut
// falls at s0, which starts at entering plus its delay of 0, and both carry C.
INSTANTIATE_TEST_SUITE_P(
    Sets, TimelineLayout,
    ::testing::Values(
        LayoutCase{"enter and leave",
                   {Delay("in", 0, 1000), Delay("out", 2, 500)},
                   {},
                   {{"in", 4.0}, {"out", 3.0}},
                   {20.0, std::nullopt},
                   {{"in", 1000, 5000, ""}, {"out", 20500, 23500, ""}}},
        LayoutCase{"chain of previous, the first from entering",
                   {Delay("a", 1, 200), Delay("b", 1, 500), Delay("c", 1, 1000)},
                   {},
                   {{"a", 2.0}, {"b", 3.0}, {"c", 1.5}},
                   {},
                   {{"a", 200, 2200, ""}, {"b", 2700, 5700, ""}, {"c", 6700, 8200, ""}}},
        LayoutCase{"previous of an input one counts from its end",
                   {Input("door", 2, 2, 5000), Delay("after", 1, 0)},
                   {},
                   {{"door", 2.0}, {"after", 1.0}},
                   {30.0, 12.0},
                   {{"door", 12000, 14000, "A"}, {"after", 14000, 15000, ""}}},
        LayoutCase{"shared door announcement: only the one referred to is shown",
                   {Delay("st", 3, 1000, 1)},
                   {Delay("next", 0, 0), Input("close", 0)},
                   {{"st", 3.0}, {"next", 1.0}, {"close", 2.0}},
                   {20.0, std::nullopt},
                   {{"st", 18000, 21000, ""}, {"close", 15000, 17000, "A"}}},
        LayoutCase{"shared chain, a shared previous counts from entering",
                   {Delay("st", 3, 0, 1), Delay("st2", 3, 4000, 1)},
                   {Delay("s0", 1, 300), Delay("s1", 3, 200, 0)},
                   {{"st", 1.0}, {"st2", 1.0}, {"s0", 1.0}, {"s1", 2.0}},
                   {},
                   {{"st", 3500, 4500, ""},
                    {"st2", 7500, 8500, ""},
                    {"s0", 300, 1300, ""},
                    {"s1", 1500, 3500, ""}}},
        LayoutCase{"missing shared: past the end and none chosen",
                   {Delay("far", 3, 700, 5), Delay("none", 3, 0, 255)},
                   {Delay("s0", 0, 0)},
                   {{"far", 1.0}, {"none", 1.0}},
                   {},
                   {{"far", 700, 1700, "OM"}, {"none", 0, 1000, "OM"}}},
        LayoutCase{"same time overlaps, touching does not",
                   {Delay("a", 0, 1000), Delay("b", 0, 1000), Delay("c", 1, 0)},
                   {},
                   {{"a", 2.0}, {"b", 2.0}, {"c", 1.0}},
                   {},
                   {{"a", 1000, 3000, "O"}, {"b", 1000, 3000, "O"}, {"c", 3000, 4000, ""}}},
        LayoutCase{"leave announcement overlaps a long enter one",
                   {Delay("long", 0, 0), Delay("out", 2, 0)},
                   {},
                   {{"long", 25.0}, {"out", 2.0}},
                   {20.0, std::nullopt},
                   {{"long", 0, 25000, "O"}, {"out", 20000, 22000, "O"}}},
        LayoutCase{"ring of shared announcements is cut at its lowest position",
                   {Delay("st", 3, 100, 1)},
                   {Delay("s0", 3, 0, 1), Delay("s1", 3, 500, 0)},
                   {{"st", 1.0}, {"s0", 1.0}, {"s1", 1.0}},
                   {},
                   {{"st", 2600, 3600, ""}, {"s0", 0, 1000, "C"}, {"s1", 1500, 2500, "C"}}},
        LayoutCase{"shared announcement waiting on itself",
                   {Delay("st", 3, 0, 0)},
                   {Delay("s0", 3, 400, 0)},
                   {{"st", 1.0}, {"s0", 1.0}},
                   {},
                   {{"st", 1400, 2400, ""}, {"s0", 400, 1400, "C"}}},
        LayoutCase{"negative delay counts as zero, unknown length is nominal",
                   {Delay("neg", 0, -5000), Delay("unknown", 1, 0), Delay("next", 1, 0)},
                   {},
                   {{"neg", 1.0}, {"next", 1.0}},
                   {},
                   {{"neg", 0, 1000, ""}, {"unknown", 1000, 4000, ""}, {"next", 4000, 5000, ""}}},
        LayoutCase{"unknown conditions stand at entering",
                   {Delay("odd", 7, 3000), Input("x", 0)},
                   {},
                   {{"odd", 1.0}, {"x", 1.0}},
                   {2.0, std::nullopt},
                   {{"odd", 0, 1000, "O"}, {"x", 0, 1000, "OA"}}}));

// Wait texts number shared records and inputs from 1, so SharedFileIdx 1 shows as 2 and InNum 2 as
// 3. d refers to s1, and s1 refers to s0, so both shared records follow the station's six. Their
// index is their place in the shared list. Only a has a length, so only it is durationKnown.
TEST(StationTimeline, WaitTextsAndKnownLengths) {
  FileList station = {Delay("a", 0, 0),      Delay("b", 1, 0),      Delay("c", 2, 0),
                      Delay("d", 3, 0, 1),   Delay("e", 3, 0, 255), Input("f", 2)};
  FileList shared = {Delay("s0", 0, 0), Delay("s1", 3, 0, 0)};
  StationTimeline timeline = LayOutStation(station, shared, Lengths({{"a", 1.0}}));
  std::vector<std::string> texts;
  for (const TimelineItem& item : timeline.items)
    texts.push_back(item.waitText);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "после входа в зону", "после предыдущего объявления",
                       "после выхода из зоны", "после общего объявления 2",
                       "общее объявление не выбрано", "по входу 3", "после входа в зону",
                       "после общего объявления 1"}));
  ASSERT_EQ(timeline.items.size(), 8u);
  EXPECT_TRUE(timeline.items[0].durationKnown);
  EXPECT_FALSE(timeline.items[1].durationKnown);
  EXPECT_EQ(timeline.items[6].source, TimelineSource::Shared);
  EXPECT_EQ(timeline.items[6].index, 0);
  EXPECT_EQ(timeline.items[7].index, 1);
}

// With no files, the events are entering at 0, leaving at the given 30 s, and the door at a
// default 25 s. DefaultDoorTime gives 0 for a 3 s stay, and a given door time of -4 also becomes
// 0. End() here equals the leave time.
TEST(StationTimeline, EventsAndDoorDefault) {
  StationTimeline timeline = LayOutStation({}, {}, {}, {30.0, std::nullopt});
  ASSERT_EQ(timeline.events.size(), 3u);
  EXPECT_EQ(timeline.events[0].time, 0.0);
  EXPECT_EQ(timeline.events[1].kind, TimelineEventKind::Leave);
  EXPECT_EQ(timeline.events[1].time, 30.0);
  EXPECT_EQ(timeline.events[2].kind, TimelineEventKind::Door);
  EXPECT_EQ(timeline.events[2].time, 25.0);
  EXPECT_EQ(timeline.End(), 30.0);
  EXPECT_EQ(DefaultDoorTime(3.0), 0.0);
  EXPECT_EQ(LayOutStation({}, {}, {}, {10.0, -4.0}).events[2].time, 0.0);
}

TEST(StationTimeline, LanesKeepIntersectingBarsApart) {
  FileList station = {Delay("a", 0, 0), Delay("b", 0, 500), Delay("c", 0, 1000),
                      Delay("d", 1, 0)};
  StationTimeline timeline =
      LayOutStation(station, {}, Lengths({{"a", 2.0}, {"b", 2.0}, {"c", 0.5}, {"d", 1.0}}));
  const auto& items = timeline.items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      // Strict > means bars that only touch do not intersect and may share a lane. Here a 0..2, b
      // 0.5..2.5 and c 1..1.5 all overlap, so they need three lanes.
      bool intersect = std::min(items[i].end, items[j].end) >
                       std::max(items[i].start, items[j].start);
      if (intersect) {
        EXPECT_NE(items[i].lane, items[j].lane) << i << " " << j;
      }
    }
  }
  // d follows c at 1.5 s, while a and b still play: it takes c's lane.
  EXPECT_EQ(items[0].lane, 0);
  EXPECT_EQ(items[1].lane, 1);
  EXPECT_EQ(items[2].lane, 2);
  EXPECT_EQ(items[3].lane, 2);
}

// Cues follow start time, and ties keep item order, so early comes before tie at 0.1 s. tie has no
// length and plays the nominal 3 s, so nolength, waiting on it, starts at 3.1 s. late waits for
// leaving, at 20 s when no times are given.
TEST(TimelineProgram, CuesInStartOrderWithEveryFile) {
  FileList station = {Delay("late", 2, 0), Delay("early", 0, 100), Delay("tie", 0, 100),
                      Delay("nolength", 1, 0)};
  StationTimeline timeline = LayOutStation(station, {}, Lengths({{"early", 1.0}}));
  PlayProgram program = ToProgram(timeline.items);
  std::vector<std::string> paths;
  for (const PlayCue& cue : program)
    paths.push_back(cue.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"early", "tie", "nolength", "late"}));
  ASSERT_EQ(program.size(), 4u);
  EXPECT_DOUBLE_EQ(program[0].start, 0.1);
  EXPECT_DOUBLE_EQ(program[2].start, 3.1);
  EXPECT_DOUBLE_EQ(program[3].start, 20.0);

  PlayProgram resolved =
      ToProgram(timeline.items, [](const std::string& name) { return "/disk/" + name + ".mp3"; });
  EXPECT_EQ(resolved[0].path, "/disk/early.mp3");
}

} // namespace
} // namespace kx
