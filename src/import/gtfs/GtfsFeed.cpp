/*
 * Reads a GTFS feed's four CSV files into a Feed in a fixed order. Stops and routes come first,
 * each building an id-to-index map; trips are then checked against the route map, and stop_times
 * rows against the stop and trip maps. The stop_times rows go to BuildPatterns, which turns them
 * into per-direction patterns. Table wraps one file's reader and turns every problem into a
 * FeedFailure with a "file:line:" message; that exception is caught only in ReadFeed, which makes
 * it, or a memory shortage, into the FeedRead's error.
 */
#include "import/gtfs/GtfsFeed.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>

#include "import/gtfs/CsvReader.h"
#include "import/gtfs/FeedPatterns.h"
#include "import/gtfs/FeedSource.h"
#include "text/Translation.h"

namespace kx::gtfs {

// Patterns are kept with the representative one in front, so the front is the answer; the static
// empty vector gives a direction without patterns something to return by reference.
const std::vector<std::uint32_t>& Direction::Representative() const {
  static const std::vector<std::uint32_t> none;
  return patterns.empty() ? none : patterns.front().stops;
}

namespace {

// Ends the reading of a feed with the message shown to the user. The texts
// are looked up in the session's language only here, on the way out: the
// rows of a large feed are read without them.
struct FeedFailure {
  std::string message;
};

[[noreturn]] void Fail(std::string message) {
  throw FeedFailure{std::move(message)};
}

// This hash, together with std::equal_to<>, lets find take a row's string_view directly, with no
// std::string built for each lookup.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};
using IdIndex = std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>>;

// Only spaces and tabs are stripped, at both ends: " 12\t" gives "12", and a field of blanks gives
// an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// std::from_chars rejects a leading '+', so it is dropped first. The whole trimmed text must
// parse, so "12.5x" fails; isfinite turns away "inf" and "nan", which from_chars accepts. An empty
// text or a value beyond double's range also gives nullopt.
std::optional<double> ReadDouble(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// No sign is accepted: "-1" and "+3" both fail, and "4294967296" fails as out of range for 32
// bits.
std::optional<std::uint32_t> ReadUnsigned(std::string_view text) {
  text = Trimmed(text);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// One CSV file of the feed, opened with its header read.
class Table {
public:
  // The file is opened first, so a missing one fails with its name. The header is read at once so
  // that Required and Optional can find columns; a failed header read is reported through the
  // reader's status.
  Table(FeedSource& feed, std::string file) : file_(std::move(file)) {
    bytes_ = feed.OpenFile(file_);
    if (!bytes_)
      Fail(Fill(Tr(KX_TEXT("kx::Core", "В наборе GTFS нет файла %1")), {file_}));
    csv_ = std::make_unique<CsvReader>(*bytes_);
    if (!csv_->ReadHeader())
      CheckStatus();
  }

  // Gives the column's index, or a negative value when the header lacks the column.
  int Optional(std::string_view name) const { return csv_->Column(name); }
  int Required(std::string_view name) const {
    const int column = csv_->Column(name);
    if (column < 0)
      Fail(file_ + ":1: " + Fill(Tr(KX_TEXT("kx::Core", "нет столбца %1")), {name}));
    return column;
  }

  // The reader returns false both at the end and on a broken row. CheckStatus tells the two apart
  // and throws for a broken row, so a false from here means the file ended normally.
  bool Next() {
    if (csv_->Next())
      return true;
    CheckStatus();
    return false;
  }
  std::string_view Field(int column) const { return csv_->Field(column); }
  // An id column's value: never empty.
  std::string_view Id(int column, std::string_view name) const {
    // The text is taken untrimmed, so a field of spaces passes as an id.
    const std::string_view id = csv_->Field(column);
    if (id.empty())
      FailHere(Fill(Tr(KX_TEXT("kx::Core", "пустой %1")), {name}));
    return id;
  }

  // "file:line: what"; the prefix is the same in every language.
  [[noreturn]] void FailHere(std::string_view what) const {
    // The line is the reader's current one, so this must be called while the offending row is
    // still current.
    Fail(file_ + ":" + std::to_string(csv_->Line()) + ": " + std::string(what));
  }

private:
  // Row and End are not errors; every other status ends the read. A read failure names only the
  // file, without a line.
  void CheckStatus() const {
    switch (csv_->status()) {
    case CsvReader::Status::Row:
    case CsvReader::Status::End:
      return;
    case CsvReader::Status::Unclosed:
      FailHere(Tr(KX_TEXT("kx::Core", "незакрытые кавычки")));
    case CsvReader::Status::TooLong:
      FailHere(Tr(KX_TEXT("kx::Core", "слишком длинная строка")));
    case CsvReader::Status::ReadFailed:
      Fail(Fill(Tr(KX_TEXT("kx::Core", "Не удалось прочитать файл %1 набора GTFS")), {file_}));
    }
  }

  std::string file_;
  std::unique_ptr<ByteSource> bytes_;
  std::unique_ptr<CsvReader> csv_;
};

// Both failures quote the field as written, untrimmed. With limit 90, "-95.1" fails and the
// message gives the range -90 to 90; exactly 90 or -90 passes, because only a magnitude above the
// limit fails.
double ReadCoordinate(const Table& table, int column, std::string_view name, double limit) {
  const std::string_view text = table.Field(column);
  const std::optional<double> value = ReadDouble(text);
  if (!value)
    table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "%1 «%2» не является числом")), {name, text}));
  if (std::fabs(*value) > limit)
    table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "%1 «%2» вне пределов от -%3 до %3")),
                        {name, text, std::to_string(static_cast<int>(limit))}));
  return *value;
}

