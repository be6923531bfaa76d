/*
 * Turns the worker's byte counts and a millisecond tick into the progress page's percentage and
 * time labels. ComputeProgress sets the percentage on every report, but refreshes the elapsed and
 * remaining times at most once a second. The time of the last refresh is kept in a clock that
 * outlives each export. ShowProgress then writes into the view only what the update set, so labels
 * not refreshed keep their text.
 */
#include "export/ExportProgress.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace kx {

namespace {
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint32_t kRefreshMs = 1000;
} // namespace

ProgressClock& ProgramProgressClock() {
  static ProgressClock clock;
  return clock;
}

std::uint32_t TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

int ProgressPercent(std::uint64_t done, std::uint64_t total) {
  if (total == 0)
    return 0;
  if (done >= total)
    return 100;
  // The 128-bit product avoids overflow of done*100. For example, 1 of 3 gives 33.
  return static_cast<int>(Wide{done} * 100 / total);
}

std::uint64_t ElapsedSeconds(std::uint32_t startTick, std::uint32_t now) {
  // The unsigned subtraction wraps: start 4294967000 and now 704 give 1000 ms, so 1 second.
  return static_cast<std::uint32_t>(now - startTick) / 1000u;
}

std::uint64_t RemainingSeconds(std::uint64_t elapsed, std::uint64_t done, std::uint64_t total) {
  if (done == 0 || done >= total)
    return 0;
  // elapsed / (done / total) - elapsed, in exact integer arithmetic.
  Wide remaining = Wide{elapsed} * (total - done) / done;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  return remaining > kMax ? kMax : static_cast<std::uint64_t>(remaining);
}

std::string FormatMinutesSeconds(std::uint64_t seconds) {
  char text[48];
  int n = std::snprintf(text, sizeof text, "%2llu:%02llu",
                        static_cast<unsigned long long>(seconds / 60),
                        static_cast<unsigned long long>(seconds % 60));
  return std::string(text, static_cast<std::size_t>(n));
}

ProgressUpdate ComputeProgress(const ProgressState& state, std::uint32_t now, ProgressClock& clock) {
  // The first report of the program refreshes the times at once.
  if (!clock.LastRefresh)
    clock.LastRefresh = state.StartTick - (kRefreshMs + 1);
  ProgressUpdate update;
  if (state.TotalBytes == 0)
    return update;
  update.Shown = true;
  update.Position = ProgressPercent(state.DoneBytes, state.TotalBytes);
  update.CurrentOperation = state.CurrentOperation;
  // This subtraction wraps, as in ElapsedSeconds, so the once-a-second rule holds across a wrap of
  // the tick.
  if (static_cast<std::uint32_t>(now - *clock.LastRefresh) < kRefreshMs)
    return update;
  clock.LastRefresh = now;
  const std::uint64_t elapsed = ElapsedSeconds(state.StartTick, now);
  update.TimeElapsed = FormatMinutesSeconds(elapsed);
  // Until a byte is done, no remaining time is set and that label keeps its text.
  if (state.DoneBytes != 0)
    update.TimeRemained =
        FormatMinutesSeconds(RemainingSeconds(elapsed, state.DoneBytes, state.TotalBytes));
  return update;
}

void ShowProgress(const ProgressUpdate& update, ProgressView& view) {
  if (!update.Shown)
    return;
  view.SetProgressPosition(update.Position);
  view.SetCurrentOperation(update.CurrentOperation);
  if (update.TimeElapsed)
    view.SetTimeElapsed(*update.TimeElapsed);
  if (update.TimeRemained)
    view.SetTimeRemained(*update.TimeRemained);
}

} // namespace kx
