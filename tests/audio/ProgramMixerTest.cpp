// Decoding to the output's format, and a program of cues mixed into one stream.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/Mp3Pcm.h"
#include "audio/ProgramMixer.h"

namespace kx {
namespace {

using test::AudioFile;

// Reads 1000 frames per call until a short read. Read counts frames, so got * channels interleaved
// values are kept. A failed Open is recorded as a test failure, but reading still runs.
std::vector<std::int16_t> DecodeAll(const std::string& file, long rate, int channels) {
  Mp3Pcm pcm;
  EXPECT_TRUE(pcm.Open(AudioFile(file), rate, channels)) << file << ": " << pcm.Error();
  std::vector<std::int16_t> all;
  std::vector<std::int16_t> chunk(1000 * static_cast<std::size_t>(channels));
  for (;;) {
    const std::size_t got = pcm.Read(chunk.data(), 1000);
    all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * channels);
    // A read shorter than the chunk is taken as the end. If the file ends exactly on a chunk
    // boundary, one more call returns 0 and stops the loop.
    if (got < 1000)
      break;
  }
  EXPECT_TRUE(pcm.Ended());
  return all;
}

// Rises of the first channel from below -500 to above +500, per second: the
// tone's pitch, deaf to noise near silence.
double Pitch(const std::vector<std::int16_t>& pcm, long rate, int channels) {
  // A rise counts only after the signal has been below -500 since the last count, so wobbling
  // around +500 is not counted twice.
  std::size_t rising = 0;
  bool low = false;
  for (std::size_t i = 0; i < pcm.size(); i += static_cast<std::size_t>(channels)) {
    if (pcm[i] < -500)
      low = true;
    else if (pcm[i] > 500 && low) {
      low = false;
      ++rising;
    }
  }
  // Rises divided by the length in seconds, which is values / (rate * channels). For example,
  // 132300 values at 44100 Hz stereo make 1.5 s, so 660 rises give 660 * 88200 / 132300 = 440 Hz.
  return static_cast<double>(rising) * static_cast<double>(rate * channels) / static_cast<double>(pcm.size());
}

// Each case decodes to another rate and channel count, then checks the length within 30 ms and the
// pitch within 2% of the file decoded in its own format.
TEST(Mp3Pcm, ConvertsAnyFileToTheNamedFormatKeepingLengthAndPitch) {
  struct Case {
    const char* file;
    long rate;
    int channels;
    double seconds;  // the file's length
    long nativeRate; // and its own format
    int nativeChannels;
  };
  const Case cases[] = {
      {"cbr-mono.mp3", 44100, 2, 1.5, 22050, 1},   {"cbr-mono.mp3", 48000, 2, 1.5, 22050, 1},
      {"cbr-mono.mp3", 22050, 1, 1.5, 22050, 1},   {"cbr-mono.mp3", 16000, 1, 1.5, 22050, 1},
      {"vbr-stereo.mp3", 48000, 1, 1.0, 16000, 2}, {"vbr-stereo.mp3", 44100, 2, 1.0, 16000, 2},
      {"id3v2-tagged.mp3", 48000, 2, 60 * 576 / 22050.0, 22050, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.rate) + "/" + std::to_string(c.channels));
    const std::vector<std::int16_t> pcm = DecodeAll(c.file, c.rate, c.channels);
    // Interleaved values are divided by channels, then by rate, to give seconds.
    const double seconds = static_cast<double>(pcm.size()) / static_cast<double>(c.channels) / static_cast<double>(c.rate);
    EXPECT_NEAR(seconds, c.seconds, 0.03);
    // A rate put out under the wrong name would shift the tone.
    const double pitch = Pitch(DecodeAll(c.file, c.nativeRate, c.nativeChannels), c.nativeRate, c.nativeChannels);
    // A native pitch above 300 Hz shows a tone was found at all, so the comparison below means
    // something.
    EXPECT_GT(pitch, 300.0);
    EXPECT_NEAR(Pitch(pcm, c.rate, c.channels), pitch, pitch * 0.02);
    // Only files that are mono at the source are checked, because a mono file copied to both sides
    // must give identical left and right samples.
    if (c.channels == 2 && std::string(c.file) != "vbr-stereo.mp3") {
      bool same = true;
      for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
        same = same && pcm[i] == pcm[i + 1];
      EXPECT_TRUE(same) << "a mono file sounds the same on both sides";
    }
  }
}

