/*
 * Names the device's route files, reads export values from the project XML with fixed defaults,
 * and encodes records into a BlockBuffer. Records whose length is known only at the end are
 * written in pairs of calls. BeginRouteHeader and EndSharedBlock bracket the shared file records,
 * and BeginStationRecord and EndStationRecord bracket one station's file records. The Begin call
 * reserves a length slot and returns its offset, and the End call fills that slot once the caller
 * has appended the records in between. Counts and lengths that would not fit their fields throw
 * DeviceFormatError.
 */
#include "export/DeviceFormat.h"

#include <cstdio>

#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx {

namespace {

std::string Printf(const char* format, unsigned long long value) {
  char text[40];
  // The format must take exactly one unsigned long long; `n` is the character count that snprintf
  // reports.
  int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, static_cast<std::size_t>(n));
}

std::int32_t ReadNumber(pugi::xml_node parent, const char* name, std::int32_t fallback) {
  return ReadInt32(ChildText(parent, name), fallback);
}

std::uint8_t Low8(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint16_t Low16(std::int32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

void CheckCount(std::size_t count, std::size_t limit) {
  if (count > limit)
    throw DeviceFormatError("count does not fit its field");
}

} // namespace

// Position 1000 would print four digits and move the 'D' to index 6, which is why positions stay
// below kMaxRoutes.
std::string RouteListName(std::size_t position) { return Printf("rt%03lluD.kxrt", position); }

std::string DirectionFileName(std::size_t position, char direction) {
  std::string name = RouteListName(position);
  // Index 5 is the 'D': "rt012D.kxrt" becomes "rt012f.kxrt".
  name[5] = direction;
  return name;
}

std::string RouteFolderName(std::size_t position) { return Printf("rt%03llufl", position); }

std::string CopyFileName(bool shared, std::uint32_t number) {
  // The two prefixes are the same length, so either name measures the same for a given number.
  return Printf(shared ? "sfile%03llu.mp3" : "afile%03llu.mp3", number);
}

std::optional<std::string> RouteNumberField(std::string_view numRoute) {
  std::string field(kLabelColumns, ' ');
  if (numRoute.empty())
    return field;
  const char last = numRoute.back();
  // `endColumn` is one past the last index used. "12" ends in a digit, so it goes at index 1 and
  // gives " 12 ". "12a" ends at column 4 and gives " 12a". "1234" is longer than 3, so it gets
  // nothing.
  const std::size_t endColumn = (last >= '0' && last <= '9') ? 3 : 4;
  if (numRoute.size() > endColumn)
    return std::nullopt;
  field.replace(endColumn - numRoute.size(), numRoute.size(), numRoute);
  return field;
}

bool RouteNumberFits(std::string_view numRoute) { return RouteNumberField(numRoute).has_value(); }

std::uint16_t PackSharedFlags(const AnnouncementFlags& f) {
  // Each value is masked to its width before shifting, so too-large values lose their high bits.
  // For example, PlayOn 1, DelayStart 2 and SharedFileIdx 3 give 1 | 8 | 0x300 = 0x309, and a
  // DelayStart of 9 is stored as 1.
  return static_cast<std::uint16_t>((f.PlayOn & 3) | (f.DelayStart & 7) << 2 | (f.InNum & 3) << 5 |
                                    (f.InState & 1) << 7 | (f.SharedFileIdx & 7) << 8 |
                                    (f.SharedFileType & 3) << 11);
}

AnnouncementFlags UnpackSharedFlags(std::uint16_t word) {
  AnnouncementFlags f;
  f.PlayOn = word & 3;
  f.DelayStart = (word >> 2) & 7;
  f.InNum = (word >> 5) & 3;
  f.InState = (word >> 7) & 1;
  f.SharedFileIdx = (word >> 8) & 7;
  f.SharedFileType = (word >> 11) & 3;
  return f;
}

std::uint16_t PackStationFileFlags(const AnnouncementFlags& f) {
  // This layout gives DelayStart only two bits and stores no shared index or type; unpacking
  // leaves those fields 0.
  return static_cast<std::uint16_t>((f.PlayOn & 3) | (f.DelayStart & 3) << 2 | (f.InNum & 3) << 4 |
                                    (f.InState & 3) << 6);
}

AnnouncementFlags UnpackStationFileFlags(std::uint16_t word) {
  AnnouncementFlags f;
  f.PlayOn = word & 3;
  f.DelayStart = (word >> 2) & 3;
  f.InNum = (word >> 4) & 3;
  f.InState = (word >> 6) & 3;
  return f;
}

AnnouncementFlags ReadAnnouncementFlags(pugi::xml_node file) {
  AnnouncementFlags f;
  // A missing tag reads as 0, and Low8 keeps only the low byte, so 257 becomes 1.
  f.PlayOn = Low8(ReadNumber(file, tag::PlayOn, 0));
  f.DelayStart = Low8(ReadNumber(file, tag::DelayStart, 0));
  f.InNum = Low8(ReadNumber(file, tag::InNum, 0));
  f.InState = Low8(ReadNumber(file, tag::InState, 0));
  f.SharedFileIdx = Low8(ReadNumber(file, tag::SharedFileIdx, 0));
  f.SharedFileType = Low8(ReadNumber(file, tag::SharedFileType, 0));
  return f;
}

// 70000 is stored as 4464; DelayOutsideField lets callers detect that case before the value wraps.
std::uint16_t ReadDelay(pugi::xml_node file) { return Low16(ReadNumber(file, tag::DelayLen, 0)); }

bool DelayOutsideField(pugi::xml_node file) {
  const auto delay = ReadNumber(file, tag::DelayLen, 0);
  return delay < 0 || delay > 0xFFFF;
}

StationZone ReadStationZone(pugi::xml_node station) {
  pugi::xml_node coordinate = FindChild(station, tag::Coordinate);
  StationZone zone;
  // A missing Coordinate or tag gives -1, matching StationZone's defaults.
  zone.Latitude = ReadNumber(coordinate, tag::Latitude, -1);
  zone.Longitude = ReadNumber(coordinate, tag::Longitude, -1);
  zone.Radius = ReadNumber(coordinate, tag::Radius, -1);
  // The low 16 bits are reinterpreted as signed: -1 stays -1, and 40000 becomes -25536.
  zone.Azimut = static_cast<std::int16_t>(Low16(ReadNumber(coordinate, tag::Azimut, -1)));
  zone.DeltaAzimut = static_cast<std::int16_t>(Low16(ReadNumber(coordinate, tag::DeltaAzimut, -1)));
  return zone;
}

std::uint32_t ReadStationFlags(pugi::xml_node station) {
  // Only StationType's low two bits reach the flag word.
  return static_cast<std::uint32_t>(ReadNumber(station, tag::StationType, 0) & 3);
}

// A route without a Type tag exports as type 1.
std::uint8_t ReadRouteType(pugi::xml_node route) { return Low8(ReadNumber(route, tag::Type, 1)); }

std::uint8_t ReadRouteControl(pugi::xml_node route) {
  return Low8(ReadNumber(route, tag::RouteControl, 0));
}

void PutRouteListRecord(BlockBuffer& buffer, std::string_view label, std::string_view listName) {
  // The three fixed bytes are this length byte and the two text length bytes. A 4-byte label and a
  // 20-byte list name give 27.
  const std::size_t length = kListRecordFixedBytes + label.size() + listName.size();
  if (length > 0xFF)
    throw DeviceFormatError("route list record longer than 255 bytes");
  buffer.PutUInt8(static_cast<std::uint8_t>(length));
  buffer.PutText(label);
  buffer.PutText(listName);
}

std::size_t BeginRouteHeader(BlockBuffer& buffer, std::string_view routeName, std::uint8_t type,
                             std::uint8_t control, std::size_t sharedCount) {
  // The count is checked before it is narrowed to one byte.
  CheckCount(sharedCount, kMaxListEntries);
  buffer.PutText(routeName);
  buffer.PutUInt8(type);
  buffer.PutUInt8(control);
  // The offset is returned so that EndSharedBlock can fill this slot after the shared records are
  // appended.
  const std::size_t lengthOffset = buffer.ReserveUInt16();
  buffer.PutUInt8(static_cast<std::uint8_t>(sharedCount));
  return lengthOffset;
}

void EndSharedBlock(BlockBuffer& buffer, std::size_t lengthOffset) {
  // Counts the bytes after the length field: the shared count and the records.
  buffer.FillUInt16(lengthOffset, buffer.Size() - lengthOffset - 2);
}

void PutStationCount(BlockBuffer& buffer, std::size_t stations) {
  // The count is checked before it is narrowed to 16 bits.
  CheckCount(stations, kMaxStations);
  buffer.PutUInt16(static_cast<std::uint16_t>(stations));
}

void PutFileRecord(BlockBuffer& buffer, std::uint16_t flags, std::uint16_t delay,
                   std::string_view path) {
  // The seven fixed bytes are length, flags, delay and the path's length byte. The record counts
  // its own length field, so a 20-byte path gives 27.
  const std::size_t length = kFileRecordFixedBytes + path.size();
  if (length > kMaxBlockBytes)
    throw DeviceFormatError("file record longer than 65535 bytes");
  buffer.PutUInt16(static_cast<std::uint16_t>(length));
  buffer.PutUInt16(flags);
  buffer.PutUInt16(delay);
  buffer.PutText(path);
}

std::size_t BeginStationRecord(BlockBuffer& buffer, std::string_view name, std::uint32_t flags,
                               const StationZone& zone, std::size_t fileCount) {
  CheckCount(fileCount, kMaxListEntries);
  // The slot sits at the record's start, so the final length includes it.
  const std::size_t start = buffer.ReserveUInt16();
  buffer.PutText(name);
  buffer.PutUInt32(flags);
  buffer.PutInt32(zone.Latitude);
  buffer.PutInt32(zone.Longitude);
  buffer.PutInt32(zone.Radius);
  buffer.PutInt16(zone.Azimut);
  buffer.PutInt16(zone.DeltaAzimut);
  buffer.PutUInt8(static_cast<std::uint8_t>(fileCount));
  return start;
}

void EndStationRecord(BlockBuffer& buffer, std::size_t start) {
  // The closing slot is reserved before the size is measured, so both copies of the length count
  // both fields, as the decoder expects.
  const std::size_t closing = buffer.ReserveUInt16();
  const std::size_t length = buffer.Size() - start;
  buffer.FillUInt16(start, length);
  buffer.FillUInt16(closing, length);
}

} // namespace kx
