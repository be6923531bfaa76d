/*
 * Appends little-endian numbers, length-prefixed texts and raw bytes to a fixed 1 MiB buffer
 * through Grow, which throws DeviceFormatError instead of overrunning it.
 */
#include "export/BlockBuffer.h"

#include <cstring>
#include <limits>

namespace kx {

BlockBuffer::BlockBuffer() : data_(new char[kBlockBufferSize]) {}

char* BlockBuffer::Grow(std::size_t bytes) {
  // Compared as bytes > capacity - size_ so that the sum size_ + bytes cannot overflow; size_
  // never exceeds the capacity.
  if (bytes > kBlockBufferSize - size_)
    throw DeviceFormatError("device file block larger than the buffer");
  char* at = data_.get() + size_;
  size_ += bytes;
  return at;
}

void BlockBuffer::PutUInt8(std::uint8_t value) { *Grow(1) = static_cast<char>(value); }

void BlockBuffer::PutUInt16(std::uint16_t value) {
  char* at = Grow(2);
  // Low byte first: 0x1234 is stored as 0x34, 0x12.
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

void BlockBuffer::PutUInt32(std::uint32_t value) {
  char* at = Grow(4);
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void BlockBuffer::PutBytes(std::string_view bytes) {
  if (!bytes.empty())
    std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
}

void BlockBuffer::PutText(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<std::uint8_t>::max())
    throw DeviceFormatError("text longer than 255 bytes");
  PutUInt8(static_cast<std::uint8_t>(bytes.size()));
  PutBytes(bytes);
}

std::size_t BlockBuffer::ReserveUInt16() {
  std::size_t offset = size_;
  PutUInt16(0);
  return offset;
}

// The value is checked as size_t before narrowing, so a block that is too long throws rather than
// wrapping.
void BlockBuffer::FillUInt16(std::size_t offset, std::size_t value) {
  if (value > std::numeric_limits<std::uint16_t>::max())
    throw DeviceFormatError("block longer than 65535 bytes");
  data_[offset] = static_cast<char>(value & 0xFF);
  data_[offset + 1] = static_cast<char>(value >> 8);
}

} // namespace kx
