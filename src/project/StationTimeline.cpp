/*
 * Turns a station's announcement list and the shared list into timed items on an axis that starts
 * at entering the zone. Layout walks the station's list in order and passes each item the end of
 * the one before it. An item that waits on a shared announcement pulls that one in through
 * SharedEnd, which places it once and follows its own chain recursively. FindRings runs in the
 * constructor, before any placing, so that cut ring members stop that recursion. LayOutStation
 * then marks overlaps and assigns lanes on the finished items, and ToProgram turns the items into
 * play cues sorted by start.
 */
#include "project/StationTimeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "project/Announcements.h"
#include "text/Translation.h"

namespace kx {

namespace {

// Tolerance for comparing seconds, so that items which merely touch, such as one ending at 3.0 and
// the next starting at 3.0, neither overlap nor need separate lanes.
constexpr double kEpsilon = 1e-9;

// Clamps the millisecond delay before converting it to seconds: 1500 gives 1.5 and -200 gives 0.
double DelaySeconds(const TSingleFile& file) {
  return std::max<std::int32_t>(file.DelayLen, 0) / 1000.0;
}

// Lays out one list pass: the station's announcements and, on demand, the
// shared ones they reach.
class Layout {
public:
  Layout(const FileList& station, const FileList& shared, const DurationFn& durations,
         double dwell, double door)
      : station_(station), shared_(shared), durations_(durations), dwell_(dwell), door_(door),
        sharedState_(shared.size(), State::Unplaced), cut_(shared.size(), false),
        cyclic_(shared.size(), false) {
    // This must run before any Place call. SharedBase reads cut_ to stop at a ring, and SharedEnd
    // stores an entry only after placing it, so an uncut ring would reach sharedItems_.at for an
    // entry not stored yet and throw.
    FindRings();
  }

  // Shared items reached along the way are moved out of sharedItems_ at the end, so a Layout
  // yields one useful Run; LayOutStation builds a temporary for each call.
  std::vector<TimelineItem> Run() {
    std::vector<TimelineItem> items;
    items.reserve(station_.size());
    for (std::size_t i = 0; i < station_.size(); ++i) {
      // The first of the list counts from entering the zone.
      double previousEnd = items.empty() ? 0.0 : items.back().end;
      items.push_back(
          Place(station_[i], TimelineSource::Station, static_cast<int>(i), previousEnd));
    }
    // std::map iterates by key, so the shared items follow in ascending position whatever order
    // they were reached in.
    for (auto& [position, item] : sharedItems_)
      items.push_back(std::move(item));
    return items;
  }

private:
  enum class State { Unplaced, Placed };

  // What the items wait for, in the session's language, looked up once per layout.
  struct Texts {
    std::string input = Tr(KX_TEXT("kx::Core", "по входу %1"));
    std::string unknown = Tr(KX_TEXT("kx::Core", "неизвестное условие"));
    std::string entering = Tr(KX_TEXT("kx::Core", "после входа в зону"));
    std::string previous = Tr(KX_TEXT("kx::Core", "после предыдущего объявления"));
    std::string leaving = Tr(KX_TEXT("kx::Core", "после выхода из зоны"));
    std::string noShared = Tr(KX_TEXT("kx::Core", "общее объявление не выбрано"));
    std::string shared = Tr(KX_TEXT("kx::Core", "после общего объявления %1"));
  };

  // Which shared announcement a shared one waits on, -1 when none or missing.
  int SharedTarget(std::size_t position) const {
    const TSingleFile& file = shared_[position];
    // Only PlayOn 0 with DelayStart 3 follows another shared entry, matching how Place and
    // SharedBase read the same fields; anything else, including an index past the list end, ends
    // the chain.
    if (file.PlayOn != 0 || file.DelayStart != 3 || file.SharedFileIdx >= shared_.size())
      return -1;
    return file.SharedFileIdx;
  }

