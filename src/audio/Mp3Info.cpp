// How a file is judged.
//
// The decoder alone does not tell a sound file from a damaged one: it skips
// junk between frames by searching for the next frame header, quietly drops a
// last frame that was cut short and ignores anything after the last frame.
// Nor does decoding tell more than reading: it conceals a damaged frame body
// (hundreds of frames with garbled bodies decode without a single error) and
// costs six times as much. So the file is read frame by frame through the
// decoder's parser (mpg123_framebyframe_next) with resynchronisation allowed,
// and the byte span of every frame it read (mpg123_framepos, frame size) is
// compared with where the previous one ended. Every span the parser skipped —
// before the first frame, between two frames, after the last one — is walked
// header by header here: whole valid frames there are fine (the decoder
// consumes an encoder's information frame and frames that hold only encoder
// delay without returning them), so is an ID3v1 tag at the very end; a frame
// running past the end of the file is a cut last frame; anything else is
// junk. Once every frame has been read the decoder knows the exact length
// (mpg123_length), honouring the encoder delay and padding the information
// frame states.
#include "audio/Mp3Info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cmath>
#include <cstdio>
#include <mpg123.h>
#include <memory>
#include <optional>
#include <vector>

#include "audio/FrameWalk.h"
#include "audio/MpegHeader.h"
#include "text/Translation.h"

namespace kx {

namespace {

using audio::MpegHeader;

// The operator's words for what is wrong, in the session's language. They are
// put together only for a file that fails, so they are looked up there.
constexpr const char* kNotMpeg = KX_TEXT("kx::Core", "не является файлом MP3");
constexpr const char* kEmpty = KX_TEXT("kx::Core", "не является файлом MP3: файл пуст");
constexpr const char* kNotFound = KX_TEXT("kx::Core", "файл не найден");
constexpr const char* kCannotOpen = KX_TEXT("kx::Core", "не удалось открыть файл");
constexpr const char* kLastFrameCut = KX_TEXT("kx::Core", "последний кадр обрезан на %1 с");
constexpr const char* kJunkBetween = KX_TEXT("kx::Core", "посторонние байты между кадрами на %1 с");
constexpr const char* kZerosAfter =
    KX_TEXT("kx::Core", "нулевые байты после последнего кадра на %1 с");
constexpr const char* kJunkAfter =
    KX_TEXT("kx::Core", "посторонние байты после последнего кадра на %1 с");
constexpr const char* kFrameUnreadable = KX_TEXT("kx::Core", "кадр не читается на %1 с");

class Fd {
public:
  explicit Fd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  // A descriptor someone else opened and closes.
  explicit Fd(int borrowed) : fd_(borrowed), owned_(false) {}
  ~Fd() {
    if (owned_ && fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Exactly n bytes at offset, or false.
  bool ReadAt(std::int64_t offset, unsigned char* out, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (got <= 0)
        return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

private:
  int fd_;
  bool owned_ = true;
};

class Decoder {
public:
  Decoder() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = 0;
    handle_ = mpg123_new(nullptr, &error);
    if (handle_) {
      mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
      mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0);
    }
  }
  ~Decoder() {
    if (handle_) {
      mpg123_close(handle_);
      mpg123_delete(handle_);
    }
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  mpg123_handle* get() const { return handle_; }

private:
  mpg123_handle* handle_ = nullptr;
};

// One decoder per thread, kept from file to file: making one computes its
// tables, which costs more than checking a small file does.
mpg123_handle* ThreadDecoder() {
  thread_local Decoder decoder;
  return decoder.get();
}

// Closes the stream the decoder has open, before its reader goes.
struct OpenStream {
  mpg123_handle* handle;
  ~OpenStream() { mpg123_close(handle); }
};

// The decoder's parser reads a frame in two calls, its header and its body;
// on a file descriptor that is two system calls per frame, and most of the
// time of a check. It reads from this window of 64 KiB instead.
class BlockReader {
public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  BlockReader(int fd, std::int64_t size) : fd_(fd), size_(size) {}

  static mpg123_ssize_t Read(void* handle, void* out, std::size_t bytes) {
    return static_cast<BlockReader*>(handle)->ReadInto(static_cast<unsigned char*>(out), bytes);
  }
  static off_t Seek(void* handle, off_t offset, int whence) {
    return static_cast<BlockReader*>(handle)->SeekTo(offset, whence);
  }

private:
  mpg123_ssize_t ReadInto(unsigned char* out, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes) {
      if (pos_ < start_ || pos_ >= start_ + static_cast<std::int64_t>(filled_)) {
        const ssize_t got = ::pread(fd_, block_.get(), kBlockBytes, static_cast<off_t>(pos_));
        if (got < 0)
          return done > 0 ? static_cast<mpg123_ssize_t>(done) : -1;
        start_ = pos_;
        filled_ = static_cast<std::size_t>(got);
        if (got == 0)
          break; // the end of the file
      }
      const std::size_t at = static_cast<std::size_t>(pos_ - start_);
      const std::size_t n = std::min(bytes - done, filled_ - at);
      std::copy_n(block_.get() + at, n, out + done);
      done += n;
      pos_ += static_cast<std::int64_t>(n);
    }
    return static_cast<mpg123_ssize_t>(done);
  }

  off_t SeekTo(off_t offset, int whence) {
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? pos_ : size_;
    if (base + offset < 0)
      return -1;
    pos_ = base + offset;
    return static_cast<off_t>(pos_);
  }

  int fd_;
  std::int64_t size_;
  std::int64_t pos_ = 0;
  std::int64_t start_ = 0;
  std::size_t filled_ = 0;
  // Left unset: only what pread filled is ever read.
  std::unique_ptr<unsigned char[]> block_{new unsigned char[kBlockBytes]};
};

// A span of the file the decoder passed over without decoding it.
struct Gap {
  std::int64_t from = 0;
  std::int64_t to = 0;
  double at = 0.0; // seconds into the sound where it lies
};

// `problem` (a text with %1 for the place) at `seconds` into the sound.
std::string At(const char* problem, double seconds) {
  return Fill(Tr(problem), {FormatSeconds(seconds)});
}

bool AllZero(const Fd& file, std::int64_t from, std::int64_t to) {
  std::array<unsigned char, 65536> buffer{};
  while (from < to) {
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(to - from, static_cast<std::int64_t>(buffer.size())));
    if (!file.ReadAt(from, buffer.data(), n))
      return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer[i] != 0)
        return false;
    }
    from += static_cast<std::int64_t>(n);
  }
  return true;
}

