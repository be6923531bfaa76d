#pragma once

// An MP3 file decoded to signed 16-bit interleaved PCM in the format the
// caller names, whatever the file's own rate and channels: the decoder
// converts (mono to stereo and back, and any rate). The file is read as the
// sound is asked for, never whole.

#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace kx {

class Mp3Pcm {
public:
  Mp3Pcm() = default;
  ~Mp3Pcm();
  Mp3Pcm(const Mp3Pcm&) = delete;
  Mp3Pcm& operator=(const Mp3Pcm&) = delete;

  // Opens the file for output at rate (Hz) and channels (1 or 2). On failure
  // Error() says why, in the operator's words and the session's language,
  // and Read gives nothing.
  bool Open(const std::string& path, long rate, int channels);
  void Close();
  const std::string& Error() const { return error_; }

  // Fills up to frames frames (a frame is one sample of every channel);
  // gives how many it filled. Fewer than asked only at the end of the sound:
  // the end of the file, or the first frame that does not decode (a damaged
  // file plays up to there).
  std::size_t Read(std::int16_t* out, std::size_t frames);
  bool Ended() const { return ended_; }

private:
  mpg123_handle_struct* handle_ = nullptr;
  int fd_ = -1;
  int channels_ = 0;
  bool ended_ = true;
  std::string error_;
};

} // namespace kx
