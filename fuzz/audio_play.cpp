// Arbitrary bytes as an announcement file played: a program of the file
// twice, overlapping, rendered to the end must never crash or run away.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/ProgramMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/kx_fuzz_play_" + std::to_string(::getpid()) + ".mp3";
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return 0;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return 0;
  }
  std::fclose(file);
  kx::ProgramMixer mixer({{path, 0.0}, {path, 0.01}}, 22050, 2);
  std::vector<std::int16_t> block(2 * 4096);
  // Whatever the bytes say, a file this small cannot sound for long: a
  // mixer that never finishes is a fault.
  for (int round = 0; !mixer.Finished(); ++round) {
    if (round > 100000)
      __builtin_trap();
    mixer.Render(block.data(), 4096);
  }
  return 0;
}
