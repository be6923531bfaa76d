/*
 * Turns announcement records into list text, checks and stores the dialog's values, and keeps each
 * record's SharedFileIdx on the same shared announcement after the shared list changes.
 * RepointSharedFiles uses PositionAfter to map each old position to its new one.
 */
#include "project/Announcements.h"

#include <algorithm>
#include <filesystem>

#include "project/LastingText.h"
#include "text/Numbers.h"

namespace kx {

std::string FileNameWithoutFolder(const std::string& path) {
  // "C:\\snd\\a.wav" and "snd/a.wav" both give "a.wav"; a name with no separator is returned
  // whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PlayDescription(const TSingleFile& file) {
  const std::string delay = std::to_string(file.DelayLen);
  // Inputs are numbered from 1 for display, so InNum 0 shows as input 1. A PlayOn other than 0 or
  // 1, or an unknown DelayStart, gives an empty text.
  if (file.PlayOn == 1) {
    const char* text = file.InState != 0 ? KX_TEXT("kx::Core", "Вход %1 из - в +")
                                         : KX_TEXT("kx::Core", "Вход %1 из + в -");
    return Fill(Tr(text), {std::to_string(file.InNum + 1)});
  }
  if (file.PlayOn != 0)
    return {};
  switch (file.DelayStart) {
  case 0:
    return Fill(Tr(KX_TEXT("kx::Core", "%1 мс. от входа в зону")), {delay});
  case 1:
    return Fill(Tr(KX_TEXT("kx::Core", "%1 мс. от пред. объявления")), {delay});
  case 2:
    return Fill(Tr(KX_TEXT("kx::Core", "%1 мс. от выхода из зоны")), {delay});
  case 3:
    return Fill(Tr(KX_TEXT("kx::Core", "%1 мс. от общего файла (%2)")),
                {delay, std::to_string(file.SharedFileIdx)});
  default:
    return {};
  }
}

std::optional<AnnouncementError> CheckAnnouncement(const AnnouncementChoice& choice) {
  std::error_code ec;
  // The error_code keeps is_regular_file from throwing; an error counts as file not found.
  if (choice.FileName.empty() || !std::filesystem::is_regular_file(choice.FileName, ec))
    return AnnouncementError{AnnouncementField::FileName, TrLasting(kMsgFileNotFound)};
  // The delay is checked only when the announcement plays after a delay. The range 0..300000 ms is
  // accepted, so "300001" and "-1" both fail.
  if (!choice.PlayOnInput) {
    const std::optional<std::int32_t> delay = ReadLooseInt32(choice.Delay);
    if (!delay || *delay < 0 || *delay > kMaxDelayMs)
      return AnnouncementError{AnnouncementField::Delay, TrLasting(kMsgDelayTooLong)};
  }
  return std::nullopt;
}

void StoreAnnouncement(const AnnouncementChoice& choice, TSingleFile& record) {
  record.FileName = choice.FileName;
  record.PlayOn = choice.PlayOnInput ? 1 : 0;
  // A delay button outside 0..2 is stored as 3.
  record.DelayStart = static_cast<std::uint8_t>(
      choice.DelayStart >= 0 && choice.DelayStart <= 2 ? choice.DelayStart : 3);
  // SharedNext wins when both are set.
  record.SharedFileType = choice.SharedNext ? 1 : (choice.SharedClose ? 2 : 0);
  // A delay that cannot be read is stored as 0.
  record.DelayLen = ReadLooseInt32(choice.Delay).value_or(0);
  record.InNum = static_cast<std::uint8_t>(choice.Input);
  record.InState = static_cast<std::uint8_t>(choice.InputState);
  // -1, and any value of 255 or above, becomes kNoSharedFile.
  record.SharedFileIdx = choice.SharedFile >= 0 && choice.SharedFile < kNoSharedFile
                             ? static_cast<std::uint8_t>(choice.SharedFile)
                             : kNoSharedFile;
}

namespace {

// Where the announcement at `position` stands after the edit; nullopt when
// it was deleted.
std::optional<int> PositionAfter(int position, const SharedListEdit& edit) {
  // Deleting position 2: position 2 gives nullopt, 3 becomes 2, and 1 stays.
  if (!edit.To) {
    if (position == edit.From)
      return std::nullopt;
    return position > edit.From ? position - 1 : position;
  }
  const int from = edit.From, to = *edit.To;
  // Moving 1 to 3 shifts positions 2 and 3 down to 1 and 2; moving 3 to 1 shifts 1 and 2 up to 2
  // and 3. Positions outside the span stay where they are.
  if (position == from)
    return to;
  if (from < to && position > from && position <= to)
    return position - 1;
  if (to < from && position >= to && position < from)
    return position + 1;
  return position;
}

} // namespace

int RepointSharedFiles(FileList& files, const SharedListEdit& edit) {
  int cleared = 0;
  for (TSingleFile& file : files) {
    if (file.SharedFileIdx == kNoSharedFile)
      continue;
    const std::optional<int> after = PositionAfter(file.SharedFileIdx, edit);
    if (after) {
      // Clamping to 254 keeps a moved position from becoming 255, which means none.
      file.SharedFileIdx =
          static_cast<std::uint8_t>(std::min(*after, static_cast<int>(kNoSharedFile) - 1));
      continue;
    }
    file.SharedFileIdx = kNoSharedFile;
    // Only records timed from a shared file are counted (delay start 3, not played on an input);
    // others that lose their link are not counted.
    if (file.PlayOn == 0 && file.DelayStart == 3)
      ++cleared;
  }
  return cleared;
}

int RepointSharedFiles(TWorkRoute& work, const SharedListEdit& edit) {
  int cleared = 0;
  for (StationList* list : {&work.ForwardStations, &work.ReverseStations})
    for (TStation& station : *list)
      cleared += RepointSharedFiles(station.Files, edit);
  return cleared;
}

} // namespace kx