// What is wrong inside the gap, or nothing when it holds only whole frames
// (and, at the end, an ID3v1 tag).
std::string JudgeGap(const Fd& file, std::int64_t size, const Gap& gap, double end) {
  const bool atEnd = gap.to == size;
  std::int64_t pos = gap.from;
  double at = gap.at;
  while (pos < gap.to) {
    std::array<unsigned char, 4> head{};
    const std::int64_t left = gap.to - pos;
    if (atEnd && left == 128 && file.ReadAt(pos, head.data(), 3) && head[0] == 'T' &&
        head[1] == 'A' && head[2] == 'G')
      return {};
    std::optional<MpegHeader> header;
    if (left >= 4 && file.ReadAt(pos, head.data(), 4))
      header = audio::ReadMpegHeader(head.data());
    else if (atEnd && file.ReadAt(pos, head.data(), 1) && head[0] == 0xFF)
      return At(kLastFrameCut, at);
    if (header && static_cast<std::int64_t>(header->frameBytes) > left && atEnd)
      return At(kLastFrameCut, at);
    if (!header || static_cast<std::int64_t>(header->frameBytes) > left) {
      if (!atEnd)
        return At(kJunkBetween, at);
      if (AllZero(file, pos, gap.to))
        return At(kZerosAfter, at);
      return At(kJunkAfter, at);
    }
    pos += static_cast<std::int64_t>(header->frameBytes);
    at = std::min(end, at + static_cast<double>(header->samples) / static_cast<double>(header->sampleRate));
  }
  return {};
}

Mp3Facts NotMpeg(const char* error) {
  Mp3Facts facts;
  facts.verdict = Mp3Facts::Verdict::NotMpeg;
  facts.error = Tr(error);
  return facts;
}

Mp3Facts ProbeOpen(const Fd& file, std::int64_t size, bool walk);

Mp3Facts Probe(const std::string& path, bool walk) {
  const Fd file(path);
  struct stat info {};
  if (file.get() < 0 && (errno == ENOENT || errno == ENOTDIR))
    return NotMpeg(kNotFound);
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
    return NotMpeg(kCannotOpen);
  if (!S_ISREG(info.st_mode))
    return NotMpeg(kNotMpeg);
  return ProbeOpen(file, info.st_size, walk);
}

