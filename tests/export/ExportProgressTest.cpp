/*
 * Checks the progress arithmetic the export worker uses. It covers whole percentages, device-style
 * minute:second text, remaining time from the average rate, and elapsed seconds from a wrapping
 * 32-bit millisecond tick. It also covers ComputeProgress, which turns a ProgressState into a
 * ProgressUpdate and limits time refreshes through a ProgressClock kept across calls and across
 * exports. A time field left empty in the update means the page keeps the text it already shows.
 */
#include <limits>

#include <gtest/gtest.h>

#include "export/ExportProgress.h"

namespace kx {
namespace {

TEST(export_Progress, PercentIsTruncatedAndHeldWithinRange) {
  EXPECT_EQ(ProgressPercent(1, 3), 33);
  EXPECT_EQ(ProgressPercent(2, 3), 66);
  EXPECT_EQ(ProgressPercent(29, 100), 29); // no binary fraction tips it to 28
  EXPECT_EQ(ProgressPercent(0, 10), 0);
  EXPECT_EQ(ProgressPercent(10, 10), 100);
  EXPECT_EQ(ProgressPercent(11, 10), 100); // a file grew since the scan
  EXPECT_EQ(ProgressPercent(5, 0), 0);
  const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
  // huge / 2 rounds down to one below half of huge, so the exact ratio sits just under 50 and
  // truncation gives 49; multiplying done by 100 in 64 bits would overflow at this size.
  EXPECT_EQ(ProgressPercent(huge / 2, huge), 49);
  EXPECT_EQ(ProgressPercent(6'000'000'000ull, 8'000'000'000ull), 75); // beyond 32 bits
}

TEST(export_Progress, MinutesAndSecondsArePaddedLikeTheDevice) {
  // Minutes are right-aligned in two places and seconds always take two digits; 3725 s is 62 min 5
  // s, shown without rolling into hours.
  EXPECT_EQ(FormatMinutesSeconds(5), " 0:05");
  EXPECT_EQ(FormatMinutesSeconds(75), " 1:15");
  EXPECT_EQ(FormatMinutesSeconds(3725), "62:05");
  EXPECT_EQ(FormatMinutesSeconds(0), " 0:00");
}

TEST(export_Progress, RemainingTimeAssumesTheAverageRateAndNeverGoesNegative) {
  // 30 s for 250 of 1000 bytes means the other 750 take 30 * 750 / 250 = 90 s at that rate; below,
  // 10 * 1 / 2 = 5, and done at or past total gives 0.
  EXPECT_EQ(RemainingSeconds(30, 250, 1000), 90u);
  EXPECT_EQ(RemainingSeconds(10, 1, 3), 20u);
  EXPECT_EQ(RemainingSeconds(10, 2, 3), 5u);
  EXPECT_EQ(RemainingSeconds(10, 3, 3), 0u);
  EXPECT_EQ(RemainingSeconds(10, 4, 3), 0u);
  EXPECT_EQ(RemainingSeconds(0, 1, 3), 0u);
}

TEST(export_Progress, ElapsedTimeSurvivesTheTickCounterWrapping) {
  // 5999 ms truncate to 5 s.
  EXPECT_EQ(ElapsedSeconds(1000, 6999), 5u);
  EXPECT_EQ(ElapsedSeconds(0xFFFFF000u, 0x00001000u), 8u); // 8192 ms across the wrap
}

// The start tick defaults to the tick at which the tests below make their first report.
ProgressState State(std::uint64_t done, std::uint64_t total, std::uint32_t start = 100000) {
  return ProgressState{start, done, total, "op"};
}

TEST(export_Progress, FirstReportRefreshesTheTimesAtOnce) {
  ProgressClock clock;
  ProgressUpdate first = ComputeProgress(State(0, 100), 100000, clock);
  EXPECT_TRUE(first.Shown);
  EXPECT_EQ(first.TimeElapsed, " 0:00");
  EXPECT_FALSE(first.TimeRemained); // nothing done yet: the page keeps "---"
  EXPECT_EQ(clock.LastRefresh, 100000u);
}

TEST(export_Progress, TimesAreRefreshedAtMostOnceASecond) {
  ProgressClock clock;
  ComputeProgress(State(0, 100), 100000, clock);
  // 999 ms after the first refresh, position and operation still update but the times do not.
  ProgressUpdate early = ComputeProgress(State(25, 100), 100999, clock);
  EXPECT_EQ(early.Position, 25);
  EXPECT_EQ(early.CurrentOperation, "op");
  EXPECT_FALSE(early.TimeElapsed);
  ProgressUpdate later = ComputeProgress(State(25, 100), 130000, clock);
  // 30 s elapsed with 25 of 100 done leaves 30 * 75 / 25 = 90 s.
  EXPECT_EQ(later.TimeElapsed, " 0:30");
  EXPECT_EQ(later.TimeRemained, " 1:30");
}

TEST(export_Progress, RefreshIntervalIsMeasuredAcrossTheWrap) {
  ProgressClock clock;
  clock.LastRefresh = 0xFFFFFF00u;
  // From 0xFFFFFF00 to 0x2E7 is 256 + 743 = 999 ms, still short of a second; one tick later makes
  // 1000 ms and refreshes.
  EXPECT_FALSE(ComputeProgress(State(1, 2, 0xFFFFFF00u), 0x000002E7u, clock).TimeElapsed);
  EXPECT_TRUE(ComputeProgress(State(1, 2, 0xFFFFFF00u), 0x000002E8u, clock).TimeElapsed);
}

TEST(export_Progress, LastRefreshCarriesOverToTheNextExport) {
  ProgressClock clock;
  ComputeProgress(State(0, 100, 1000), 5000, clock);
  // A new export starting half a second later waits for the second to pass.
  EXPECT_FALSE(ComputeProgress(State(0, 100, 5500), 5500, clock).TimeElapsed);
  // 500 ms after the earlier export's refresh is too soon; 1000 ms is enough.
  EXPECT_TRUE(ComputeProgress(State(0, 100, 5500), 6000, clock).TimeElapsed);
}

TEST(export_Progress, ZeroTotalChangesNothingButStillStartsTheClock) {
  ProgressClock clock;
  ProgressUpdate update = ComputeProgress(State(0, 0, 7000), 7000, clock);
  EXPECT_FALSE(update.Shown);
  // LastRefresh is set 1001 ms back without showing anything, so the next report with a total
  // refreshes the times at once.
  EXPECT_EQ(clock.LastRefresh, 7000u - 1001u);
}

} // namespace
} // namespace kx
