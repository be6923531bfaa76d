// Arbitrary bytes as an announcement file: judging it must never crash, and
// its verdict must agree with what it says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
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
  if (!consistent)
    __builtin_trap();
  kx::DescribeMp3(facts);
  return 0;
}
