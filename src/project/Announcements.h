#pragma once

// Announcements without their windows: the text that says when one plays,
// and the announcement dialog's check and record.

#include <cstdint>
#include <optional>
#include <string>

#include "project/RouteRecords.h"
#include "text/Translation.h"

namespace kx {

inline constexpr std::uint8_t kNoSharedFile = 255;
inline constexpr std::int32_t kMaxDelayMs = 300000;
inline constexpr const char* kMsgFileNotFound = KX_TEXT("kx::Core", "Файл не найден!");
inline constexpr const char* kMsgDelayTooLong =
    KX_TEXT("kx::Core", "Слишком большая задержка (макс. 5 мин).");

// The file name after its last folder separator ("/" or "\\": projects move
// between systems), for the lists.
std::string FileNameWithoutFolder(const std::string& path);

// The list's "Воспроизводить" column for a record.
std::string PlayDescription(const TSingleFile& file);

// What the announcement dialog's controls hold at acceptance.
struct AnnouncementChoice {
  std::string FileName;
  bool PlayOnInput = false;
  int DelayStart = 0; // the checked delay button: 0..3
  std::string Delay;  // the delay field's text
  bool SharedNext = false;
  bool SharedClose = false;
  int Input = 0;       // selected item of the input list
  int InputState = 0;  // selected item of the state list
  int SharedFile = -1; // selected shared announcement, -1 when none
};

enum class AnnouncementField { FileName, Delay };

struct AnnouncementError {
  AnnouncementField Field;
  const char* Message; // in the session's language
};

// The checks at acceptance, the file first. Only a regular file counts as
// existing: a folder, a device or a pipe could never be copied to the disk.
std::optional<AnnouncementError> CheckAnnouncement(const AnnouncementChoice& choice);

// Writes every value of the choice into the record.
void StoreAnnouncement(const AnnouncementChoice& choice, TSingleFile& record);

// One change of the route's shared list: the announcement at From moved to
// To, or was deleted.
struct SharedListEdit {
  int From = 0;
  std::optional<int> To;

  static SharedListEdit Deleted(int position) { return {position, std::nullopt}; }
  static SharedListEdit Moved(int from, int to) { return {from, to}; }
};

// SharedFileIdx is a position in the shared list, so every record's position
// follows its announcement through the edit; a position of the deleted one
// becomes "none" (255). Returns how many announcements timed from the
// deleted one lost it (those the device would have played from it).
int RepointSharedFiles(FileList& files, const SharedListEdit& edit);
// The same for every station of both directions.
int RepointSharedFiles(TWorkRoute& work, const SharedListEdit& edit);

} // namespace kx