Mp3Facts ProbeOpen(const Fd& file, std::int64_t size, bool walk) {
  if (size == 0)
    return NotMpeg(kEmpty);

  // The first frame header, right after any ID3v2 tag.
  audio::FileWindow window(file.get(), size);
  std::int64_t start = 0;
  if (const unsigned char* head = window.At(0, 10))
    start = static_cast<std::int64_t>(audio::Id3v2Length(head));
  std::optional<MpegHeader> first;
  if (const unsigned char* head = window.At(start, 4))
    first = audio::ReadMpegHeader(head);
  if (!first)
    return NotMpeg(kNotMpeg);
  if (walk) {
    if (std::optional<Mp3Facts> plain = audio::WalkPlainFrames(window, size, start, *first))
      return *std::move(plain);
  }

  Mp3Facts facts;
  facts.verdict = Mp3Facts::Verdict::Ok;
  facts.version = first->version == 10 ? "MPEG-1" : first->version == 20 ? "MPEG-2" : "MPEG-2.5";
  facts.layer = first->layer;
  facts.sampleRate = first->sampleRate;
  facts.channels = first->channels;
  facts.bitRate = first->bitRate;
  const double frameSeconds =
      static_cast<double>(first->samples) / static_cast<double>(first->sampleRate);

  // The reader outlives the decoder that reads through it.
  const auto reader = std::make_unique<BlockReader>(file.get(), size);
  mpg123_handle* mh = ThreadDecoder();
  if (!mh)
    return NotMpeg(kCannotOpen);
  if (mpg123_replace_reader_handle(mh, BlockReader::Read, BlockReader::Seek, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, reader.get()) != MPG123_OK)
    return NotMpeg(kCannotOpen);
  const OpenStream stream{mh};
  // Frame times count the encoder's delay too; a place is never past the end.
  const auto clamp = [&facts](double at) { return std::min(at, facts.seconds); };

  std::vector<Gap> gaps;
  std::int64_t expected = start;
  std::int64_t frames = 0;
  std::int64_t audioBytes = 0;
  double lastEnd = 0.0;
  int rate = -1;
  for (;;) {
    const int rc = mpg123_framebyframe_next(mh);
    if (rc == MPG123_NEW_FORMAT || rc == MPG123_OK) {
      // the frame just read is counted below
    } else if (rc == MPG123_DONE) {
      break;
    } else {
      facts.problem = At(kFrameUnreadable, lastEnd);
      expected = size; // what follows is not judged
      break;
    }
    const double at = static_cast<double>(mpg123_tellframe(mh)) * frameSeconds;
    mpg123_frameinfo frame{};
    mpg123_info(mh, &frame);
    const std::int64_t pos = mpg123_framepos(mh);
    if (pos > expected)
      gaps.push_back({expected, pos, at});
    expected = std::max(expected, pos + frame.framesize);
    ++frames;
    audioBytes += frame.framesize;
    lastEnd = at + frameSeconds;
    if (rate < 0)
      rate = frame.bitrate;
    else if (rate != frame.bitrate)
      facts.variableBitRate = true;
  }
  // A sound file's length is known once its last frame has been read; a
  // damaged one's only after a separate scan, which counts what decodes.
  if (!gaps.empty() || expected < size || !facts.problem.empty())
    mpg123_scan(mh);
  const off_t samples = mpg123_length(mh);
  if (samples > 0)
    facts.seconds = static_cast<double>(samples) / static_cast<double>(facts.sampleRate);
  if (expected < size)
    gaps.push_back({expected, size, lastEnd});
  for (Gap& gap : gaps)
    gap.at = clamp(gap.at);
  for (const Gap& gap : gaps) {
    if (!facts.problem.empty())
      break;
    facts.problem = JudgeGap(file, size, gap, facts.seconds);
  }

  if (frames > 0 && rate > 0)
    facts.bitRate = rate;
  if (facts.variableBitRate && frames > 0) {
    const double seconds = static_cast<double>(frames) * frameSeconds;
    facts.bitRate = static_cast<int>(std::lround(static_cast<double>(audioBytes) * 8.0 / seconds / 1000.0));
  }
  if (!facts.problem.empty())
    facts.verdict = Mp3Facts::Verdict::Damaged;
  return facts;
}

} // namespace

Mp3Facts ProbeMp3(const std::string& path) {
  return Probe(path, true);
}

Mp3Facts ProbeMp3Open(int fd, std::int64_t size) {
  return ProbeOpen(Fd(fd), size, true);
}

Mp3Facts audio::ProbeMp3ThroughDecoder(const std::string& path) {
  return Probe(path, false);
}

std::string FormatSeconds(double seconds) {
  const long long hundredths = std::llround(std::max(0.0, seconds) * 100.0);
  char whole[24];
  char fraction[8];
  std::snprintf(whole, sizeof whole, "%lld", hundredths / 100);
  std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
  // The language's decimal separator: a comma in Russian, a point in English.
  return Fill(Tr(KX_TEXT("kx::Core", "%1,%2")), {whole, fraction});
}

std::string DescribeMp3(const Mp3Facts& facts) {
  if (facts.verdict == Mp3Facts::Verdict::NotMpeg)
    return facts.error;
  if (facts.verdict == Mp3Facts::Verdict::Damaged)
    return Tr(KX_TEXT("kx::Core", "повреждён: ")) + facts.problem;
  static constexpr const char* kLayers[] = {"", "I", "II", "III"};
  const char* channels =
      facts.channels == 1 ? KX_TEXT("kx::Core", "моно") : KX_TEXT("kx::Core", "стерео");
  const char* rate =
      facts.variableBitRate ? KX_TEXT("kx::Core", "переменный") : KX_TEXT("kx::Core", "постоянный");
  return Fill(Tr(KX_TEXT("kx::Core", "%1 Layer %2, %3 Гц, %4, %5 кбит/с (%6), %7 с")),
              {facts.version, kLayers[facts.layer], std::to_string(facts.sampleRate), Tr(channels),
               std::to_string(facts.bitRate), Tr(rate), FormatSeconds(facts.seconds)});
}

} // namespace kx
