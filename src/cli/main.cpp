#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

void PrintUsage() {
  std::fputs("usage:\n"
             "  kxroute export PROJECT.kxrtp DEST_DIR\n"
             "  kxroute scan PROJECT.kxrtp\n"
             "  kxroute points FILE\n"
             "  kxroute dump DEST_DIR\n"
             "  kxroute info FILE.mp3...\n"
             "  kxroute gtfs FEED --list\n"
             "  kxroute gtfs FEED --route ID [--route ID...] [--radius N] [--capture N]\n"
             "               (--out NEW.kxrtp | --into PROJECT.kxrtp)\n",
             stderr);
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    PrintUsage();
    return kx::cli::kExitUsage;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  const char* command = argv[1];
  if (std::strcmp(command, "export") == 0)
    return kx::cli::RunExport(args);
  if (std::strcmp(command, "scan") == 0)
    return kx::cli::RunScan(args);
  if (std::strcmp(command, "points") == 0)
    return kx::cli::RunPoints(args);
  if (std::strcmp(command, "info") == 0)
    return kx::cli::RunInfo(args);
  if (std::strcmp(command, "gtfs") == 0)
    return kx::cli::RunGtfs(args);
  if (std::strcmp(command, "dump") == 0)
    return kx::cli::RunDump(args);
  PrintUsage();
  return kx::cli::kExitUsage;
}
