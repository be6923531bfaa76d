// Reads a large synthetic GTFS feed as a folder and as a zip, and tells the
// time and the peak memory of each read:
//
//   gtfs_benchmark [FOLDER]   (FOLDER keeps the generated feed; default: a temporary one)
//
// The feed: 2,000 routes of 50 stops each way, 50,000 stops, 100,000 trips
// (25 per route and direction, every fifth on a branch) and 5,000,000 stop
// times, about 300 MB of CSV. Each read runs in a child process of its own,
// so its peak resident size (getrusage) is that read's alone. Targets: under
// 10 s and under 1 GB each.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "project/ProjectDocument.h"

namespace {

namespace fs = std::filesystem;

// These give the feed its size: 2,000 routes × 2 directions × 25 trips = 100,000 trips, each with
// 50 stop times, so stop_times.txt gets 5,000,000 rows.
constexpr int kRoutes = 2000;
constexpr int kStops = 50000;
constexpr int kTripsPerDirection = 25;
constexpr int kStopsPerTrip = 50;

// Buffered writing of one CSV file.
class Writer {
public:
  // The file is opened in binary mode, so the bytes on disk are exactly the ones counted by
  // Bytes(). If a file cannot be opened, the whole program ends with status 2 instead of running
  // on a missing feed.
  explicit Writer(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) {
      std::perror(path.c_str());
      std::exit(2);
    }
  }
  // The destructor writes out whatever is still buffered, so a Writer's file is complete only once
  // the Writer goes out of scope.
  ~Writer() {
    Flush();
    std::fclose(file_);
  }
  // Copying is forbidden because two owners of the one FILE pointer would each flush and close it.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  Writer& operator<<(const std::string& text) { return Put(text); }
  Writer& operator<<(const char* text) { return Put(text); }
  // A number with leading zeros to `width` digits.
  Writer& Number(long value, int width = 0) {
    // The zeros go straight into the buffer ahead of the digits: Number(42, 6) appends "0000" and
    // then "42", giving 000042. A width of 0, or a value with at least width digits, gets no
    // padding.
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
      buffer_.append(static_cast<std::size_t>(width) - digits.size(), '0');
    return Put(digits);
  }
  // This counts the bytes already written plus those still buffered, so it is correct even before
  // the final flush.
  std::uint64_t Bytes() const { return written_ + buffer_.size(); }

private:
  Writer& Put(std::string_view text) {
    buffer_.append(text);
    // The buffer is written out once it passes 1 << 20 = 1,048,576 bytes, so the file receives
    // large blocks. A text is always appended whole before this check.
    if (buffer_.size() > (1 << 20))
      Flush();
    return *this;
  }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    written_ += buffer_.size();
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

// The k-th stop of a route's line, and of its branch's last ten stops.
int LineStop(int route, int k) {
  // Route r's line starts at stop r × 25 and moves 1009 stops per position, wrapped by kStops. For
  // route 2, position 45: (50 + 45405) % 50000 = 45455.
  return (route * 25 + k * 1009) % kStops;
}
// A different step plus 7 gives the branch its own stops. For route 2, position 45: (50 + 45585 +
// 7) % 50000 = 45642, not the line's 45455.
int BranchStop(int route, int k) {
  return (route * 25 + k * 1013 + 7) % kStops;
}

// Stops and routes are written in blocks of their own, so those two files are flushed and closed
// before the large trip and stop-time loops begin.
std::uint64_t Generate(const fs::path& folder) {
  std::uint64_t bytes = 0;
  {
    Writer stops(folder / "stops.txt");
    stops << "stop_id,stop_code,stop_name,stop_desc,stop_lat,stop_lon,zone_id,location_type\n";
    // Stop s gets the id S followed by six zero-padded digits (S000042). The stop_id in
    // stop_times.txt is padded the same way, so the two tables join.
    for (int s = 0; s < kStops; ++s) {
      stops << "S";
      stops.Number(s, 6) << ",";
      stops.Number(s) << ",\"Остановка " << std::to_string(s) << ", сторона А\",,";
      // 100000 plus a remainder below 900000 always has six digits, and substr(1) keeps the last
      // five. For s = 3: 100021 gives 55.00021.
      stops << "55." << std::to_string(100000 + s * 7 % 900000).substr(1) << ",37.";
      stops << std::to_string(100000 + s * 13 % 900000).substr(1) << ",Z1,0\n";
    }
    bytes += stops.Bytes();
  }
  {
    Writer routes(folder / "routes.txt");
    routes << "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    for (int r = 0; r < kRoutes; ++r) {
      routes << "R";
      routes.Number(r, 4) << ",A,";
      // Short names run from 1 to 999 and then repeat: route 0 and route 999 both get 1.
      routes.Number(r % 999 + 1) << ",\"Маршрут " << std::to_string(r) << "\",3\n";
    }
    bytes += routes.Bytes();
  }
  Writer trips(folder / "trips.txt");
  Writer times(folder / "stop_times.txt");
  trips << "route_id,service_id,trip_id,trip_headsign,direction_id,shape_id\n";
  times << "trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign,pickup_type,"
           "drop_off_type,shape_dist_traveled\n";
  for (int r = 0; r < kRoutes; ++r) {
    for (int direction = 0; direction < 2; ++direction) {
      for (int n = 0; n < kTripsPerDirection; ++n) {
        // Ids are padded by adding a power of ten and dropping its leading 1. Route 7, direction
        // 1, trip 3 gives R0007-1-03.
        std::string tripId = "R" + std::to_string(10000 + r).substr(1) + "-" +
                             std::to_string(direction) + "-" + std::to_string(100 + n).substr(1);
        trips << "R";
        trips.Number(r, 4) << ",WD," << tripId << ",Конечная," << std::to_string(direction) << ",\n";
        // The branch trips are n = 4, 9, 14, 19 and 24, which is five of each direction's 25.
        const bool branch = n % 5 == 4;
        for (int k = 0; k < kStopsPerTrip; ++k) {
          // along counts positions from the line's start, so direction 1 visits the same stops in
          // reverse order while stop_sequence (k + 1) still rises from 1.
          const int along = direction == 0 ? k : kStopsPerTrip - 1 - k;
          // Only positions 40 to 49 take branch stops, so a branch trip shares its first 40 stops
          // with the line in both directions.
          const int stop = branch && along >= kStopsPerTrip - 10 ? BranchStop(r, along) : LineStop(r, along);
          // Each trip leaves 20 minutes after the previous one, starting at 6:00, and each stop is
          // 2 minutes later than the last. Trip 24's last stop is at 360 + 480 + 98 = 938 minutes,
          // which is 15:38, so no time passes midnight.
          const int minute = 6 * 60 + n * 20 + k * 2;
          times << tripId << ",";
          times.Number(minute / 60, 2) << ":";
          times.Number(minute % 60, 2) << ":00,";
          times.Number(minute / 60, 2) << ":";
          times.Number(minute % 60, 2) << ":30,S";
          times.Number(stop, 6) << ",";
          times.Number(k + 1) << ",Центр,0,0,";
          times.Number(k * 431) << "\n";
        }
      }
    }
  }
  // trips and times are still open at this point, so Bytes() includes their unflushed buffers.
  // Their destructors write those buffers after this value is computed.
  return bytes + trips.Bytes() + times.Bytes();
}

