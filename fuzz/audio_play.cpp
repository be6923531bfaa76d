// Arbitrary bytes as an announcement file played: a program of the file
// twice, overlapping, rendered to the end must never crash or run away.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "audio/ProgramMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kx::fuzz::WriteFuzzFile("kx_fuzz_play", data, size);
  if (path.empty())
    return 0;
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
