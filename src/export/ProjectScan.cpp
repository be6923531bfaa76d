/*
 * Scans a project document before an export. ScanProject first gathers every distinct file name
 * and has the file system look at them in one batch. It then walks the routes in document order,
 * counting entries, summing sizes and appending error lines, and ends by judging the sound of the
 * readable files in a second batch. Scanner's probes_ cache serves both batches and the walk.
 * route_ and place_ hold where the current entry was named, so later sound lines can name it.
 * Blocking errors clear ExportAllowed; unreadable files, damaged sound and delays only add lines.
 */
#include "export/ProjectScan.h"

#include <clocale>
#include <cstdio>
#include <unordered_map>

#include <langinfo.h>
#include <locale.h>

#include "export/DeviceFormat.h"
#include "export/DeviceLimits.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"

namespace kx {

namespace {

class Scanner {
public:
  Scanner(ExportFileSystem& files, ScanResult& result) : files_(files), result_(result) {}

  // route_ and place_ stay set while FileList runs, so each readable entry records where it was
  // named; position is the route's index in document order.
  void Route(pugi::xml_node route, std::size_t position) {
    route_ = ChildText(route, tag::NumRoute);
    RouteLimits limits(route, position);
    std::vector<std::string> problems;
    limits.CheckRoute(problems);
    // Block empties problems after moving the lines out, so the same vector serves every check of
    // the route and no line is reported twice.
    Block(problems);
    for (bool forward : {true, false}) {
      pugi::xml_node stations =
          FindChild(route, forward ? tag::StationsForward : tag::StationsReverse);
      limits.CheckDirection(stations, forward, problems);
      Block(problems);
      for (pugi::xml_node station : Elements(stations)) {
        ++result_.StationCount;
        limits.CheckStation(station, problems);
        Block(problems);
        place_ = Fill(text_.station, {ChildText(station, tag::Name)});
        FileList(FindChild(station, tag::Files));
      }
    }
    pugi::xml_node shared = FindChild(FindChild(route, tag::SharedFiles), tag::Files);
    limits.CheckShared(shared, problems);
    Block(problems);
    place_ = text_.shared;
    FileList(shared);
  }

  // The sound of every file that could be read, after the lines above: as
  // judged while looking, or now.
  void JudgeSound() {
    std::vector<std::string> paths;
    for (const Use& use : readable_) {
      // A file named by several entries adds its path once per entry; files whose sound was
      // already judged while looking are not sent again.
      if (!probes_[use.path].sound)
        paths.push_back(use.path);
    }
    const std::vector<Mp3Facts> judged = files_.JudgeMp3Files(paths);
    // Results are paired by index; paths beyond the shorter list keep no verdict and are skipped
    // below, adding no line.
    for (std::size_t i = 0; i < paths.size() && i < judged.size(); ++i)
      probes_[paths[i]].sound = judged[i];
    // These lines come after every line of the walk, one per readable entry, so a file used twice
    // is reported twice; only NotMpeg blocks the export.
    for (const Use& use : readable_) {
      const std::optional<Mp3Facts>& sound = probes_[use.path].sound;
      if (!sound)
        continue;
      const std::string where = Fill(text_.where, {use.route, use.place});
      if (sound->verdict == Mp3Facts::Verdict::NotMpeg) {
        result_.Errors.push_back(text_.notMp3 + use.path + where);
        result_.ExportAllowed = false;
      } else if (sound->verdict == Mp3Facts::Verdict::Damaged) {
        result_.Errors.push_back(text_.damaged + use.path + ": " + sound->problem + where);
      }
    }
  }

  // Every file the project names looked at before the walk, all at once.
  void LookAhead(pugi::xml_node root) {
    std::vector<std::string> names;
    const auto add = [&](pugi::xml_node files) {
      for (pugi::xml_node file : Elements(files)) {
        std::string_view name = ChildText(file, tag::FileName);
        // try_emplace both removes duplicates from the batch and enters the name in probes_, so
        // Check later finds it and makes no single look; empty names are never sent.
        if (!name.empty() && probes_.try_emplace(std::string(name)).second)
          names.emplace_back(name);
      }
    };
    for (pugi::xml_node route : Elements(root)) {
      for (const char* direction : {tag::StationsForward, tag::StationsReverse}) {
        for (pugi::xml_node station : Elements(FindChild(route, direction)))
          add(FindChild(station, tag::Files));
      }
      add(FindChild(FindChild(route, tag::SharedFiles), tag::Files));
    }
    Look(names);
  }

