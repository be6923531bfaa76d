#pragma once

#include <string>
#include <vector>

namespace kx::cli {

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Each command gets its own arguments (after the command name).
int RunPoints(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunScan(const std::vector<std::string>& args);
int RunDump(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunGtfs(const std::vector<std::string>& args);

} // namespace kx::cli