// Generic nodes and boarding areas (location_type 3 and 4) may lack
// coordinates; no trip stops at them, so they are left out of the stops.
bool IsPathwayNode(std::string_view locationType) {
  locationType = Trimmed(locationType);
  return locationType == "3" || locationType == "4";
}

// Each kept row is entered in the map with the index it will have in feed.stops, before the push,
// so the two stay in step. A skipped pathway node gets no index, so a stop_times row naming it
// fails as not found.
void ReadStops(Table& table, Feed& feed, IdIndex& index) {
  const int id = table.Required("stop_id");
  const int name = table.Required("stop_name");
  const int lat = table.Required("stop_lat");
  const int lon = table.Required("stop_lon");
  const int parent = table.Optional("parent_station");
  const int type = table.Optional("location_type");
  while (table.Next()) {
    const std::string_view stopId = table.Id(id, "stop_id");
    // A pathway node is skipped only when a coordinate is blank; one that gives both coordinates
    // is read like any other stop.
    if (IsPathwayNode(table.Field(type)) && (Trimmed(table.Field(lat)).empty() || Trimmed(table.Field(lon)).empty()))
      continue;
    Stop stop;
    // Coordinates are checked before the duplicate id, so a row with both faults reports its
    // coordinate.
    stop.latitude = ReadCoordinate(table, lat, "stop_lat", 90);
    stop.longitude = ReadCoordinate(table, lon, "stop_lon", 180);
    if (!index.emplace(stopId, static_cast<std::uint32_t>(feed.stops.size())).second)
      table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "stop_id «%1» встречается дважды")), {stopId}));
    stop.id = stopId;
    stop.name = table.Field(name);
    stop.parentStation = table.Field(parent);
    feed.stops.push_back(std::move(stop));
  }
}

// Same scheme as the stops: each map value is the route's index in feed.routes. The names are
// copied untrimmed and may be empty.
void ReadRoutes(Table& table, Feed& feed, IdIndex& index) {
  const int id = table.Required("route_id");
  const int shortName = table.Optional("route_short_name");
  const int longName = table.Optional("route_long_name");
  while (table.Next()) {
    const std::string_view routeId = table.Id(id, "route_id");
    if (!index.emplace(routeId, static_cast<std::uint32_t>(feed.routes.size())).second)
      table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "route_id «%1» встречается дважды")), {routeId}));
    Route route;
    route.id = routeId;
    route.shortName = table.Field(shortName);
    route.longName = table.Field(longName);
    feed.routes.push_back(std::move(route));
  }
}

