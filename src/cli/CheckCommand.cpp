// kxroute check: what would fail on a bus, as plain lines or as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "check/ProjectCheck.h"
#include "cli/Commands.h"

namespace kx::cli {

int RunCheck(const std::vector<std::string>& args) {
  std::vector<std::string> projects;
  bool json = false;
  bool usage = false;
  for (const std::string& arg : args) {
    if (arg == "--json")
      json = true;
    else if (arg.size() > 1 && arg[0] == '-')
      usage = true;
    else
      projects.push_back(arg);
  }
  if (usage || projects.size() != 1) {
    std::fputs("usage: kxroute check PROJECT.kxrtp [--json]\n", stderr);
    return kExitUsage;
  }
  pugi::xml_document document;
  // A project that cannot be read has no findings to give: a status of its own.
  if (!LoadProject(projects.front(), document))
    return kExitUnreadable;
  const CheckReport report = CheckProject(document);
  const std::string text = json ? FormatFindingsJson(report) : FormatFindingsText(report);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return kExitFailed;
  return report.Errors > 0 ? kExitFailed : kExitOk;
}

} // namespace kx::cli
