#pragma once

// The quick reading of a plain MP3 file: one header after another, without
// the decoder.
//
// Most announcement files are nothing but frames of one format back to back,
// perhaps with an ID3v2 tag before them, an encoder's information frame first
// and an ID3v1 tag after them. For such a file the headers alone give every
// fact the decoder would: the frames tile the file exactly, and the length is
// the frame count times the samples of a frame, less the encoder delay and
// padding the information frame states (the decoder's gapless reading). The
// walk reads the file in large blocks and costs a fraction of a pass through
// the decoder's parser, which has to set up a stream for every file.
//
// Anything the walk does not fully understand (a gap, a cut frame, a change
// of format, a lone frame, an information frame with a frame count that does
// not match or with fields missing) is left to the decoder: the walk answers nothing and
// the caller reads the file through libmpg123. The tests and the fuzz target
// hold the two readings to the same answers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/Mp3Info.h"
#include "audio/MpegHeader.h"

namespace kx::audio {

// A window on an open file of `size` bytes, moved as reading needs: a small
// file is read in one call. Its block is the thread's own, so one window per
// thread at a time.
class FileWindow {
public:
  static constexpr std::size_t kBytes = 128 * 1024;

  FileWindow(int fd, std::int64_t size);

  // `n` bytes at `pos` (n ≤ kBytes), valid until the next call; null when the
  // file does not hold them or cannot be read.
  const unsigned char* At(std::int64_t pos, std::size_t n);

private:
  int fd_;
  std::int64_t size_;
  std::int64_t start_ = 0;
  std::size_t filled_ = 0;
  unsigned char* block_;
};

// The facts of the file seen through `window` (`size` bytes, its first frame
// with header `first` at `start`), when it is a plain run of frames;
// otherwise nothing.
std::optional<Mp3Facts> WalkPlainFrames(FileWindow& window, std::int64_t size, std::int64_t start,
                                        const MpegHeader& first);

// The file read through the decoder alone, never walked: the reference the
// walk is held to.
Mp3Facts ProbeMp3ThroughDecoder(const std::string& path);

} // namespace kx::audio