TEST(Mp3Pcm, DamagedFilePlaysWhatDecodesAndAnUnreadableOneSaysWhy) {
  // The cut file holds the first half of the 1.5 s file; junk between frames is skipped.
  EXPECT_NEAR(static_cast<double>(DecodeAll("cut-mid-frame.mp3", 44100, 2).size()) / 2 / 44100, 0.72, 0.05);
  // Junk between frames is skipped, so the whole 1.5 s still plays.
  EXPECT_NEAR(static_cast<double>(DecodeAll("junk-between-frames.mp3", 44100, 2).size()) / 2 / 44100, 1.5, 0.03);
  // An information frame stating four billion frames once froze the
  // resampler (16000 Hz to 22050 Hz) as the stream opened. It plays without
  // the encoder delay and padding trimmed, so a little longer.
  EXPECT_NEAR(static_cast<double>(DecodeAll("info-count-huge.mp3", 22050, 2).size()) / 2 / 22050, 1.05, 0.1);
  // The same behind junk, where the decoder still takes it for the
  // information frame (a file the check calls not MPEG audio).
  DecodeAll("info-count-after-junk.mp3", 22050, 2);
  // Each unreadable source must fail Open with a reason. Afterwards Read gives 0 frames and the
  // decoder reports itself ended.
  for (const char* file : {"kml-renamed.mp3", "empty.mp3", "no-such-file.mp3"}) {
    SCOPED_TRACE(file);
    Mp3Pcm pcm;
    EXPECT_FALSE(pcm.Open(AudioFile(file), 44100, 2));
    EXPECT_FALSE(pcm.Error().empty());
    std::int16_t out[64] = {};
    EXPECT_EQ(pcm.Read(out, 32), 0u);
    EXPECT_TRUE(pcm.Ended());
  }
}

// The output format shared by every mixer test below.
constexpr long kRate = 44100;
constexpr int kChannels = 2;

// Renders in chunks of `chunk` frames. A short chunk must coincide with Finished, a render after
// the end must give nothing, and Position must equal the frames rendered / kRate.
std::vector<std::int16_t> RenderAll(const PlayProgram& program, std::size_t chunk = 4096,
                                    std::vector<std::string>* errors = nullptr) {
  ProgramMixer mixer(program, kRate, kChannels);
  std::vector<std::int16_t> all;
  std::vector<std::int16_t> buffer(chunk * kChannels);
  while (!mixer.Finished()) {
    const std::size_t got = mixer.Render(buffer.data(), chunk);
    all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got) * kChannels);
    if (got < chunk) {
      EXPECT_TRUE(mixer.Finished());
      break;
    }
  }
  EXPECT_EQ(mixer.Render(buffer.data(), chunk), 0u) << "nothing after the end";
  EXPECT_NEAR(mixer.Position(), static_cast<double>(all.size()) / kChannels / kRate, 1e-9);
  if (errors)
    *errors = mixer.Errors();
  return all;
}

double Seconds(const std::vector<std::int16_t>& pcm) {
  return static_cast<double>(pcm.size()) / kChannels / kRate;
}

// Rounds to the nearest whole frame, then multiplies by the channels, so the count is always even.
// For example, 0.8 s gives 35280 frames, which is 70560 values.
std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * kRate)) * kChannels;
}

TEST(ProgramMixer, OneCueIsTheFileItselfWhateverTheChunkSize) {
  const std::vector<std::int16_t> alone = RenderAll({{AudioFile("cbr-mono.mp3"), 0.0}});
  EXPECT_NEAR(Seconds(alone), 1.5, 0.03);
  // A single cue at time 0 must equal a direct decode to the same format, sample for sample.
  EXPECT_EQ(alone, DecodeAll("cbr-mono.mp3", kRate, kChannels));
  // Sound throughout: every 50 ms holds a loud sample.
  const std::size_t window = Samples(0.05);
  // Checks every full 50 ms window (2205 frames); a trailing partial window is not checked.
  for (std::size_t from = 0; from + window <= alone.size(); from += window) {
    const auto loudest = std::max_element(alone.begin() + static_cast<std::ptrdiff_t>(from),
                                          alone.begin() + static_cast<std::ptrdiff_t>(from + window),
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 1000) << "silent near " << static_cast<double>(from) / kChannels / kRate << " s";
  }
  // Chunks of 7 frames and of 1 frame must give identical output, so each cue's position carries
  // across Render calls.
  EXPECT_EQ(RenderAll({{AudioFile("cbr-mono.mp3"), 0.0}}, 7), alone);
  EXPECT_EQ(RenderAll({{AudioFile("cbr-mono.mp3"), 0.0}}, 1), alone);
}

