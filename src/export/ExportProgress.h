#pragma once

// The arithmetic of the export's progress reports, free of any window and
// of any clock: the caller hands in the current millisecond tick.

#include <cstdint>
#include <optional>
#include <string>

namespace kx {

// The progress page's controls that a report writes into.
class ProgressView {
public:
  virtual ~ProgressView() = default;
  virtual void SetProgressPosition(int percent) = 0;
  virtual void SetCurrentOperation(const std::string& text) = 0;
  virtual void SetTimeElapsed(const std::string& text) = 0;
  virtual void SetTimeRemained(const std::string& text) = 0;
};

// The worker's fields a report reads.
struct ProgressState {
  std::uint32_t StartTick = 0;
  std::uint64_t DoneBytes = 0;
  std::uint64_t TotalBytes = 0;
  std::string CurrentOperation;
};

// When the time labels were last refreshed. The program keeps one for its
// whole run, across exports; before the first report it is unset.
struct ProgressClock {
  std::optional<std::uint32_t> LastRefresh;
};
ProgressClock& ProgramProgressClock();

// What one report changes.
struct ProgressUpdate {
  bool Shown = false; // false when the total is 0: the page keeps what it shows
  int Position = 0;
  std::string CurrentOperation;
  std::optional<std::string> TimeElapsed;  // set once a second
  std::optional<std::string> TimeRemained; // set with TimeElapsed once bytes are done
};

// A 32-bit millisecond tick that wraps, like the system's tick counter.
std::uint32_t TickCount();

// Per cent done, truncated, held to 0..100.
int ProgressPercent(std::uint64_t done, std::uint64_t total);
// Whole seconds between two ticks, through a wrap of the counter.
std::uint64_t ElapsedSeconds(std::uint32_t startTick, std::uint32_t now);
// Seconds still needed at the average rate so far, truncated; never negative.
std::uint64_t RemainingSeconds(std::uint64_t elapsed, std::uint64_t done, std::uint64_t total);
// "%2d:%02d" of minutes and seconds: " 0:05", " 1:15", "62:05".
std::string FormatMinutesSeconds(std::uint64_t seconds);

// One report at tick `now`; advances the clock when the times are refreshed.
ProgressUpdate ComputeProgress(const ProgressState& state, std::uint32_t now, ProgressClock& clock);
void ShowProgress(const ProgressUpdate& update, ProgressView& view);

} // namespace kx
