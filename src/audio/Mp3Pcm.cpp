// The decoder is told to put out exactly one format, so it converts on its
// own: channels by copying or averaging, the rate by its 2:1 / 4:1 synthesis
// or, for any other ratio, its N-to-M resampler.
#include "audio/Mp3Pcm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include <mpg123.h>
#include <mutex>

#include "audio/MpegHeader.h"
#include "text/Translation.h"

namespace kx {

namespace {

constexpr const char* kUnsupportedFormat = KX_TEXT("kx::Core", "неподдерживаемый формат вывода");

void InitDecoderLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// Whether an information frame ("Xing" or "Info") anywhere in the file
// states more frames than the file can hold. The resampler walks every
// stated frame when the stream opens, so a damaged count of four billion
// froze the player; such a frame is read as plain (silent) audio instead.
// The decoder takes the first frame it finds after any junk for the
// information frame, so the whole file is looked through, not its start.
bool ImpossibleInfoFrame(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return false;
  const std::uint64_t most = static_cast<std::uint64_t>(info.st_size) / audio::kSmallestFrameBytes + 1;
  constexpr std::size_t kBlock = 64 * 1024, kTag = 12;
  std::vector<unsigned char> block(kBlock + kTag);
  for (off_t at = 0;; at += static_cast<off_t>(kBlock)) {
    const ssize_t got = ::pread(fd, block.data(), block.size(), at);
    if (got < static_cast<ssize_t>(kTag))
      return false;
    const std::size_t n = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i + kTag <= n; ++i) {
      const unsigned char* tag = block.data() + i;
      const bool xing = tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g';
      const bool infoTag = tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o';
      if ((xing || infoTag) && (tag[7] & 1) != 0) {
        const std::uint64_t count = (static_cast<std::uint64_t>(tag[8]) << 24) |
                                    (static_cast<std::uint64_t>(tag[9]) << 16) |
                                    (static_cast<std::uint64_t>(tag[10]) << 8) | tag[11];
        if (count > most)
          return true;
      }
    }
    if (n < block.size())
      return false;
  }
}

} // namespace

Mp3Pcm::~Mp3Pcm() {
  Close();
}

void Mp3Pcm::Close() {
  if (handle_) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
    handle_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  ended_ = true;
}

bool Mp3Pcm::Open(const std::string& path, long rate, int channels) {
  Close();
  error_.clear();
  if (rate <= 0 || (channels != 1 && channels != 2)) {
    error_ = Tr(kUnsupportedFormat);
    return false;
  }
  InitDecoderLibrary();
  int rc = MPG123_OK;
  handle_ = mpg123_new(nullptr, &rc);
  if (!handle_) {
    error_ = Tr(KX_TEXT("kx::Core", "декодер MP3 недоступен"));
    return false;
  }
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Junk between frames is skipped however long it is, as when the file is judged.
  mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0);
  mpg123_format_none(handle_);
  if (mpg123_format(handle_, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK) {
    error_ = Tr(kUnsupportedFormat);
    Close();
    return false;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = Tr(KX_TEXT("kx::Core", "не удалось открыть файл"));
    Close();
    return false;
  }
  // The first frame is found here, so a file with none fails now, not later.
  long gotRate = 0;
  int gotChannels = 0;
  int encoding = 0;
  if (ImpossibleInfoFrame(fd_))
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0);
  if (mpg123_open_fd(handle_, fd_) != MPG123_OK ||
      mpg123_getformat(handle_, &gotRate, &gotChannels, &encoding) != MPG123_OK ||
      gotRate != rate || gotChannels != channels || encoding != MPG123_ENC_SIGNED_16) {
    error_ = Tr(KX_TEXT("kx::Core", "не является файлом MP3"));
    Close();
    return false;
  }
  channels_ = channels;
  ended_ = false;
  return true;
}

std::size_t Mp3Pcm::Read(std::int16_t* out, std::size_t frames) {
  if (ended_)
    return 0;
  const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  std::size_t filled = 0; // bytes
  const std::size_t wanted = frames * frameBytes;
  int idle = 0; // reads that gave nothing and no end either
  while (!ended_ && filled < wanted) {
    std::size_t done = 0;
    const int rc = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
    filled += done;
    idle = done > 0 ? 0 : idle + 1;
    if ((rc == MPG123_OK || rc == MPG123_NEW_FORMAT) && idle < 16)
      continue;
    // The end, or a frame that does not decode: the sound ends there.
    ended_ = true;
  }
  // A whole number of frames; a stray byte at an error is dropped.
  return filled / frameBytes;
}

} // namespace kx
