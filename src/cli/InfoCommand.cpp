// kxroute info FILE.mp3...: what each announcement file holds, one line each.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/Mp3Info.h"
#include "cli/Commands.h"

namespace kx::cli {

// Every file is probed and printed, even after one fails. Only a file judged not to be MPEG at all
// makes the exit code failed; other verdicts are just described.
int RunInfo(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs("usage: kxroute info FILE.mp3...\n", stderr);
    return kExitUsage;
  }
  bool allMpeg = true;
  for (const std::string& path : args) {
    const Mp3Facts facts = ProbeMp3(path);
    if (facts.verdict == Mp3Facts::Verdict::NotMpeg)
      allMpeg = false;
    std::printf("%s: %s\n", path.c_str(), DescribeMp3(facts).c_str());
  }
  // Output that cannot be flushed fails.
  if (std::fflush(stdout) != 0)
    return kExitFailed;
  return allMpeg ? kExitOk : kExitFailed;
}

} // namespace kx::cli
