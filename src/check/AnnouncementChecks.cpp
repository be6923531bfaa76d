// Announcements: their play values as they are met, their files at the end,
// each file looked at once however often it is announced.
#include "check/ProjectChecker.h"
#include "project/Announcements.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx::check {

namespace {

// A play-on value of 0 with a delay-start of 3 marks an announcement that plays after a shared
// one; its shared-file index must then name one of the route's shared announcements.
constexpr std::uint8_t kDelayFromShared = 3;

} // namespace

// A shared announcement has no station, so its subject names only the route and the file, and the
// file is shown without its folder.
std::string ProjectChecker::AnnouncementSubject(const RoutePlace& route, const Where& where,
                                                std::string_view station,
                                                std::string_view path) const {
  const std::string file = FileNameWithoutFolder(std::string(path));
  if (where.Direction == FindingDirection::Shared)
    return Fill(text_.SharedAnnouncement, {route.Label, file});
  return Fill(text_.Announcement, {route.Label, station, file});
}

void ProjectChecker::Announcement(pugi::xml_node file, const RoutePlace& route, const Where& where,
                                  std::string_view station) {
  // The five child texts come back in this order, and the indexes below follow it.
  const std::array<std::string_view, 5> values = ChildTexts<5>(
      file, {tag::FileName, tag::PlayOn, tag::DelayStart, tag::SharedFileIdx, tag::DelayLen});
  const std::string_view path = values[0];
  // Every finding of this announcement carries the same subject, followed by its own detail.
  const auto report = [&](FindingSeverity severity, const char* code, const std::string& detail) {
    Add(severity, code, route, where,
        AnnouncementSubject(route, where, station, path) + ": " + detail);
  };

  // Values read as the device gets them: 8-bit fields keep their low bits.
  const bool afterShared =
      ReadUInt8(values[1], 0) == 0 && ReadUInt8(values[2], 0) == kDelayFromShared;
  const std::uint8_t shared = ReadUInt8(values[3], 0);
  // The shared index is checked only when afterShared holds. The none value gets its own finding,
  // set apart from an index at or past the route's shared count.
  if (afterShared && shared == kNoSharedFile)
    report(FindingSeverity::Error, "shared-reference", text_.SharedNone);
  else if (afterShared && shared >= route.SharedCount)
    report(FindingSeverity::Error, "shared-reference",
           Fill(text_.SharedMissing,
                {FormatInt(shared), FormatInt(static_cast<std::int64_t>(route.SharedCount))}));

  // The delay is read as 32-bit so that values outside 0…0xFFFF, such as 70000 ms or a negative
  // one, can be seen and warned about.
  const std::int32_t delay = ReadInt32(values[4], 0);
  if (delay < 0 || delay > 0xFFFF)
    report(FindingSeverity::Warning, "delay-range", Fill(text_.DelayRange, {FormatInt(delay)}));

  // A path met before keeps its slot, so every repeat of a path shares one index into paths_.
  const auto [slot, added] = pathSlot_.try_emplace(path, paths_.size());
  if (added)
    paths_.push_back(path);
  // Each use is kept with its place, so Files reports every use of a bad file and not only the
  // first.
  uses_.push_back({route.Index, where, station, slot->second});
}

void ProjectChecker::Files() {
  // Looks and judgements are indexed by path slot, the same index that each use holds.
  const std::vector<std::string> paths(paths_.begin(), paths_.end());
  const std::vector<FileLook> looks = files_.LookAtFiles(paths);
  // The sound of the readable files the look did not judge yet.
  std::vector<std::optional<Mp3Facts>> sound(paths.size());
  std::vector<std::string> unjudged;
  std::vector<std::size_t> unjudgedSlot;
  // Both sizes bound the loop, so paths past the end of the looks are left without sound.
  for (std::size_t i = 0; i < paths.size() && i < looks.size(); ++i) {
    sound[i] = looks[i].sound;
    // Only regular, readable files whose look gave no sound verdict go on to be judged, and they
    // are judged in one batch.
    if (looks[i].regular && looks[i].readableSize && !looks[i].sound) {
      unjudged.push_back(paths[i]);
      unjudgedSlot.push_back(i);
    }
  }
  const std::vector<Mp3Facts> judged = files_.JudgeMp3Files(unjudged);
  // Judgements are put back at each file's slot in the order they were asked for.
  for (std::size_t k = 0; k < judged.size() && k < unjudgedSlot.size(); ++k)
    sound[unjudgedSlot[k]] = judged[k];

  for (const FileUse& use : uses_) {
    const RoutePlace& route = routes_[use.Route];
    const std::string& path = paths[use.Path];
    const auto report = [&](FindingSeverity severity, const char* code, const std::string& detail) {
      Add(severity, code, route, use.Place,
          AnnouncementSubject(route, use.Place, use.Station, path) + ": " + detail);
    };
    // A slot that the look did not reach counts as unreadable.
    const bool readable =
        use.Path < looks.size() && looks[use.Path].regular && looks[use.Path].readableSize;
    const std::optional<Mp3Facts>& facts = sound[use.Path];
    // Each use gets at most one finding, the most serious first: a missing file hides any sound
    // verdict, and a file with no verdict or a sound one reports nothing.
    if (!readable)
      report(FindingSeverity::Error, "file-missing", Fill(text_.FileMissing, {path}));
    else if (facts && facts->verdict == Mp3Facts::Verdict::NotMpeg)
      report(FindingSeverity::Error, "file-not-mp3", Fill(text_.FileNotMp3, {path, facts->error}));
    else if (facts && facts->verdict == Mp3Facts::Verdict::Damaged)
      report(FindingSeverity::Warning, "file-damaged",
             Fill(text_.FileDamaged, {path, facts->problem}));
  }
}

} // namespace kx::check
