// Arbitrary bytes as an announcement file: judging it must never crash, and
// its verdict must agree with what it says.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/Mp3Info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/kx_fuzz_audio_" + std::to_string(::getpid()) + ".mp3";
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return 0;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return 0;
  }
  std::fclose(file);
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
