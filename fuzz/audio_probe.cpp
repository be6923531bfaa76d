// Arbitrary bytes as an announcement file: judging it must never crash, its
// verdict must agree with what it says, and the quick walk must say exactly
// what the decoder's reading says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "audio/FrameWalk.h"
#include "audio/Mp3Info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kx::fuzz::WriteFuzzFile("kx_fuzz_audio", data, size);
  if (path.empty())
    return 0;
  const kx::Mp3Facts facts = kx::ProbeMp3(path);
  using Verdict = kx::Mp3Facts::Verdict;
  const bool consistent = (facts.verdict == Verdict::NotMpeg) == !facts.error.empty() &&
                          (facts.verdict == Verdict::Damaged) == !facts.problem.empty() &&
                          facts.seconds >= 0.0;
  const kx::Mp3Facts decoded = kx::audio::ProbeMp3ThroughDecoder(path);
  const bool agreed = facts.verdict == decoded.verdict && facts.version == decoded.version &&
                      facts.layer == decoded.layer && facts.sampleRate == decoded.sampleRate &&
                      facts.channels == decoded.channels &&
                      facts.variableBitRate == decoded.variableBitRate &&
                      facts.bitRate == decoded.bitRate && facts.seconds == decoded.seconds &&
                      facts.problem == decoded.problem && facts.error == decoded.error;
  if (!consistent || !agreed)
    __builtin_trap();
  kx::DescribeMp3(facts);
  return 0;
}
