/*
 * Builds large point files in four formats as strings and writes a string to disk. Each format
 * function makes its own Generator from the seed, so the same seed and count give the same text
 * with one standard library. Name, Between and Pick all draw from one mt19937 in call order, so
 * adding or reordering a draw changes every value after it. The check-point and waypoint texts are
 * built in UTF-8 and converted to Windows-1251 at the end; KML and GPX stay UTF-8, as their
 * headers declare.
 */
#include "PointFileGenerator.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "text/Codepage.h"

namespace kx::bench {

namespace {

// Names draw from both lists, so the Windows-1251 conversion and the XML readers see Cyrillic
// letters, including ё and Ю, next to Latin ones.
const std::vector<std::string> kCyrillicWords = {
    "Остановка", "улица", "Ленина",  "площадь", "Вокзал", "рынок", "Школа", "больница",
    "Парк",      "депо",  "Садовая", "Мост",    "завод",  "Центр", "ёлки",  "Юбилейная"};
const std::vector<std::string> kLatinWords = {"Central", "park",    "Station", "mall", "North",
                                              "bridge",  "Airport", "depot",   "West", "market"};

class Generator {
public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Two to four words, each Cyrillic or Latin, any case, sometimes a number.
  std::string Name() {
    std::string name;
    // Pick includes both bounds, so a name has 2 to 4 words. A number from 1 to 999 is added one
    // time in four, when Pick(0, 3) returns 0.
    const int words = Pick(2, 4);
    for (int i = 0; i < words; ++i) {
      if (i > 0)
        name += ' ';
      // Each word picks its list on its own, so a single name can mix scripts, as in "Вокзал
      // bridge Парк 17".
      const std::vector<std::string>& list = Pick(0, 1) ? kCyrillicWords : kLatinWords;
      name += list[static_cast<std::size_t>(Pick(0, static_cast<int>(list.size()) - 1))];
    }
    if (Pick(0, 3) == 0)
      name += " " + std::to_string(Pick(1, 999));
    return name;
  }

  double Between(double low, double high) {
    return std::uniform_real_distribution<>(low, high)(random_);
  }
  // uniform_int_distribution includes high, while the uniform_real_distribution in Between stays
  // below high.
  int Pick(int low, int high) { return std::uniform_int_distribution<>(low, high)(random_); }

private:
  std::mt19937 random_;
};

// %.*f rounds to `digits` places. The callers pass at most 9 decimals for values of magnitude up
// to 500, which fits 32 bytes.
std::string Decimal(double value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

} // namespace

std::string CheckPointFileText(int points, std::uint32_t seed) {
  Generator g(seed);
  std::string text = "[CheckPoints]\r\n";
  for (int i = 0; i < points; ++i) {
    // Each point takes three CR LF lines: Name with the index and a random name, PExt with
    // latitude, longitude and an R from 10 to 500, and Prms whose first field runs from 0 to 600.
    text += "Name=" + std::to_string(i) + ", " + g.Name() + "\r\n";
    text += "PExt=(" + Decimal(g.Between(-90, 90), 6) + " " + Decimal(g.Between(-180, 180), 6) +
            " R" + std::to_string(g.Pick(10, 500)) + ")\r\n";
    text += "Prms=" + std::to_string(g.Pick(0, 600)) + " ,0 ,0 ,0 ,0\r\n";
  }
  return Utf8ToCp1251(text);
}

std::string KmlFileText(int placemarks, std::uint32_t seed) {
  Generator g(seed);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                     "<name>Benchmark</name>\n";
  int depth = 0;
  for (int i = 0; i < placemarks; ++i) {
    // Every 25 placemarks the folder nesting changes by one level.
    if (i % 25 == 0) {
      // At every 25th placemark, a folder opens half the time if fewer than four are open;
      // otherwise one closes if any is open. At depth 4 a folder always closes, and at depth 0
      // nothing may change.
      if (depth < 4 && g.Pick(0, 1)) {
        text += "<Folder><name>" + g.Name() + "</name>\n";
        ++depth;
      } else if (depth > 0) {
        text += "</Folder>\n";
        --depth;
      }
    }
    // KML puts longitude before latitude, each with six decimals, followed by a zero altitude.
    text += "<Placemark>\n  <name>" + g.Name() + "</name>\n  <description>" + g.Name() +
            "</description>\n  <Point>\n    <coordinates>" + Decimal(g.Between(-180, 180), 6) +
            "," + Decimal(g.Between(-90, 90), 6) + ",0</coordinates>\n  </Point>\n</Placemark>\n";
  }
  // Folders still open after the last placemark are closed here, so the document stays well
  // formed.
  for (; depth > 0; --depth)
    text += "</Folder>\n";
  return text + "</Document>\n</kml>\n";
}

std::string GpxFileText(int waypoints, std::uint32_t seed) {
  Generator g(seed);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"bench\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (int i = 0; i < waypoints; ++i) {
    // The one name is used for both name and cmt, while desc draws a new name.
    const std::string name = g.Name();
    // North and east, so that every waypoint gives a row.
    text += "  <wpt lat=\"" + Decimal(g.Between(0, 90), 9) + "\" lon=\"" +
            Decimal(g.Between(0, 180), 9) + "\">\n    <ele>" + Decimal(g.Between(0, 500), 3) +
            "</ele>\n    <time>2026-01-01T00:00:00Z</time>\n    <name>" + name +
            "</name>\n    <cmt>" + name + "</cmt>\n    <desc>" + g.Name() + "</desc>\n  </wpt>\n";
  }
  return text + "</gpx>\n";
}

std::string WaypointFileText(int waypoints, std::uint32_t seed) {
  Generator g(seed);
  std::string text =
      "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";
  for (int i = 0; i < waypoints; ++i) {
    const std::string name = g.Name();
    // Lines are numbered from 1 and repeat the name in a later field; every other field has the
    // same fixed value on each line.
    text += std::to_string(i + 1) + "," + name + "," + Decimal(g.Between(-90, 90), 6) + "," +
            Decimal(g.Between(-180, 180), 6) + ",,0,1,3,0,65535," + name + ",0,0,0,-777,6,0,17\r\n";
  }
  return Utf8ToCp1251(text);
}

std::uint64_t WriteTextFile(const std::string& path, const std::string& text) {
  // Binary mode keeps CR LF and the Windows-1251 bytes unchanged. A failed open or write throws,
  // and the size returned is the text's length.
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file)
    throw std::runtime_error("cannot write " + path);
  return text.size();
}

} // namespace kx::bench
