#include <cstdio>

#include "cli/Commands.h"

namespace kx::cli {

int RunPoints(const std::vector<std::string>&) {
  std::fputs("kxroute points: not available in this build\n", stderr);
  return kExitUsage;
}

} // namespace kx::cli