TEST(ProgramMixer, LateCueHasExactSilenceBeforeIt) {
  const std::vector<std::int16_t> alone = RenderAll({{AudioFile("vbr-stereo.mp3"), 0.0}});
  // A 44100-frame chunk ends exactly where the cue starts at 1 s.
  for (std::size_t chunk : {4096u, 1000u, 44100u}) {
    SCOPED_TRACE(chunk);
    const std::vector<std::int16_t> late = RenderAll({{AudioFile("vbr-stereo.mp3"), 1.0}}, chunk);
    // The length is exactly the lead-in plus the file, with no rounding at the join.
    ASSERT_EQ(late.size(), Samples(1.0) + alone.size());
    EXPECT_TRUE(std::all_of(late.begin(), late.begin() + static_cast<std::ptrdiff_t>(Samples(1.0)),
                            [](std::int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), late.begin() + static_cast<std::ptrdiff_t>(Samples(1.0))));
  }
}

// Clamps to the 16-bit range. For example, 3 * 20000 = 60000 becomes 32767.
std::int16_t Saturate(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

TEST(ProgramMixer, OverlappingCuesSoundTogether) {
  const std::vector<std::int16_t> a = RenderAll({{AudioFile("cbr-mono.mp3"), 0.0}});
  const std::vector<std::int16_t> b = RenderAll({{AudioFile("vbr-stereo.mp3"), 0.0}});
  // The later cue listed first: the program is played in time order.
  const std::vector<std::int16_t> both =
      RenderAll({{AudioFile("vbr-stereo.mp3"), 0.8}, {AudioFile("cbr-mono.mp3"), 0.0}}, 1000);
  const std::size_t shift = Samples(0.8);
  // The mix lasts until whichever cue ends later.
  ASSERT_EQ(both.size(), std::max(a.size(), shift + b.size()));
  std::vector<std::int16_t> expected(both.size(), 0);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The sum is taken in 32 bits and clamped only once both cues are added, as the mixer is
    // expected to do.
    std::int32_t sum = i < a.size() ? a[i] : 0;
    if (i >= shift && i - shift < b.size())
      sum += b[i - shift];
    expected[i] = Saturate(sum);
  }
  EXPECT_EQ(both, expected);

  // Three at once go past the 16-bit range, and are held at its limits.
  const std::string file = AudioFile("cbr-mono.mp3");
  const std::vector<std::int16_t> loud = RenderAll({{file, 0.0}, {file, 0.0}, {file, 0.0}});
  ASSERT_EQ(loud.size(), a.size());
  std::vector<std::int16_t> tripled(a.size());
  std::transform(a.begin(), a.end(), tripled.begin(), [](std::int16_t s) { return Saturate(3 * s); });
  EXPECT_EQ(loud, tripled);
  // Both limits must actually be reached, so the tripled file really clips.
  EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), std::numeric_limits<std::int16_t>::max());
  EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), std::numeric_limits<std::int16_t>::min());
}

// The cues that fail are dropped without a trace in the audio. The result equals the good cue
// alone, including its 0.5 s of leading silence.
TEST(ProgramMixer, FileThatCannotPlayIsSkippedAndTheRestPlays) {
  const std::vector<std::int16_t> alone = RenderAll({{AudioFile("cbr-mono.mp3"), 0.5}});
  std::vector<std::string> errors;
  const std::vector<std::int16_t> mixed = RenderAll({{AudioFile("no-such-file.mp3"), 0.0},
                                                     {AudioFile("cbr-mono.mp3"), 0.5},
                                                     {AudioFile("kml-renamed.mp3"), 0.7}},
                                                    4096, &errors);
  EXPECT_EQ(mixed, alone);
  // One error per failed cue, in program order, each naming its file.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no-such-file.mp3"), std::string::npos);
  EXPECT_NE(errors[1].find("kml-renamed.mp3"), std::string::npos);
}

// With no cues the mixer is finished before any Render call, and its position stays at 0.
TEST(ProgramMixer, EmptyProgramIsFinishedAtOnce) {
  ProgramMixer mixer({}, kRate, kChannels);
  std::int16_t out[8] = {};
  EXPECT_TRUE(mixer.Finished());
  EXPECT_EQ(mixer.Render(out, 4), 0u);
  EXPECT_EQ(mixer.Position(), 0.0);
}

} // namespace
} // namespace kx
