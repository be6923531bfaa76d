#pragma once

// A play program rendered to one PCM stream: silence where no cue sounds, the
// sum of every cue that sounds at a moment. Each cue's file is opened when its
// start comes and closed when its sound ends, so a long program holds only the
// files that play now.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mp3Pcm.h"
#include "audio/PlayProgram.h"

namespace kx {

class ProgramMixer {
public:
  // rate in Hz, channels 1 or 2: the output format.
  ProgramMixer(PlayProgram program, long rate, int channels);
  ~ProgramMixer();
  ProgramMixer(const ProgramMixer&) = delete;
  ProgramMixer& operator=(const ProgramMixer&) = delete;

  // Fills the next frames (interleaved signed 16-bit); gives how many. Fewer
  // than asked once the last cue has ended, 0 after that.
  std::size_t Render(std::int16_t* out, std::size_t frames);
  bool Finished() const { return finished_; }
  // Seconds of the program rendered so far.
  double Position() const;
  long Rate() const { return rate_; }
  int Channels() const { return channels_; }
  // Files that could not be played, "<path>: <why>", in the order met; the
  // rest of the program plays without them.
  const std::vector<std::string>& Errors() const { return errors_; }

private:
  struct Voice {
    std::string path;
    std::int64_t start = 0; // frame of the program where it begins
    std::unique_ptr<Mp3Pcm> pcm; // while it sounds
    bool done = false;
  };
  std::vector<Voice> voices_; // in order of start
  std::size_t nextToOpen_ = 0;
  long rate_;
  int channels_;
  std::int64_t position_ = 0; // frames rendered
  bool finished_ = false;
  std::vector<std::int32_t> sum_;
  std::vector<std::int16_t> scratch_;
  std::vector<std::string> errors_;
};

} // namespace kx