// Builds the zip from the four CSV files, each deflated at level 1. Any failure to open, add or
// close ends the program with status 2.
void Zip(const fs::path& folder, const fs::path& zipPath) {
  int error = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive)
    std::exit(2);
  for (const char* name : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"}) {
    zip_source_t* source = zip_source_file(archive, (folder / name).c_str(), 0, -1);
    // A null source becomes index -1, so both kinds of failure share one exit.
    const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) : -1;
    if (index < 0)
      std::exit(2);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  if (zip_close(archive) != 0)
    std::exit(2);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Reads the feed in a child process; true when it met both targets.
bool Measure(const char* what, const fs::path& path) {
  // A pipe carries the child's results back to the parent, because the child's numbers exist only
  // in its own process.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    // Only ReadFeed is timed. The peak is read right after it, so the pattern count and the import
    // that follow affect neither number.
    const kx::gtfs::FeedRead read = kx::gtfs::ReadFeed(path.string());
    const double seconds = Seconds(start);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::size_t patterns = 0;
    if (read.feed)
      for (const kx::gtfs::Route& route : read.feed->routes)
        patterns += route.forward.patterns.size() + route.reverse.patterns.size();
    // The import of 50 routes on top of the read: routes made and put into
    // a project's text, as the tool's --out does.
    double importSeconds = 0;
    if (read.feed) {
      const auto importStart = std::chrono::steady_clock::now();
      std::vector<std::string> ids;
      // The 50 routes are spread evenly over the feed at index i × size / 50. With 2,000 routes
      // these are 0, 40, 80, … 1960.
      for (std::size_t i = 0; i < 50 && i < read.feed->routes.size(); ++i)
        ids.push_back(read.feed->routes[i * read.feed->routes.size() / 50].id);
      const kx::gtfs::ImportResult result = kx::gtfs::ImportRoutes(*read.feed, ids);
      pugi::xml_document project;
      kx::InitNewProject(project);
      for (const auto& route : result.routes)
        project.document_element().append_copy(route->document_element());
      // A short import or an empty serialized project exits with status 4, which the parent sees
      // as a failure.
      if (result.routes.size() != ids.size() || kx::SerializeDocument(project).empty())
        ::_exit(4);
      importSeconds = Seconds(importStart);
    }
    char line[512];
    // The error message comes last, so the five numbers that sscanf parses come before any free
    // text.
    const int n = std::snprintf(line, sizeof line, "%.2f %.1f %zu %zu %.3f %s", seconds,
                                static_cast<double>(usage.ru_maxrss) / 1024.0,
                                read.feed ? read.feed->routes.size() : 0, patterns, importSeconds,
                                read.error.message.c_str());
    if (::write(pipeEnds[1], line, static_cast<std::size_t>(n)) != n)
      ::_exit(3);
    ::_exit(read.feed ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  // The buffer is zero-filled and read with one byte to spare, so it is always a terminated string
  // for both sscanf and the failure message.
  char line[512] = {};
  const ssize_t n = ::read(pipeEnds[0], line, sizeof line - 1);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  double seconds = 0;
  double peakMb = 0;
  std::size_t routes = 0;
  std::size_t patterns = 0;
  double importSeconds = 0;
  // A read fails when no line arrived, when the five numbers do not parse, or when the child did
  // not exit with 0. Exits 1 (no feed), 3 and 4 all count as failures.
  if (n <= 0 ||
      std::sscanf(line, "%lf %lf %zu %zu %lf", &seconds, &peakMb, &routes, &patterns,
                  &importSeconds) != 5 ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("%-7s failed: %s\n", what, line);
    return false;
  }
  // ru_maxrss is in kilobytes on Linux, so peakMb is in MB. The read must stay under 10 s and 1024
  // MB, and the read plus the import must also stay under 10 s together.
  const bool met = seconds < 10 && peakMb < 1024 && seconds + importSeconds < 10;
  std::printf("%-7s ReadFeed %.2f s, peak %.0f MB (%zu routes, %zu patterns); 50 routes made "
              "into a project %.3f s more%s\n",
              what, seconds, peakMb, routes, patterns, importSeconds,
              met ? "" : "  -- over the target");
  return met;
}

} // namespace

