#pragma once

// The one scratch buffer in which each block of a device file (list record,
// route header with its shared records, station record) is assembled before
// it is written with a single write. Numbers are little-endian; length
// fields that precede their content are reserved and filled in place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace kx {

inline constexpr std::size_t kBlockBufferSize = std::size_t{1} << 20;

// A value does not fit its field of the device format, or a block would
// outgrow the buffer. Never written to the device: the export stops.
class DeviceFormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class BlockBuffer {
public:
  BlockBuffer();

  void Clear() { size_ = 0; }
  const char* Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }

  void PutUInt8(std::uint8_t value);
  void PutUInt16(std::uint16_t value);
  void PutUInt32(std::uint32_t value);
  void PutInt16(std::int16_t value) { PutUInt16(static_cast<std::uint16_t>(value)); }
  void PutInt32(std::int32_t value) { PutUInt32(static_cast<std::uint32_t>(value)); }
  void PutBytes(std::string_view bytes);

  // A text preceded by its uint8 byte length.
  void PutText(std::string_view bytes);

  // Reserves a uint16 length field; FillUInt16 sets it once the length is known.
  std::size_t ReserveUInt16();
  void FillUInt16(std::size_t offset, std::size_t value);

private:
  char* Grow(std::size_t bytes);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

} // namespace kx
