#include <cstdio>

#include "cli/Commands.h"

namespace kx::cli {

namespace {
int NotAvailable(const char* name) {
  std::fprintf(stderr, "kxroute %s: not available in this build\n", name);
  return kExitUsage;
}
} // namespace

int RunExport(const std::vector<std::string>&) { return NotAvailable("export"); }
int RunScan(const std::vector<std::string>&) { return NotAvailable("scan"); }
int RunDump(const std::vector<std::string>&) { return NotAvailable("dump"); }

} // namespace kx::cli
