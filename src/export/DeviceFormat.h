#pragma once

// The device's route files: names, field values read from the project
// document with the export's defaults, flag words, the route label, and the
// assembly of every record into a BlockBuffer. Texts here are Windows-1251
// bytes; all integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "export/BlockBuffer.h"

namespace kx {

// The first 33 bytes of the route list file.
inline constexpr std::string_view kRouteListHeader = "Kestrelix Display Route File V1.0";
inline constexpr const char* kRouteListFileName = "rtlist.kxrt";

// Limits of the format's fields.
inline constexpr std::size_t kMaxRoutes = 1000; // positions 0..999 keep the 'D' sixth
inline constexpr std::size_t kMaxTextBytes = 255;
inline constexpr std::size_t kMaxListEntries = 255;
inline constexpr std::size_t kMaxStations = 65535;
inline constexpr std::size_t kMaxBlockBytes = 65535;
inline constexpr std::size_t kLabelColumns = 4;

// --- Names ----------------------------------------------------------------

// "rt012D.kxrt" for position 12.
std::string RouteListName(std::size_t position);
// The list name with its sixth character replaced by 'f' or 'r'.
std::string DirectionFileName(std::size_t position, char direction);
// "rt012fl".
std::string RouteFolderName(std::size_t position);
// "sfile003.mp3" (shared) or "afile003.mp3" (station announcement).
std::string CopyFileName(bool shared, std::uint32_t number);

// --- Route label ----------------------------------------------------------

// The label's four number columns: the route number right-aligned, ending
// in column 3 when its last character is a digit and in column 4 otherwise.
// An empty number leaves four blanks; a number that does not fit gives nothing.
std::optional<std::string> RouteNumberField(std::string_view numRoute);
bool RouteNumberFits(std::string_view numRoute);

// --- Values read from the document ----------------------------------------

struct AnnouncementFlags {
  std::uint8_t PlayOn = 0;
  std::uint8_t DelayStart = 0;
  std::uint8_t InNum = 0;
  std::uint8_t InState = 0;
  std::uint8_t SharedFileIdx = 0;
  std::uint8_t SharedFileType = 0;

  bool operator==(const AnnouncementFlags&) const = default;
};

struct StationZone {
  std::int32_t Latitude = -1;
  std::int32_t Longitude = -1;
  std::int32_t Radius = -1;
  std::int16_t Azimut = -1;
  std::int16_t DeltaAzimut = -1;

  bool operator==(const StationZone&) const = default;
};

// The shared layout: PlayOn 0-1, DelayStart 2-4, InNum 5-6, InState 7,
// SharedFileIdx 8-10, SharedFileType 11-12.
std::uint16_t PackSharedFlags(const AnnouncementFlags& flags);
AnnouncementFlags UnpackSharedFlags(std::uint16_t word);
// The station announcement layout: PlayOn 0-1, DelayStart 2-3, InNum 4-5, InState 6-7.
std::uint16_t PackStationFileFlags(const AnnouncementFlags& flags);
AnnouncementFlags UnpackStationFileFlags(std::uint16_t word);

AnnouncementFlags ReadAnnouncementFlags(pugi::xml_node file);
// DelayLen as the field holds it: its low 16 bits.
std::uint16_t ReadDelay(pugi::xml_node file);
// True when DelayLen does not fit the 16-bit field: above 65535 or below 0.
bool DelayOutsideField(pugi::xml_node file);
// A missing or empty Coordinate gives -1 in all five fields.
StationZone ReadStationZone(pugi::xml_node station);
std::uint32_t ReadStationFlags(pugi::xml_node station);
std::uint8_t ReadRouteType(pugi::xml_node route);
std::uint8_t ReadRouteControl(pugi::xml_node route);

// --- Blocks ---------------------------------------------------------------

// One RouteListRecord: length, label with its length, list name with its length.
void PutRouteListRecord(BlockBuffer& buffer, std::string_view label, std::string_view listName);

// The RouteHeader up to its shared count; gives the offset of the shared
// block length for EndSharedBlock.
std::size_t BeginRouteHeader(BlockBuffer& buffer, std::string_view routeName, std::uint8_t type,
                             std::uint8_t control, std::size_t sharedCount);
void EndSharedBlock(BlockBuffer& buffer, std::size_t lengthOffset);
void PutStationCount(BlockBuffer& buffer, std::size_t stations);

// A SharedFileRecord or StationFileRecord (same layout, different flag words).
void PutFileRecord(BlockBuffer& buffer, std::uint16_t flags, std::uint16_t delay,
                   std::string_view path);

// The StationRecord up to its file count; gives the record's start for
// EndStationRecord, which appends the closing length and fills the first.
std::size_t BeginStationRecord(BlockBuffer& buffer, std::string_view name, std::uint32_t flags,
                               const StationZone& zone, std::size_t fileCount);
void EndStationRecord(BlockBuffer& buffer, std::size_t start);

// Byte sizes of the fixed parts, for the limit checks.
inline constexpr std::size_t kStationRecordFixedBytes = 26;
inline constexpr std::size_t kFileRecordFixedBytes = 7;
inline constexpr std::size_t kListRecordFixedBytes = 3;

} // namespace kx
