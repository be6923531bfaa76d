/*
 * Builds seeded, synthetic project files for benchmarks. One mt19937 seeded from the shape feeds
 * every random choice, so the order of the draws below fixes the output, and moving or adding a
 * draw changes every value after it. Each route is built in its own scratch document through
 * TWorkRoute, filled with random stations and announcements for both directions plus shared files,
 * stored, and then copied into the project root before the whole document is serialized.
 */
#include "SyntheticProject.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include <pugixml.hpp>

#include "project/ProjectDocument.h"
#include "project/RouteRecords.h"

namespace kx::bench {

namespace {

const char* const kWords[] = {"Центральная", "Площадь", "Рынок",    "Школа", "Вокзал",
                              "Больница",    "Парк",    "Завод",    "Улица", "Мира",
                              "Ленина",      "Садовая", "Station",  "Park",  "Depot"};

// Joins `words` names picked from kWords with single spaces, so 2 words give one space and 0 words
// give an empty name.
std::string RandomName(std::mt19937& rng, int words) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string name;
  for (int i = 0; i < words; ++i) {
    if (i)
      name += ' ';
    name += kWords[pick(rng)];
  }
  return name;
}

// The file name comes from the shape's list by rng() modulo its size when that list is not empty;
// otherwise it is a made-up path built from `n`. SharedFileIdx is 0 only when DelayStart draws 3
// (of 0 to 3); otherwise it is 255.
TSingleFile RandomFile(std::mt19937& rng, const SyntheticProjectShape& shape, int n) {
  TSingleFile file;
  if (!shape.mp3Files.empty()) {
    file.FileName = shape.mp3Files[static_cast<std::size_t>(rng()) % shape.mp3Files.size()];
  } else {
    file.FileName = "/home/bus/mp3/" + std::to_string(n) + ".mp3";
  }
  file.PlayOn = static_cast<std::uint8_t>(rng() % 2);
  file.DelayStart = static_cast<std::uint8_t>(rng() % 4);
  // Modulo 300001 keeps DelayLen between 0 and 300000.
  file.DelayLen = static_cast<std::int32_t>(rng() % 300001);
  file.SharedFileIdx = file.DelayStart == 3 ? 0 : 255;
  file.InNum = static_cast<std::uint8_t>(rng() % 3);
  file.InState = static_cast<std::uint8_t>(rng() % 2);
  return file;
}

} // namespace

std::string SyntheticProjectText(const SyntheticProjectShape& shape) {
  std::mt19937 rng(shape.seed);
  pugi::xml_document doc;
  InitNewProject(doc);
  pugi::xml_node root = ProjectRoot(doc);
  int fileNumber = 0;
  for (int r = 0; r < shape.routes; ++r) {
    TWorkRoute work;
    // The scratch document dies at the end of each pass, so the route must be copied into the root
    // before then.
    pugi::xml_document scratch;
    pugi::xml_node route = AppendNewRoute(scratch.append_child(tag::Project));
    SetElementText(FindChild(route, tag::Name), "Маршрут " + RandomName(rng, 2));
    // Route numbers cycle through 1 to 999: r = 998 gives 999 and r = 999 gives 1 again.
    SetElementText(FindChild(route, tag::NumRoute), std::to_string(r % 999 + 1));
    work.OpenWorkRoute(route);
    for (StationList* list : {&work.ForwardStations, &work.ReverseStations}) {
      // Clearing first drops whatever OpenWorkRoute read from the new route, so each direction
      // holds exactly stationsPerDirection stations.
      list->clear();
      for (int s = 0; s < shape.stationsPerDirection; ++s) {
        TStation station;
        station.Name = RandomName(rng, 2);
        station.StationType = static_cast<std::uint8_t>(rng() % 2);
        // Coordinates are integers drawn from 5500000 to 5559998 and 3700000 to 3759998.
        station.Latitude = static_cast<std::int32_t>(5500000 + rng() % 59999);
        station.Longitude = static_cast<std::int32_t>(3700000 + rng() % 59999);
        station.Radius = static_cast<std::int32_t>(20 + rng() % 100);
        station.Azimut = static_cast<std::int32_t>(rng() % 361);
        station.DeltaAzimut = static_cast<std::int32_t>(rng() % 91);
        for (int f = 0; f < shape.filesPerStation; ++f)
          station.Files.push_back(RandomFile(rng, shape, ++fileNumber));
        list->push_back(std::move(station));
      }
    }
    for (int f = 0; f < shape.sharedFilesPerRoute; ++f) {
      TSingleFile shared = RandomFile(rng, shape, ++fileNumber);
      shared.SharedFileType = static_cast<std::uint8_t>(f % 3);
      work.SharedFileList.push_back(shared);
    }
    // The first flag is set for every fifth route and the second for every other route.
    work.StoreWorkRoute(r % 5 == 0, r % 2 == 0);
    root.append_copy(work.Route());
  }
  return SerializeDocument(doc);
}

std::uint64_t WriteSyntheticProject(const SyntheticProjectShape& shape, const std::string& path) {
  std::string text = SyntheticProjectText(shape);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The stream is checked only once, after the single write.
  if (!out)
    throw std::runtime_error("cannot write " + path);
  return text.size();
}

std::string MakeTempFolder(const char* prefix) {
  // mkdtemp replaces the six X characters in place, which is why the buffer is passed writable.
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

} // namespace kx::bench