void ReadTrips(Table& table, Feed& feed, const IdIndex& routes, IdIndex& index,
               std::vector<detail::TripInfo>& trips) {
  const int id = table.Required("trip_id");
  const int route = table.Required("route_id");
  const int direction = table.Optional("direction_id");
  // The flag depends on the header alone, even if every row leaves the column blank.
  feed.hasDirectionIds = direction >= 0;
  while (table.Next()) {
    const std::string_view tripId = table.Id(id, "trip_id");
    const std::string_view routeId = table.Field(route);
    const auto found = routes.find(routeId);
    if (found == routes.end())
      table.FailHere(
          Fill(Tr(KX_TEXT("kx::Core", "route_id «%1» не найден в routes.txt")), {routeId}));
    const std::string_view directionText = table.Field(direction);
    const std::string_view directionId = Trimmed(directionText);
    // Surrounding blanks are allowed and a blank value counts as direction 0: " 1 " is 1, and "2"
    // fails.
    if (!directionId.empty() && directionId != "0" && directionId != "1")
      table.FailHere(
          Fill(Tr(KX_TEXT("kx::Core", "direction_id «%1» должен быть 0 или 1")), {directionText}));
    const auto [added, fresh] = index.emplace(tripId, static_cast<std::uint32_t>(trips.size()));
    if (!fresh)
      table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "trip_id «%1» встречается дважды")), {tripId}));
    // The map's own key is stored rather than the row's field. References to unordered_map
    // elements stay valid as the map grows, and the map lives on in Read until BuildPatterns has
    // run.
    trips.push_back(detail::TripInfo{added->first, found->second, directionId == "1" ? 1u : 0u});
  }
}

// Produces two parallel arrays with one entry per row: the trip's index, and a 64-bit key with
// stop_sequence in the high 32 bits and the stop's index in the low 32. Sequence 5 at stop 12
// gives 5·2^32 + 12, so comparing keys orders by sequence first, then by stop.
detail::StopTimes ReadStopTimes(Table& table, const IdIndex& stops, const IdIndex& trips) {
  const int trip = table.Required("trip_id");
  const int stop = table.Required("stop_id");
  const int sequence = table.Required("stop_sequence");
  detail::StopTimes times;
  // A trip's rows usually follow one another: its id is looked up once.
  std::string lastTripId;
  std::uint32_t lastTrip = 0;
  bool haveLast = false;
  while (table.Next()) {
    const std::string_view tripId = table.Field(trip);
    // A lookup happens only when the id differs from the row before; a trip whose rows are
    // scattered is looked up again each time it reappears.
    if (!haveLast || tripId != lastTripId) {
      const auto found = trips.find(tripId);
      if (found == trips.end())
        table.FailHere(
            Fill(Tr(KX_TEXT("kx::Core", "trip_id «%1» не найден в trips.txt")), {tripId}));
      lastTripId = tripId;
      lastTrip = found->second;
      haveLast = true;
    }
    const std::string_view stopId = table.Field(stop);
    const auto foundStop = stops.find(stopId);
    if (foundStop == stops.end())
      table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "stop_id «%1» не найден в stops.txt")), {stopId}));
    const std::string_view sequenceText = table.Field(sequence);
    const std::optional<std::uint32_t> number = ReadUnsigned(sequenceText);
    if (!number)
      table.FailHere(Fill(Tr(KX_TEXT("kx::Core", "stop_sequence «%1» не является целым числом")),
                          {sequenceText}));
    times.trips.push_back(lastTrip);
    times.keys.push_back(std::uint64_t(*number) << 32 | foundStop->second);
  }
  return times;
}

// The reading order matters: trips need the route map, and stop_times need the stop and trip maps.
Feed Read(FeedSource& source) {
  // All four files are looked for first: a missing one is told before any
  // long read.
  Table stopsFile(source, "stops.txt");
  Table routesFile(source, "routes.txt");
  Table tripsFile(source, "trips.txt");
  Table stopTimesFile(source, "stop_times.txt");
  Feed feed;
  IdIndex stops;
  IdIndex routes;
  IdIndex trips;
  std::vector<detail::TripInfo> tripInfo;
  ReadStops(stopsFile, feed, stops);
  ReadRoutes(routesFile, feed, routes);
  ReadTrips(tripsFile, feed, routes, trips, tripInfo);
  detail::StopTimes times = ReadStopTimes(stopTimesFile, stops, trips);
  detail::BuildPatterns(tripInfo, std::move(times), feed);
  return feed;
}

} // namespace

// The feed is set only when Read returns, so any failure leaves it empty with the message in
// error. An unopenable path gets a message that ends with the path itself.
FeedRead ReadFeed(const std::string& path) {
  FeedRead result;
  const std::unique_ptr<FeedSource> source = FeedSource::Open(path);
  if (!source) {
    result.error.message = Tr(KX_TEXT("kx::Core", "Не удалось открыть набор GTFS: ")) + path;
    return result;
  }
  try {
    result.feed = Read(*source);
  } catch (const FeedFailure& failure) {
    result.error.message = failure.message;
  } catch (const std::bad_alloc&) {
    result.error.message =
        Tr(KX_TEXT("kx::Core", "Не хватает памяти, чтобы прочитать набор GTFS: ")) + path;
  }
  return result;
}

} // namespace kx::gtfs