  // Every shared announcement waits on at most one other, so the rings are
  // found by walking each chain once.
  void FindRings() {
    // White means not seen yet, OnPath means on the current walk, and Done means finished by an
    // earlier walk, so each entry is walked only once over the whole loop.
    enum Color { White, OnPath, Done };
    std::vector<Color> color(shared_.size(), White);
    for (std::size_t startPos = 0; startPos < shared_.size(); ++startPos) {
      std::vector<int> path;
      int node = static_cast<int>(startPos);
      while (node >= 0 && color[node] == White) {
        color[node] = OnPath;
        path.push_back(node);
        node = SharedTarget(static_cast<std::size_t>(node));
      }
      // Meeting an OnPath entry means the walk closed on itself, and the ring runs from that entry
      // to the path's end. Example: 0 waits on 2, 2 on 1, 1 on 2. The walk from 0 is [0,2,1] and
      // meets 2 again, so 2 and 1 are cyclic and 1, the lowest, is cut; 2 then chains after 1, and
      // 0, only a tail, is not flagged.
      if (node >= 0 && color[node] == OnPath) {
        auto first = std::find(path.begin(), path.end(), node);
        int lowest = *std::min_element(first, path.end());
        for (auto it = first; it != path.end(); ++it)
          cyclic_[*it] = true;
        cut_[lowest] = true;
      }
      // A walk that stops at -1 or at a Done entry finds no ring, because a ring through a Done
      // entry was already found on the walk that finished it.
      for (int visited : path)
        color[visited] = Done;
    }
  }

  // The end of shared announcement `position`, placing it first if needed.
  double SharedEnd(int position) {
    // The item is stored only after Place returns, and Place can itself recurse further down the
    // shared chain.
    if (sharedState_[position] == State::Unplaced) {
      sharedState_[position] = State::Placed;
      // A shared announcement has no previous one: it counts from entering.
      TimelineItem item = Place(shared_[position], TimelineSource::Shared, position, 0.0);
      item.cyclic = cyclic_[position];
      sharedItems_.emplace(position, std::move(item));
    }
    return sharedItems_.at(position).end;
  }

  TimelineItem Place(const TSingleFile& file, TimelineSource source, int index,
                     double previousEnd) {
    TimelineItem item;
    item.source = source;
    item.index = index;
    item.fileName = file.FileName;
    double base = 0.0;
    double delay = DelaySeconds(file);
    // PlayOn 1 stands apart: it starts exactly at the door time and its delay is dropped. With
    // dwell 20 and the default door, it starts at 15 whatever DelayLen says.
    if (file.PlayOn == 1) {
      item.apart = true;
      item.waitText = Fill(text_.input, {std::to_string(file.InNum + 1)});
      base = door_;
      delay = 0.0;
    } else if (file.PlayOn != 0) {
      item.waitText = text_.unknown;
      delay = 0.0;
    } else {
      switch (file.DelayStart) {
      case 0:
        item.waitText = text_.entering;
        break;
      case 1:
        item.waitText = text_.previous;
        base = previousEnd;
        break;
      case 2:
        item.waitText = text_.leaving;
        base = dwell_;
        break;
      case 3:
        // SharedBase also fills in the item's wait text and its missingShared flag.
        base = SharedBase(file, source, index, item);
        break;
      default:
        item.waitText = text_.unknown;
        delay = 0.0;
        break;
      }
    }
    item.start = base + delay;
    // A missing callback, nullopt, NaN, infinity or a negative length all count as unknown and
    // take kNominalDuration, so an item starting at 2 with an unknown length ends at 5.
    std::optional<double> length = durations_ ? durations_(file.FileName) : std::nullopt;
    item.durationKnown = length && std::isfinite(*length) && *length >= 0.0;
    item.end = item.start + (item.durationKnown ? *length : kNominalDuration);
    return item;
  }

  double SharedBase(const TSingleFile& file, TimelineSource source, int index,
                    TimelineItem& item) {
    // Unlike a reference past the list end, this one gets no number in its wait text.
    if (file.SharedFileIdx == kNoSharedFile) {
      item.waitText = text_.noShared;
      item.missingShared = true;
      return 0.0;
    }
    // The text shows the index 1-based, so SharedFileIdx 0 reads as 1. It is set before the range
    // check, so a reference past the end still names the number it asked for.
    item.waitText = Fill(text_.shared, {std::to_string(file.SharedFileIdx + 1)});
    if (file.SharedFileIdx >= shared_.size()) {
      item.missingShared = true;
      return 0.0;
    }
    // Only a shared item can be a ring's cut point; a station item that points at the cut member
    // still chains after that member's end.
    if (source == TimelineSource::Shared && cut_[index])
      return 0.0;
    return SharedEnd(file.SharedFileIdx);
  }

