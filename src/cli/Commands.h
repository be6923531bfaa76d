#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace kx::cli {

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
// kxroute check: the project could not be read.
inline constexpr int kExitUnreadable = 2;

// One line of text and a line break.
void PrintLine(std::FILE* out, const std::string& text);
// Loads a project file; on failure says why on stderr, as the editor would.
bool LoadProject(const std::string& path, pugi::xml_document& document);

// Each command gets its own arguments (after the command name).
int RunPoints(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunVerify(const std::vector<std::string>& args);
int RunScan(const std::vector<std::string>& args);
int RunDump(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunGtfs(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);

} // namespace kx::cli
