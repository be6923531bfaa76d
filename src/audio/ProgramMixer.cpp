/*
 * Mixes a program's cues into one stream. The constructor turns each cue's start into a frame
 * number and sorts the voices by it. Each Render call opens the voices whose start falls before
 * the end of the asked stretch, sums what every open voice reads into 32-bit accumulators, clamps
 * the sums to 16 bits and moves the position on. A voice that fails to open or reads short is
 * closed and marked done, and the program is finished once all are done.
 */
#include "audio/ProgramMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

ProgramMixer::ProgramMixer(PlayProgram program, long rate, int channels)
    : rate_(rate), channels_(channels) {
  for (PlayCue& cue : program) {
    Voice voice;
    voice.path = std::move(cue.path);
    // NaN, infinite and negative starts play at 0; 1.5 s at 44100 Hz becomes frame 66150.
    const double start = std::isfinite(cue.start) ? std::max(0.0, cue.start) : 0.0;
    voice.start = std::llround(start * static_cast<double>(rate));
    voices_.push_back(std::move(voice));
  }
  // The sort is stable, so cues with the same start keep their program order, and Render opens
  // voices in this order.
  std::stable_sort(voices_.begin(), voices_.end(),
                   [](const Voice& a, const Voice& b) { return a.start < b.start; });
  // An empty program is finished at once, and Render then gives 0.
  finished_ = voices_.empty();
}

ProgramMixer::~ProgramMixer() = default;

double ProgramMixer::Position() const {
  return static_cast<double>(position_) / static_cast<double>(rate_);
}

std::size_t ProgramMixer::Render(std::int16_t* out, std::size_t frames) {
  if (finished_ || frames == 0)
    return 0;
  const std::size_t ch = static_cast<std::size_t>(channels_);
  const std::int64_t end = position_ + static_cast<std::int64_t>(frames);

  // Cues whose start falls in this stretch begin to sound.
  while (nextToOpen_ < voices_.size() && voices_[nextToOpen_].start < end) {
    // A voice that fails to open is done from the start and is never read; its error is kept and
    // the rest of the program plays.
    Voice& voice = voices_[nextToOpen_++];
    voice.pcm = std::make_unique<Mp3Pcm>();
    if (!voice.pcm->Open(voice.path, rate_, channels_)) {
      errors_.push_back(voice.path + ": " + voice.pcm->Error());
      voice.pcm.reset();
      voice.done = true;
    }
  }

  // The sums are 32-bit so that overlapping voices do not wrap before they are clamped.
  sum_.assign(frames * ch, 0);
  scratch_.resize(frames * ch);
  // How far into this stretch something sounded, for the last stretch.
  std::size_t reached = 0;
  for (std::size_t i = 0; i < nextToOpen_; ++i) {
    Voice& voice = voices_[i];
    if (voice.done)
      continue;
    // A voice opened during this stretch writes from its own start: start 1000, position 800 and
    // 512 frames give offset 200 and want 312. Voices opened earlier have offset 0.
    const std::size_t offset = static_cast<std::size_t>(std::max<std::int64_t>(0, voice.start - position_));
    const std::size_t want = frames - offset;
    const std::size_t got = voice.pcm->Read(scratch_.data(), want);
    std::int32_t* into = sum_.data() + offset * ch;
    for (std::size_t k = 0; k < got * ch; ++k)
      into[k] += scratch_[k];
    reached = std::max(reached, offset + got);
    // A short read means the voice's sound has ended, so it is closed at once and only sounding
    // files stay open.
    if (got < want) {
      voice.pcm.reset();
      voice.done = true;
    } else {
      // A voice that filled its whole share may have more to give, so the whole stretch counts as
      // reached.
      reached = frames;
    }
  }

  const bool allDone = nextToOpen_ == voices_.size() &&
                       std::all_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.done; });
  // A cue still to come keeps the silence before it.
  const std::size_t count = allDone ? reached : frames;
  // Clamping instead of wrapping keeps loud overlaps from flipping sign.
  constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
  for (std::size_t k = 0; k < count * ch; ++k)
    out[k] = static_cast<std::int16_t>(std::clamp(sum_[k], lo, hi));
  // The position counts only frames given out, so after the last stretch it marks where the sound
  // ended.
  position_ += static_cast<std::int64_t>(count);
  finished_ = allDone;
  return count;
}

} // namespace kx
