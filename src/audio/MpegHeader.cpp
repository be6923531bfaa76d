/*
 * Parses the four-byte header that opens an MPEG audio frame into version, layer, bit rate, sample
 * rate, channels and frame length, and measures an ID3v2 tag from its ten-byte header. Neither
 * function checks the buffer length, so callers must supply the bytes the header promises.
 */
#include "audio/MpegHeader.h"

namespace kx::audio {

namespace {

// kbit/s by bit-rate index; [MPEG-1?][layer - 1][index].
constexpr int kBitRates[2][3][16] = {
    {// MPEG-2 and MPEG-2.5
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {// MPEG-1
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}};

// Indexed by the header's sample-rate field for MPEG-1; the value is halved for MPEG-2 and
// quartered for MPEG-2.5 where the header is read.
constexpr long kSampleRates[3] = {44100, 48000, 32000};

} // namespace

std::optional<MpegHeader> ReadMpegHeader(const unsigned char* b) {
  // The eleven set bits of frame sync: all of the first byte and the top three bits of the second.
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
    return std::nullopt;
  const int versionBits = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  const int rateIndex = b[2] >> 4;
  const int sampleIndex = (b[2] >> 2) & 3;
  // Refused: version bits 01 (reserved), layer bits 00 (reserved), bit-rate index 0 (free format)
  // and 15, sample index 3, and emphasis 2 in the low bits of the fourth byte.
  if (versionBits == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3 ||
      (b[3] & 3) == 2)
    return std::nullopt;
  MpegHeader h;
  const bool mpeg1 = versionBits == 3;
  h.version = mpeg1 ? 10 : versionBits == 2 ? 20 : 25;
  // Layer bits 3, 2 and 1 stand for layers I, II and III.
  h.layer = 4 - layerBits;
  h.bitRate = kBitRates[mpeg1 ? 1 : 0][h.layer - 1][rateIndex];
  h.sampleRate = kSampleRates[sampleIndex] / (mpeg1 ? 1 : versionBits == 2 ? 2 : 4);
  // Only channel mode 3 is a single channel; the three other modes all give 2.
  h.channels = (b[3] >> 6) == 3 ? 1 : 2;
  const std::size_t padding = (b[2] >> 1) & 1;
  const long bits = static_cast<long>(h.bitRate) * 1000;
  if (h.layer == 1) {
    h.samples = 384;
    h.frameBytes = (static_cast<std::size_t>(12 * bits / h.sampleRate) + padding) * 4;
  } else if (h.layer == 2 || mpeg1) {
    h.samples = 1152;
    // With integer division, 128 kbit/s at 44100 Hz without padding gives 144 * 128000 / 44100 =
    // 417 bytes.
    h.frameBytes = static_cast<std::size_t>(144 * bits / h.sampleRate) + padding;
  } else {
    // Layer III of MPEG-2 and 2.5 holds half the samples per frame, so the factor halves to 72.
    h.samples = 576;
    h.frameBytes = static_cast<std::size_t>(72 * bits / h.sampleRate) + padding;
  }
  return h;
}

std::size_t Id3v2Length(const unsigned char* b) {
  // The bytes "ID3", then two version bytes, neither of which may be 0xFF.
  if (b[0] != 'I' || b[1] != 'D' || b[2] != '3' || b[3] == 0xFF || b[4] == 0xFF)
    return 0;
  std::size_t size = 0;
  // Bytes 6 to 9 hold a synchsafe size of seven bits each with the high bit clear: 00 00 02 01
  // gives 2 * 128 + 1 = 257.
  for (int i = 6; i < 10; ++i) {
    if (b[i] & 0x80)
      return 0;
    size = (size << 7) | b[i];
  }
  // The size leaves out the ten-byte header, and flag 0x10 in byte 5 adds a ten-byte footer.
  return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

} // namespace kx::audio