int main(int argc, char** argv) {
  // Any argument is used as the folder and kept afterwards. With no argument, a folder named by
  // the process id under the temporary folder is used and removed at the end.
  const bool keep = argc > 1;
  fs::path folder = keep ? fs::path(argv[1]) : fs::temp_directory_path() /
                                                   ("kxbench-gtfs-" + std::to_string(::getpid()));
  // Generation writes into folder/feed, and the zip goes beside it as folder/feed.zip rather than
  // inside the folder being zipped.
  fs::create_directories(folder / "feed");
  auto start = std::chrono::steady_clock::now();
  const std::uint64_t bytes = Generate(folder / "feed");
  std::printf("generated %.0f MB of CSV in %.1f s\n", static_cast<double>(bytes) / 1e6, Seconds(start));
  start = std::chrono::steady_clock::now();
  Zip(folder / "feed", folder / "feed.zip");
  std::printf("zipped to %.0f MB in %.1f s\n",
              static_cast<double>(fs::file_size(folder / "feed.zip")) / 1e6, Seconds(start));
  // stdout is flushed before fork, so the children do not inherit and print again what is still
  // buffered.
  std::fflush(stdout);
  const bool folderMet = Measure("folder", folder / "feed");
  const bool zipMet = Measure("zip", folder / "feed.zip");
  if (!keep) {
    // Removal errors are ignored, so a partly removed folder does not change the exit status.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // The exit status is 0 only when both the folder read and the zip read met their targets.
  return folderMet && zipMet ? 0 : 1;
}
