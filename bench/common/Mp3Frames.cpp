#include "Mp3Frames.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/MpegHeader.h"

namespace kx::bench {

namespace {

// The audio frames of a real encoded file (lame, 64 kbit/s, 22050 Hz mono),
// without its leading information frame. The first audio frame takes nothing
// from the bit reservoir, so the frames can be repeated end to end and every
// repetition decodes as the original does.
const std::vector<std::string>& AudioFrames() {
  static const std::vector<std::string> frames = [] {
    std::ifstream in(KX_MP3_FIXTURE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t pos = bytes.size() >= 10 ? kx::audio::Id3v2Length(data) : 0;
    std::vector<std::string> out;
    while (pos + 4 <= bytes.size()) {
      const auto header = kx::audio::ReadMpegHeader(data + pos);
      if (!header || pos + header->frameBytes > bytes.size())
        break;
      out.push_back(bytes.substr(pos, header->frameBytes));
      pos += header->frameBytes;
    }
    if (out.size() < 2) {
      std::fprintf(stderr, "no MPEG audio frames in %s\n", KX_MP3_FIXTURE);
      std::abort();
    }
    out.erase(out.begin()); // the encoder's information frame
    return out;
  }();
  return frames;
}

} // namespace

void WriteMp3File(const std::filesystem::path& path, std::size_t bytes) {
  const std::vector<std::string>& frames = AudioFrames();
  std::string data;
  data.reserve(bytes);
  for (std::size_t i = 0; data.size() + frames[i % frames.size()].size() <= bytes; ++i)
    data += frames[i % frames.size()];
  std::ofstream(path, std::ios::binary)
      .write(data.data(), static_cast<std::streamsize>(data.size()));
}

} // namespace kx::bench
