#pragma once

// Reads the device's route files back into their fields, checking every
// length against what it encloses. Used by `kxroute dump` and by tests; the
// editor itself never reads these files. Texts stay Windows-1251 bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/DeviceFormat.h"

namespace kx {

// A file that does not follow the format, with the offset where it stops doing so.
class DeviceDecodeError : public std::runtime_error {
public:
  DeviceDecodeError(std::size_t offset, const std::string& what);
  std::size_t Offset() const { return offset_; }

private:
  std::size_t offset_;
};

struct DecodedListRecord {
  std::string Label;
  std::string ListName;
};

struct DecodedFileRecord {
  std::uint16_t Flags = 0;
  std::uint16_t Delay = 0;
  std::string Path;
};

struct DecodedStation {
  std::string Name;
  std::uint32_t Flags = 0;
  StationZone Zone;
  std::vector<DecodedFileRecord> Files;
};

struct DecodedDirection {
  std::string RouteName;
  std::uint8_t Type = 0;
  std::uint8_t Control = 0;
  std::vector<DecodedFileRecord> Shared;
  std::vector<DecodedStation> Stations;
};

// The records of a route list file (after its header).
std::vector<DecodedListRecord> DecodeRouteList(std::string_view bytes);
DecodedDirection DecodeDirectionFile(std::string_view bytes);

} // namespace kx
