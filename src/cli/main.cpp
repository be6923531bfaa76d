/*
 * Dispatches on the first argument. --help, -h and --version are answered before anything else.
 * After that, the message language is set and the remaining arguments go to the first entry of
 * kVerbs whose name matches. A verb's own --help is answered from its table entry without running
 * the verb. No verb or an unknown verb prints the short usage to standard error and returns the
 * usage code, and printed answers count as done only once they are flushed.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Version.h"
#include "cli/Commands.h"
#include "i18n/Language.h"

namespace {

using Runner = int (*)(const std::vector<std::string>&);

// One verb of the tool: its name, the command that runs it and its help.
struct Verb {
  const char* Name;
  Runner Run;
  const char* Help;
};

// Searched in order by exact name. Each Help text is printed as it stands to standard output, and
// Run receives the arguments after the verb.
constexpr Verb kVerbs[] = {
    {"export", kx::cli::RunExport,
     "usage: kxroute export PROJECT.kxrtp DEST_DIR\n"
     "\n"
     "Checks the project as the export wizard does and writes its device files\n"
     "and announcement sounds into DEST_DIR. Problems found by the check are\n"
     "printed to standard error; any of them stops the export.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"verify", kx::cli::RunVerify,
     "usage: kxroute verify PROJECT.kxrtp DEST_DIR\n"
     "\n"
     "Reads back what an export of the project wrote into DEST_DIR, bypassing\n"
     "the page cache, and compares it with what the export writes: device files\n"
     "byte for byte, every announcement copy with its source. Prints one line\n"
     "per missing, short or differing file (with the first differing byte) and\n"
     "exits with 1 when there is any.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"scan", kx::cli::RunScan,
     "usage: kxroute scan PROJECT.kxrtp\n"
     "\n"
     "Prints the number of routes, announcements and files of the project, the\n"
     "total size of its files and the problems that would stop an export.\n"
     "Exits with 1 when the project cannot be exported.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"check", kx::cli::RunCheck,
     "usage: kxroute check PROJECT.kxrtp [--json]\n"
     "\n"
     "Checks the project for what fails on a bus rather than what stops an\n"
     "export: stations without coordinates or with impossible ones, zone values\n"
     "out of range, sectors that do not contain the direction of travel, zones\n"
     "of neighbouring stations that overlap, stations standing on each other,\n"
     "empty directions, stops without announcements, announcements waiting for a\n"
     "shared one that is not there, delays the device cannot hold, announcement\n"
     "files that are missing, not MP3 or damaged, and what the device format\n"
     "cannot hold. Prints one line per finding (severity, place, message),\n"
     "sorted by route, direction, station and announcement, then the counts.\n"
     "\n"
     "Exit status: 0 no errors (warnings allowed), 1 errors found, 2 the project\n"
     "cannot be read or wrong usage.\n"
     "\n"
     "options:\n"
     "  --json   print one JSON object instead: {\"errors\": N, \"warnings\": M,\n"
     "           \"findings\": [{\"severity\", \"code\", \"route\", \"number\",\n"
     "           \"direction\", \"station\", \"file\", \"message\"}]}\n"
     "  --help   show this help and exit\n"},
    {"points", kx::cli::RunPoints,
     "usage: kxroute points FILE.chp|FILE.kml|FILE.kmz|FILE.gpx|FILE.wpt\n"
     "\n"
     "Reads a point file and prints one line per point: name, latitude,\n"
     "longitude and radius in metres, separated by TABs. The reader is chosen\n"
     "by the file's extension.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"dump", kx::cli::RunDump,
     "usage: kxroute dump DEST_DIR\n"
     "\n"
     "Prints the device files of an export found in DEST_DIR as readable text.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"info", kx::cli::RunInfo,
     "usage: kxroute info FILE.mp3...\n"
     "\n"
     "Prints one line per file saying what sound it holds. Exits with 1 when\n"
     "any file is not MPEG audio.\n"
     "\n"
     "options:\n"
     "  --help   show this help and exit\n"},
    {"gtfs", kx::cli::RunGtfs,
     "usage:\n"
     "  kxroute gtfs FEED --list\n"
     "  kxroute gtfs FEED --route ID [--route ID...] [--radius N] [--capture N]\n"
     "               (--out NEW.kxrtp | --into PROJECT.kxrtp)\n"
     "\n"
     "FEED is a GTFS feed: a .zip file or a folder of its text files.\n"
     "\n"
     "options:\n"
     "  --list          print the feed's routes, one per line: id, short name,\n"
     "                  long name, trips and stops in each direction\n"
     "  --route ID      make the route with this id into a project route\n"
     "                  (may be given more than once)\n"
     "  --radius N      zone radius of every station, in metres (1-100000, default 50)\n"
     "  --capture N     capture angle of every station, in degrees (0-90, default 45)\n"
     "  --out FILE      write the routes into a new project FILE\n"
     "  --into FILE     add the routes to the existing project FILE\n"
     "  --help          show this help and exit\n"},
};

// Goes to standard error when the usage is wrong, and to standard output as part of PrintHelp.
void PrintUsage(std::FILE* out) {
  std::fputs("usage:\n"
             "  kxroute export PROJECT.kxrtp DEST_DIR\n"
             "  kxroute verify PROJECT.kxrtp DEST_DIR\n"
             "  kxroute scan PROJECT.kxrtp\n"
             "  kxroute check PROJECT.kxrtp [--json]\n"
             "  kxroute points FILE\n"
             "  kxroute dump DEST_DIR\n"
             "  kxroute info FILE.mp3...\n"
             "  kxroute gtfs FEED --list\n"
             "  kxroute gtfs FEED --route ID [--route ID...] [--radius N] [--capture N]\n"
             "               (--out NEW.kxrtp | --into PROJECT.kxrtp)\n"
             "  kxroute --help | --version\n",
             out);
}

void PrintHelp() {
  std::fputs("kxroute: the route editor's command-line tool.\n\n", stdout);
  PrintUsage(stdout);
  std::fputs("\n"
             "Run 'kxroute VERB --help' for one verb's options.\n"
             "Exit status: 0 done, 1 failed, 2 wrong usage.\n",
             stdout);
}

// A write error on flushing standard output turns a printed answer into the failed exit code.
int Flushed() { return std::fflush(stdout) == 0 ? kx::cli::kExitOk : kx::cli::kExitFailed; }

} // namespace

int main(int argc, char* argv[]) {
  // Without a verb there is nothing to run.
  if (argc < 2) {
    PrintUsage(stderr);
    return kx::cli::kExitUsage;
  }
  const char* command = argv[1];
  // These are recognised only as the first argument. After a verb, --help is the verb's own help
  // and --version is passed on as an ordinary argument.
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
    PrintHelp();
    return Flushed();
  }
  if (std::strcmp(command, "--version") == 0) {
    std::printf("kxroute %d.%d.%d\n", kx::kVersionMajor, kx::kVersionMinor, kx::kVersionPatch);
    return Flushed();
  }
  // Messages in the editor's language: its setting, else the system locale.
  kx::TranslateCore(kx::ChooseProgramLanguage());
  // The program name and the verb are dropped, so a verb sees only its own arguments.
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Verb& verb : kVerbs) {
    if (std::strcmp(command, verb.Name) != 0)
      continue;
    // Any argument equal to --help shows the help instead of running the verb, even one that
    // stands where an option expects its value.
    for (const std::string& arg : args) {
      if (arg == "--help") {
        std::fputs(verb.Help, stdout);
        return Flushed();
      }
    }
    // The verb's exit code becomes the program's.
    return verb.Run(args);
  }
  // Reached only when no entry's name matched.
  PrintUsage(stderr);
  return kx::cli::kExitUsage;
}
