#include "audio/FrameWalk.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kx::audio {

FileWindow::FileWindow(int fd, std::int64_t size) : fd_(fd), size_(size) {
  thread_local std::vector<unsigned char> block(kBytes);
  block_ = block.data();
}

const unsigned char* FileWindow::At(std::int64_t pos, std::size_t n) {
  if (pos < 0 || n > kBytes || pos + static_cast<std::int64_t>(n) > size_)
    return nullptr;
  if (pos < start_ || pos + static_cast<std::int64_t>(n) > start_ + static_cast<std::int64_t>(filled_)) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kBytes), size_ - pos));
    std::size_t done = 0;
    while (done < want) {
      const ssize_t got = ::pread(fd_, block_ + done, want - done, static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
      if (got <= 0)
        break;
      done += static_cast<std::size_t>(got);
    }
    start_ = pos;
    filled_ = done;
    if (done < n)
      return nullptr;
  }
  return block_ + (pos - start_);
}

namespace {

// The decoder's own delay, which it adds to the encoder delay it is told of.
constexpr std::int64_t kDecoderDelay = 529;

std::uint32_t BigEndian32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// What an encoder's information frame states, read as the decoder reads it.
struct InfoFrame {
  std::int64_t frames = 0;
  std::int64_t delay = 0;
  std::int64_t padding = 0;
};

enum class InfoKind { Audio, Info, Unclear };

// Whether the first frame (all of it in `frame`) is an information frame the
// decoder consumes, and what it states. Unclear: one the decoder takes as such
// but that lacks what the walk needs (the frame count, the delay fields).
InfoKind ReadInfoFrame(const unsigned char* frame, const MpegHeader& h, InfoFrame& info) {
  if (h.layer != 3)
    return InfoKind::Audio;
  const unsigned char* body = frame + 4;
  const std::size_t bodyBytes = h.frameBytes - 4;
  const bool lsf = h.version != 10;
  std::size_t at = h.channels == 2 ? (lsf ? 17 : 32) : (lsf ? 9 : 17);
  if (bodyBytes < at + 8)
    return InfoKind::Audio;
  for (std::size_t i = 2; i < at; ++i) { // the side information is empty
    if (body[i] != 0)
      return InfoKind::Audio;
  }
  if (std::memcmp(body + at, "Info", 4) != 0 && std::memcmp(body + at, "Xing", 4) != 0)
    return InfoKind::Audio;
  const std::uint32_t flags = BigEndian32(body + at + 4);
  at += 8;
  if (!(flags & 1) || bodyBytes < at + 4)
    return InfoKind::Unclear;
  info.frames = BigEndian32(body + at);
  at += 4;
  for (const auto& [flag, bytes] : {std::pair{2u, 4u}, {4u, 100u}, {8u, 4u}}) {
    if (flags & flag) {
      if (bodyBytes < at + bytes)
        return InfoKind::Unclear;
      at += bytes;
    }
  }
  if (bodyBytes < at + 24)
    return InfoKind::Unclear;
  if (body[at] != 0) { // an encoder's extension: its delay and padding
    const unsigned char* d = body + at + 21;
    info.delay = (std::int64_t{d[0]} << 4) | (d[1] >> 4);
    info.padding = (std::int64_t{d[1] & 0x0F} << 8) | d[2];
  }
  return InfoKind::Info;
}

bool SameFormat(const MpegHeader& a, const MpegHeader& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate &&
         a.channels == b.channels;
}

} // namespace

std::optional<Mp3Facts> WalkPlainFrames(FileWindow& window, std::int64_t size, std::int64_t start,
                                        const MpegHeader& first) {
  std::int64_t pos = start;
  std::optional<InfoFrame> info;
  {
    const unsigned char* frame = window.At(pos, first.frameBytes);
    if (!frame)
      return std::nullopt;
    InfoFrame read;
    switch (ReadInfoFrame(frame, first, read)) {
    case InfoKind::Unclear:
      return std::nullopt;
    case InfoKind::Info:
      info = read;
      pos += static_cast<std::int64_t>(first.frameBytes);
      break;
    case InfoKind::Audio:
      break;
    }
  }

  // The frames the decoder plays: those wholly within the encoder delay it
  // passes over, and it counts neither their bytes nor their rate.
  const std::int64_t spf = first.samples;
  const std::int64_t skipped = info ? (info->delay + kDecoderDelay) / spf : 0;
  std::int64_t frames = 0;
  std::int64_t played = 0;
  std::int64_t playedBytes = 0;
  int rate = 0;
  bool variable = false;
  while (pos < size) {
    const unsigned char* head = window.At(pos, 4);
    if (size - pos == 128 && head && std::memcmp(head, "TAG", 3) == 0)
      break; // an ID3v1 tag closes the file
    const std::optional<MpegHeader> h = head ? ReadMpegHeader(head) : std::nullopt;
    if (!h || !SameFormat(*h, first) || pos + static_cast<std::int64_t>(h->frameBytes) > size)
      return std::nullopt;
    if (frames++ >= skipped) {
      if (played++ == 0)
        rate = h->bitRate;
      else if (h->bitRate != rate)
        variable = true;
      playedBytes += static_cast<std::int64_t>(h->frameBytes);
    }
    pos += static_cast<std::int64_t>(h->frameBytes);
  }
  // The decoder takes a first frame only once it has seen the header after it:
  // a lone frame is left to it.
  if (played == 0 || frames < 2)
    return std::nullopt;

  std::int64_t samples = frames * spf;
  if (info) {
    // The decoder trusts the stated count; only a count that is the file's
    // own gives its length here. It plays from the encoder delay (plus its
    // own) to the padding (less its own delay), never past the last frame.
    if (info->frames != frames)
      return std::nullopt;
    const std::int64_t begin = info->delay + kDecoderDelay;
    const std::int64_t end = std::min(samples, samples - info->padding + kDecoderDelay);
    if (end <= begin)
      return std::nullopt;
    samples = end - begin;
  }

  Mp3Facts facts;
  facts.verdict = Mp3Facts::Verdict::Ok;
  facts.version = first.version == 10 ? "MPEG-1" : first.version == 20 ? "MPEG-2" : "MPEG-2.5";
  facts.layer = first.layer;
  facts.sampleRate = first.sampleRate;
  facts.channels = first.channels;
  facts.variableBitRate = variable;
  const double frameSeconds = static_cast<double>(first.samples) / static_cast<double>(first.sampleRate);
  facts.bitRate = variable ? static_cast<int>(std::lround(static_cast<double>(playedBytes) * 8.0 /
                                                          (static_cast<double>(played) * frameSeconds) / 1000.0))
                           : rate;
  facts.seconds = static_cast<double>(samples) / static_cast<double>(first.sampleRate);
  return facts;
}

} // namespace kx::audio
