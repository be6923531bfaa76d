#pragma once

// What an announcement's MP3 file holds: whether it is MPEG audio at all, its
// format, its exact length and whether it is damaged.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kx {

struct Mp3Facts {
  enum class Verdict { Ok, Damaged, NotMpeg };
  Verdict verdict = Verdict::NotMpeg;
  std::string version; // "MPEG-1", "MPEG-2" or "MPEG-2.5"
  int layer = 0;
  long sampleRate = 0;
  int channels = 0;
  bool variableBitRate = false;
  int bitRate = 0; // kbit/s, the average one when the rate varies
  // Exact length from a scan of every frame.
  double seconds = 0.0;
  // What is wrong and where, in the operator's words; empty when Ok.
  std::string problem;
  // Why the file is not MPEG audio or could not be read.
  std::string error;
  // Both are in the session's language when the file is read (a cache keeps
  // them so: the language is chosen once, at start-up).
};

// Reads the file through the decoder, frame by frame, without holding it in
// memory. Safe to call from several threads at once.
Mp3Facts ProbeMp3(const std::string& path);

// The same for a regular file of `size` bytes that is already open for
// reading as `fd` (left open).
Mp3Facts ProbeMp3Open(int fd, std::int64_t size);

// "1,50": seconds with two decimals and the language's decimal separator
// (a comma in Russian, a point in English).
std::string FormatSeconds(double seconds);

// One line for a person in the session's language: "MPEG-2 Layer III, 22050
// Гц, моно, 64 кбит/с (постоянный), 1,50 с", "повреждён: <problem>" or the error.
std::string DescribeMp3(const Mp3Facts& facts);

// Facts kept for the run by path, size and modification time, so that lists
// and scans read a file once; a changed file is read again. Thread-safe.
class Mp3Cache {
public:
  using Probe = std::function<Mp3Facts(const std::string&)>;
  Mp3Cache() = default;
  // Reads every file through `probe` instead.
  explicit Mp3Cache(Probe probe);

  Mp3Facts Get(const std::string& path);
  // The same for a file already open as `fd`, with the size and modification
  // time its fstat gave: read through the descriptor when not known.
  Mp3Facts GetOpen(const std::string& path, int fd, std::int64_t size, std::int64_t modifiedNs);

private:
  struct Entry {
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    Mp3Facts facts;
  };
  std::optional<Mp3Facts> Known(const std::string& path, std::int64_t size, std::int64_t modifiedNs);
  void Remember(const std::string& path, std::int64_t size, std::int64_t modifiedNs, const Mp3Facts& facts);

  Probe probe_ = ProbeMp3;
  bool ownProbe_ = false;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// The cache every window and scan of this run shares.
Mp3Cache& SharedMp3Cache();

// The facts of every path, in order, read through the cache on all cores
// (a path named twice is read once).
std::vector<Mp3Facts> ProbeMp3Files(const std::vector<std::string>& paths,
                                    Mp3Cache& cache = SharedMp3Cache());

} // namespace kx
