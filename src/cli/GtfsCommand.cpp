// kxroute gtfs FEED: the routes of a GTFS feed listed, or made into project
// routes in a new project or added to an existing one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "text/Translation.h"

namespace kx::cli {

namespace {

// Printed whenever ParseOptions rejects the arguments.
constexpr const char* kUsage =
    "usage:\n"
    "  kxroute gtfs FEED --list\n"
    "  kxroute gtfs FEED --route ID [--route ID...] [--radius N] [--capture N]\n"
    "               (--out NEW.kxrtp | --into PROJECT.kxrtp)\n";

// Names come from outside: a TAB or a line break inside one must not split the row.
std::string Cell(std::string text) {
  // Works on its own copy of the text; each TAB, LF or CR becomes a space.
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r')
      c = ' ';
  }
  return text;
}

// ParseOptions enforces that either list is set, or routes is non-empty and exactly one of out and
// into is given.
struct Options {
  std::string feed;
  bool list = false;
  std::vector<std::string> routes;
  gtfs::ImportOptions import;
  std::string out;
  std::string into;
};

// A whole number within [low, high], or nothing.
bool ReadNumber(const std::string& text, long low, long high, std::int32_t& value) {
  // strtol would leave end at an empty text's terminating NUL and pass it as 0.
  if (text.empty())
    return false;
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  // Trailing characters fail, so "12m" is rejected. The range check comes before the cast, so with
  // the ranges used here the value fits int32.
  if (*end != '\0' || number < low || number > high)
    return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

// The first argument is the feed, and each later one must be a known option. An option that needs
// a value but comes last fails. A repeated --out or --into keeps the last value.
bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  if (args.empty())
    return false;
  options.feed = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--list") {
      options.list = true;
    } else if (arg == "--route" && hasValue) {
      options.routes.push_back(args[++i]);
    } else if (arg == "--radius" && hasValue) {
      if (!ReadNumber(args[++i], 1, 100000, options.import.radius))
        return false;
    } else if (arg == "--capture" && hasValue) {
      if (!ReadNumber(args[++i], 0, 90, options.import.capture))
        return false;
    } else if (arg == "--out" && hasValue) {
      options.out = args[++i];
    } else if (arg == "--into" && hasValue) {
      options.into = args[++i];
    } else {
      return false;
    }
  }
  // --list allows no routes and no output. Otherwise at least one route is needed and exactly one
  // of --out and --into; the != of the two emptiness tests is their exclusive or.
  if (options.list)
    return options.routes.empty() && options.out.empty() && options.into.empty();
  return !options.routes.empty() && (options.out.empty() != options.into.empty());
}

// route_id, short name, long name, trips forward and reverse, stops of the
// representative sequences forward and reverse.
void List(const gtfs::Feed& feed) {
  // Prints one TAB-separated line per route, in the order of feed.routes; names pass through Cell
  // so the columns stay apart.
  for (const gtfs::Route& route : feed.routes) {
    std::printf("%s\t%s\t%s\t%u\t%u\t%zu\t%zu\n", Cell(route.id).c_str(),
                Cell(route.shortName).c_str(), Cell(route.longName).c_str(), route.forward.trips,
                route.reverse.trips, route.forward.Representative().size(),
                route.reverse.Representative().size());
  }
}

} // namespace

int RunGtfs(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, options)) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  std::error_code ec;
  // An existing --out file is refused before the feed is read; an error from exists counts as the
  // file not existing.
  if (!options.out.empty() && std::filesystem::exists(options.out, ec)) {
    PrintLine(stderr, Tr(KX_TEXT("kx::Core", "Файл уже существует: ")) + options.out);
    return kExitFailed;
  }
  const gtfs::FeedRead read = gtfs::ReadFeed(options.feed);
  if (!read.feed) {
    PrintLine(stderr, read.error.message);
    return kExitFailed;
  }
  if (options.list) {
    List(*read.feed);
    return kExitOk;
  }

  // Warnings and refusals go to standard error; when no route was imported, nothing is written.
  gtfs::ImportResult result = gtfs::ImportRoutes(*read.feed, options.routes, options.import);
  for (const std::string& line : result.warnings)
    PrintLine(stderr, line);
  for (const std::string& line : result.refusals)
    PrintLine(stderr, line);
  if (result.routes.empty()) {
    PrintLine(stderr, Tr(KX_TEXT("kx::Core", "Ни один маршрут не импортирован")));
    return kExitFailed;
  }

  pugi::xml_document project;
  const std::string& target = options.out.empty() ? options.into : options.out;
  // --into loads the existing project and writes it back in place; --out starts a new one.
  if (options.out.empty()) {
    if (!LoadProject(options.into, project))
      return kExitFailed;
  } else {
    InitNewProject(project);
  }
  pugi::xml_node root = ProjectRoot(project);
  if (!root) {
    PrintLine(stderr, Tr(kMsgProjectLoadError));
    return kExitFailed;
  }
  // Each imported route's root element is copied under the project root.
  for (const auto& route : result.routes)
    root.append_copy(route->document_element());
  // SaveDocumentFile returns an empty text on success; otherwise the text is the message printed
  // here.
  if (const std::string failure = SaveDocumentFile(project, target); !failure.empty()) {
    PrintLine(stderr, failure);
    return kExitFailed;
  }
  PrintLine(stdout, Fill(Tr(KX_TEXT("kx::Core", "Импортировано маршрутов: %1")),
                         {std::to_string(result.routes.size())}));
  // Routes refused by the import make the exit code failed even though the other routes were
  // saved.
  return result.refusals.empty() ? kExitOk : kExitFailed;
}

} // namespace kx::cli
