/*
 * Parses the device's route list file and direction files back into the decoded structs. A private
 * Reader walks a byte view with one cursor, reading little-endian integers and texts that carry a
 * one-byte length. When input runs out it throws DeviceDecodeError with the offset it reached.
 * Each record's stated length is compared with the bytes its fields actually used, and a station
 * record must also end with a closing length equal to its opening one. DecodeRouteList first
 * matches the fixed header, and DecodeDirectionFile rejects any bytes left after the last station.
 */
#include "export/DeviceDecoder.h"

#include <algorithm>

namespace kx {

// The message starts with the offset, so offset 12 and "x" give "byte 12: x"; Offset() returns the
// same number.
DeviceDecodeError::DeviceDecodeError(std::size_t offset, const std::string& what)
    : std::runtime_error("byte " + std::to_string(offset) + ": " + what), offset_(offset) {}

namespace {

class Reader {
public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
  std::uint16_t U16() {
    std::string_view b = Take(2);
    // The low byte comes first: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(Byte(b, 0) | Byte(b, 1) << 8);
  }
  std::uint32_t U32() {
    std::string_view b = Take(4);
    // Byte widens each byte to uint32_t, so shifting a byte above 0x7F by 24 stays unsigned.
    return Byte(b, 0) | Byte(b, 1) << 8 | Byte(b, 2) << 16 | Byte(b, 3) << 24;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  // Bytes FF FF FF FF read as -1.
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::string Bytes(std::size_t n) { return std::string(Take(n)); }
  // A single length byte limits a text to 255 bytes.
  std::string Text() { return Bytes(U8()); }

  // A length field must equal the bytes its block took.
  void ExpectLength(std::size_t start, std::size_t stated, const char* what) const {
    // `start` is taken before the block's own length field is read, so the count includes that
    // field.
    if (pos_ - start != stated)
      throw DeviceDecodeError(start, std::string(what) + " states " + std::to_string(stated) +
                                         " bytes but holds " + std::to_string(pos_ - start));
  }

private:
  static std::uint32_t Byte(std::string_view b, std::size_t i) {
    // Without the unsigned char cast, bytes above 0x7F would sign-extend and corrupt the ORed
    // result.
    return static_cast<unsigned char>(b[i]);
  }

  std::string_view Take(std::size_t n) {
    // Comparing against the remaining size, not `pos_ + n`, cannot overflow, because `pos_` never
    // passes the end.
    if (n > bytes_.size() - pos_)
      throw DeviceDecodeError(pos_, "file ends inside a field");
    std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

DecodedFileRecord ReadFileRecord(Reader& in) {
  const std::size_t start = in.Position();
  // The stated length covers the whole record, its own two bytes included.
  const std::uint16_t length = in.U16();
  DecodedFileRecord record;
  record.Flags = in.U16();
  record.Delay = in.U16();
  record.Path = in.Text();
  in.ExpectLength(start, length, "file record");
  return record;
}

DecodedStation ReadStation(Reader& in) {
  const std::size_t start = in.Position();
  const std::uint16_t length = in.U16();
  DecodedStation station;
  station.Name = in.Text();
  station.Flags = in.U32();
  station.Zone.Latitude = in.I32();
  station.Zone.Longitude = in.I32();
  station.Zone.Radius = in.I32();
  station.Zone.Azimut = in.I16();
  station.Zone.DeltaAzimut = in.I16();
  const std::uint8_t files = in.U8();
  for (unsigned i = 0; i < files; ++i)
    station.Files.push_back(ReadFileRecord(in));
  const std::size_t closingAt = in.Position();
  // A station carries its length twice; the closing copy is read right after the last file record.
  const std::uint16_t closing = in.U16();
  if (closing != length)
    throw DeviceDecodeError(closingAt, "station record ends with length " +
                                           std::to_string(closing) + ", begins with " +
                                           std::to_string(length));
  // Here the length spans both length fields, the opening and the closing one.
  in.ExpectLength(start, length, "station record");
  return station;
}

} // namespace

std::vector<DecodedListRecord> DecodeRouteList(std::string_view bytes) {
  Reader in(bytes);
  // Taking at most the file's size lets a file shorter than the header fail this comparison at
  // offset 0, rather than failing as a truncated field.
  if (in.Bytes(std::min(bytes.size(), kRouteListHeader.size())) != kRouteListHeader)
    throw DeviceDecodeError(0, "not a route list header");
  std::vector<DecodedListRecord> records;
  while (!in.AtEnd()) {
    const std::size_t start = in.Position();
    // One byte covers the length byte and both texts together.
    const std::uint8_t length = in.U8();
    DecodedListRecord record;
    record.Label = in.Text();
    record.ListName = in.Text();
    in.ExpectLength(start, length, "route list record");
    records.push_back(std::move(record));
  }
  return records;
}

DecodedDirection DecodeDirectionFile(std::string_view bytes) {
  Reader in(bytes);
  DecodedDirection direction;
  direction.RouteName = in.Text();
  direction.Type = in.U8();
  direction.Control = in.U8();
  // Unlike the record lengths, this one counts only the bytes after its own field. `sharedStart`
  // is therefore taken after it is read.
  const std::uint16_t sharedLength = in.U16();
  const std::size_t sharedStart = in.Position();
  const std::uint8_t shared = in.U8();
  for (unsigned i = 0; i < shared; ++i)
    direction.Shared.push_back(ReadFileRecord(in));
  in.ExpectLength(sharedStart, sharedLength, "shared block");
  const std::uint16_t stations = in.U16();
  for (unsigned i = 0; i < stations; ++i)
    direction.Stations.push_back(ReadStation(in));
  if (!in.AtEnd())
    throw DeviceDecodeError(in.Position(), "bytes after the last station");
  return direction;
}

} // namespace kx