  // These refer to LayOutStation's arguments, which outlive the temporary Layout built there.
  const FileList& station_;
  const FileList& shared_;
  const DurationFn& durations_;
  double dwell_;
  double door_;
  // Indexed by shared position and sized in the constructor.
  std::vector<State> sharedState_;
  std::vector<bool> cut_;
  std::vector<bool> cyclic_;
  std::map<int, TimelineItem> sharedItems_;
  const Texts text_;
};

// Every pair is compared, so n items cost n(n-1)/2 checks. The common time is the length of the
// intersection, and it counts only above kEpsilon: [0,3] and [3,5] do not overlap, while [0,3] and
// [2,5] do.
void MarkOverlaps(std::vector<TimelineItem>& items) {
  for (std::size_t a = 0; a < items.size(); ++a) {
    for (std::size_t b = a + 1; b < items.size(); ++b) {
      double common = std::min(items[a].end, items[b].end) -
                      std::max(items[a].start, items[b].start);
      if (common > kEpsilon) {
        items[a].overlaps = true;
        items[b].overlaps = true;
      }
    }
  }
}

std::vector<std::size_t> StartOrder(const std::vector<TimelineItem>& items) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort keeps list order for equal starts, which gives ToProgram its tie order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return items[a].start < items[b].start;
  });
  return order;
}

// Each item takes the first lane free at its start.
void AssignLanes(std::vector<TimelineItem>& items) {
  // laneEnds[k] holds the end of the last item given lane k. Example: A [0,3], B [1,4] and C [3,6]
  // give A lane 0, B lane 1 because lane 0 is busy until 3, and C lane 0 again.
  std::vector<double> laneEnds;
  for (std::size_t i : StartOrder(items)) {
    TimelineItem& item = items[i];
    auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                             [&](double end) { return end <= item.start + kEpsilon; });
    if (free == laneEnds.end()) {
      item.lane = static_cast<int>(laneEnds.size());
      laneEnds.push_back(item.end);
    } else {
      item.lane = static_cast<int>(free - laneEnds.begin());
      *free = item.end;
    }
  }
}

} // namespace

// A dwell of 20 s gives 15, and a dwell of 3 s gives 0.
double DefaultDoorTime(double dwellTime) { return std::max(dwellTime - 5.0, 0.0); }

// The result is never below 0 and never below the dwell or door times, because the events are
// included.
double StationTimeline::End() const {
  double end = 0.0;
  for (const TimelineItem& item : items)
    end = std::max(end, item.end);
  for (const TimelineEvent& event : events)
    end = std::max(end, event.time);
  return end;
}

StationTimeline LayOutStation(const FileList& station, const FileList& shared,
                              const DurationFn& durations, TimelineTimes times) {
  // Negative times are clamped to 0. An explicit door time is clamped too but is not limited to
  // the dwell; with no door time given, a dwell of 20 gives a door at 15.
  double dwell = std::max(times.dwell, 0.0);
  double door = std::max(times.door.value_or(DefaultDoorTime(dwell)), 0.0);
  StationTimeline timeline;
  timeline.items = Layout(station, shared, durations, dwell, door).Run();
  // Overlaps and lanes are worked out only after every item, shared ones included, has its final
  // start and end.
  MarkOverlaps(timeline.items);
  AssignLanes(timeline.items);
  timeline.events = {{TimelineEventKind::Enter, 0.0},
                     {TimelineEventKind::Leave, dwell},
                     {TimelineEventKind::Door, door}};
  return timeline;
}

PlayProgram ToProgram(const std::vector<TimelineItem>& items, const PathFn& paths) {
  PlayProgram program;
  program.reserve(items.size());
  for (std::size_t i : StartOrder(items)) {
    const TimelineItem& item = items[i];
    // A null paths keeps the file name as stored.
    program.push_back({paths ? paths(item.fileName) : item.fileName, item.start});
  }
  return program;
}

} // namespace kx