  void Block(std::vector<std::string>& lines) {
    for (std::string& line : lines) {
      result_.Errors.push_back(std::move(line));
      result_.ExportAllowed = false;
    }
    lines.clear();
  }

private:
  // The lines' texts in the session's language, looked up once per scan.
  struct Texts {
    // Built once when Scanner is constructed, so each Tr lookup happens once per scan and not once
    // per file.
    std::string notFound = Tr(kFileNotFound);
    std::string noAccess = Tr(kFileNoAccess);
    std::string notMp3 = Tr(kFileNotMp3);
    std::string damaged = Tr(kFileDamaged);
    std::string station = Tr(KX_TEXT("kx::Core", "остановка «%1»"));
    std::string shared = Tr(KX_TEXT("kx::Core", "общие объявления"));
    std::string where = Tr(KX_TEXT("kx::Core", " (маршрут %1, %2)"));
    std::string delayTooLong = Tr(kDelayTooLong);
  };

  struct Probe {
    bool exists = false;
    std::optional<std::uint64_t> size;
    std::optional<Mp3Facts> sound;
  };

  void FileList(pugi::xml_node files) {
    for (pugi::xml_node file : Elements(files)) {
      ++result_.FileCount;
      std::string_view name = ChildText(file, tag::FileName);
      const Probe& probe = Check(name);
      // An empty name is never looked at, so its default probe reports it as not found; a file
      // that exists but yields no size is reported without blocking.
      if (!probe.exists) {
        result_.Errors.push_back(text_.notFound + std::string(name));
        result_.ExportAllowed = false;
      } else if (!probe.size) {
        result_.Errors.push_back(text_.noAccess + std::string(name));
      } else {
        result_.TotalSize += *probe.size;
        readable_.push_back({std::string(name), route_, place_});
      }
      // The delay check runs whatever the file's state and never blocks the export.
      if (DelayOutsideField(file))
        result_.Errors.push_back(text_.delayTooLong + std::string(name));
    }
  }

  // A file named again is looked at once; it is still reported and counted each time.
  const Probe& Check(std::string_view name) {
    auto [it, added] = probes_.try_emplace(std::string(name));
    if (added && !name.empty())
      Look({it->first});
    return it->second;
  }

  void Look(const std::vector<std::string>& names) {
    const std::vector<FileLook> looks = files_.LookAtFiles(names);
    for (std::size_t i = 0; i < names.size() && i < looks.size(); ++i) {
      Probe& probe = probes_[names[i]];
      probe.exists = looks[i].regular;
      // A size, and with it the sound judged while looking, is kept only for a regular file; any
      // other file keeps both empty.
      probe.size = looks[i].regular ? looks[i].readableSize : std::nullopt;
      if (probe.size)
        probe.sound = looks[i].sound;
    }
  }

  struct Use {
    std::string path;
    std::string route;
    std::string place;
  };

  ExportFileSystem& files_;
  ScanResult& result_;
  const Texts text_;
  std::string route_;
  std::string place_;
  std::vector<Use> readable_;
  std::unordered_map<std::string, Probe> probes_;
};

} // namespace

ScanResult ScanProject(const pugi::xml_document& document, ExportFileSystem& files) {
  ScanResult result;
  pugi::xml_node root = document.document_element();
  Scanner scanner(files, result);
  result.RouteCount = static_cast<std::int64_t>(ElementCount(root));
  // Too many routes blocks the export, but the scan goes on so that every other problem is listed
  // too.
  if (static_cast<std::size_t>(result.RouteCount) > kMaxRoutes) {
    std::vector<std::string> line{Tr(kTooManyRoutes)};
    scanner.Block(line);
  }
  scanner.LookAhead(root);
  std::size_t position = 0;
  for (pugi::xml_node route : Elements(root))
    scanner.Route(route, position++);
  scanner.JudgeSound();
  return result;
}

std::string FormatTotalSize(std::uint64_t bytes, const std::string& decimalSeparator) {
  constexpr std::uint64_t kKb = 1ull << 10, kMb = 1ull << 20, kGb = 1ull << 30;
  std::uint64_t unit = kKb;
  const char* suffix = " Kb";
  // The limits are strict: exactly 1048576 bytes stays in Kb and reads "1024.00 Kb".
  if (bytes > kGb) {
    unit = kGb;
    suffix = " Gb";
  } else if (bytes > kMb) {
    unit = kMb;
    suffix = " Mb";
  }
  // Two decimals, rounded half up, in integers so no binary fraction can tip it.
  const std::uint64_t hundredths = bytes / unit * 100 + (bytes % unit * 100 + unit / 2) / unit;
  char text[64];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(hundredths / 100));
  std::string out = text;
  std::snprintf(text, sizeof text, "%02llu", static_cast<unsigned long long>(hundredths % 100));
  return out + decimalSeparator + text + suffix;
}

std::string FormatTotalSize(std::uint64_t bytes) {
  // The locale is read anew on every call.
  return FormatTotalSize(bytes, LocaleDecimalSeparator());
}

std::string LocaleDecimalSeparator() {
  // The user's locale from the environment, whatever the program's C locale is.
  locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (!user)
    return ".";
  // Copied into a string before freelocale, because the text nl_langinfo_l returns belongs to that
  // locale object.
  std::string separator = ::nl_langinfo_l(RADIXCHAR, user);
  ::freelocale(user);
  return separator.empty() ? "." : separator;
}

} // namespace kx
