#pragma once

// The four bytes that open every MPEG audio frame, and the ID3v2 tag that may
// precede the first one.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kx::audio {

struct MpegHeader {
  int version = 0; // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
  int layer = 0;
  int bitRate = 0; // kbit/s
  long sampleRate = 0;
  int channels = 0;
  std::size_t frameBytes = 0; // the whole frame, header included
  int samples = 0;            // per channel in one frame
};

// A header of a frame the decoder can read: free-format and reserved values
// are refused. `bytes` holds at least four bytes.
std::optional<MpegHeader> ReadMpegHeader(const unsigned char* bytes);

// The length of an ID3v2 tag (header and footer included) that starts at
// `bytes`, or 0 when none does. `bytes` holds at least ten bytes.
std::size_t Id3v2Length(const unsigned char* bytes);

// No frame of any MPEG audio stream is shorter than this.
inline constexpr std::size_t kSmallestFrameBytes = 24;

} // namespace kx::audio
