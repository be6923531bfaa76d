#pragma once

// A station's announcements laid out on a time axis that starts when the bus
// enters the station's zone. This is the editor's reading of the play
// conditions, not a record of what a device does:
//
// - PlayOn 0, DelayStart 0: DelayLen ms after entering the zone (time 0).
// - DelayStart 1: DelayLen ms after the end of the announcement just above it
//   in the station's list, whatever that one waits for; the first one of the
//   list counts from entering the zone.
// - DelayStart 2: DelayLen ms after leaving the zone (the dwell time).
// - DelayStart 3: DelayLen ms after the end of shared announcement
//   SharedFileIdx. That shared announcement is placed once, by its own
//   condition read the same way with the station's events; a shared one that
//   waits on "the previous announcement" counts from entering, one that waits
//   on another shared one chains after it. Only the shared announcements the
//   station's chain reaches are laid out. A reference to no shared
//   announcement (255 or past the end of the list) counts from entering and
//   is flagged missingShared. Shared announcements that wait on each other in
//   a ring are flagged cyclic; the ring is cut before its lowest position,
//   which then counts from entering.
// - PlayOn 1: at the door-event time (the moment an input changes), flagged
//   apart: it stands outside the chain of delays.
// - Any other PlayOn, or a DelayStart past 3: placed at entering with a text
//   saying the condition is unknown.
// - A negative DelayLen counts as 0.
// A file whose duration is not known yet gets a nominal width and
// durationKnown false; it still counts as that long for what follows it and
// for overlaps, so the strip shows what it draws.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/PlayProgram.h"
#include "project/RouteRecords.h"

namespace kx {

// Seconds an announcement of unknown length is drawn and counted as.
inline constexpr double kNominalDuration = 3.0;
inline constexpr double kDefaultDwellTime = 20.0;

// The door event's default time: 5 s before leaving the zone, never before
// entering it.
double DefaultDoorTime(double dwellTime);

// The length in seconds of the file at a path, nullopt when it is not known
// (not read yet, missing, not MP3).
using DurationFn = std::function<std::optional<double>(const std::string& path)>;

enum class TimelineSource { Station, Shared };

struct TimelineItem {
  TimelineSource source = TimelineSource::Station;
  int index = 0; // position in its own list
  std::string fileName;
  double start = 0.0; // seconds from entering the zone
  double end = 0.0;
  bool durationKnown = false;
  std::string waitText; // what it waits for, a short line
  int lane = 0;         // row on the strip; items of one lane never intersect
  bool overlaps = false;      // plays while another item plays
  bool missingShared = false; // waits on a shared announcement that is not there
  bool apart = false;         // input-triggered, at the door marker
  bool cyclic = false;        // in a ring of shared announcements waiting on each other

  double Duration() const { return end - start; }
  // Drawn in red: something the operator should look at.
  bool Faulty() const { return overlaps || missingShared || cyclic; }
};

enum class TimelineEventKind { Enter, Leave, Door };

struct TimelineEvent {
  TimelineEventKind kind;
  double time;
};

struct TimelineTimes {
  double dwell = kDefaultDwellTime;  // seconds from entering to leaving the zone
  std::optional<double> door;        // DefaultDoorTime(dwell) when not given
};

struct StationTimeline {
  // The station's announcements in list order, then the shared ones reached,
  // by position.
  std::vector<TimelineItem> items;
  std::vector<TimelineEvent> events; // enter, leave, door
  // The latest moment on the axis: the last end or event.
  double End() const;
};

StationTimeline LayOutStation(const FileList& station, const FileList& shared,
                              const DurationFn& durations, TimelineTimes times = {});

// The path to play for a file name as stored in an announcement.
using PathFn = std::function<std::string(const std::string& fileName)>;

// The cues in start order (ties keep the items' order); every item gets one,
// whether or not its length is known. Without `paths` a cue plays the file
// name as stored.
PlayProgram ToProgram(const std::vector<TimelineItem>& items, const PathFn& paths = {});

} // namespace kx
