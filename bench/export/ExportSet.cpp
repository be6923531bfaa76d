#include "ExportSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "SyntheticProject.h"
#include "audio/MpegHeader.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"

namespace kx::bench {

namespace fs = std::filesystem;

namespace {

// The audio frames of a real encoded file (lame, 64 kbit/s, 22050 Hz mono),
// without its leading information frame. The first audio frame takes nothing
// from the bit reservoir, so the frames can be repeated end to end and every
// repetition decodes as the original does.
const std::vector<std::string>& AudioFrames() {
  static const std::vector<std::string> frames = [] {
    std::ifstream in(KX_MP3_FIXTURE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t pos = bytes.size() >= 10 ? kx::audio::Id3v2Length(data) : 0;
    std::vector<std::string> out;
    while (pos + 4 <= bytes.size()) {
      const auto header = kx::audio::ReadMpegHeader(data + pos);
      if (!header || pos + header->frameBytes > bytes.size())
        break;
      out.push_back(bytes.substr(pos, header->frameBytes));
      pos += header->frameBytes;
    }
    if (out.size() < 2) {
      std::fprintf(stderr, "no MPEG audio frames in %s\n", KX_MP3_FIXTURE);
      std::abort();
    }
    out.erase(out.begin()); // the encoder's information frame
    return out;
  }();
  return frames;
}

// An announcement of the file, as the set's project names it.
std::string File(const std::string& name) {
  return "<File><FileName>" + name + "</FileName><DelayLen>1000</DelayLen></File>";
}

} // namespace

// Whole frames, repeated from the first, up to at most `bytes`.
void WriteMp3File(const fs::path& path, std::size_t bytes) {
  const std::vector<std::string>& frames = AudioFrames();
  std::string data;
  data.reserve(bytes);
  for (std::size_t i = 0; data.size() + frames[i % frames.size()].size() <= bytes; ++i)
    data += frames[i % frames.size()];
  std::ofstream(path, std::ios::binary)
      .write(data.data(), static_cast<std::streamsize>(data.size()));
}

ExportSetup::ExportSetup() : root(MakeTempFolder("kx_export_bench_")), sources(root / "mp3") {
  fs::create_directories(sources);
  for (int i = 0; i < kSmallFiles + kLargeFiles; ++i) {
    const bool large = i >= kSmallFiles;
    fs::path path = sources / ((large ? "long" : "short") + std::to_string(i) + ".mp3");
    WriteMp3File(path, large ? kLargeBytes : kSmallBytes);
    files.push_back(path.string());
  }
  std::string xml = "<Project Version=\"KXRouteProjectFile 1.0\">";
  const std::size_t perRoute = files.size() / kRoutes;
  for (int r = 0; r < kRoutes; ++r) {
    std::string stations;
    for (std::size_t i = r * perRoute; i < (r + 1) * perRoute; ++i)
      stations += "<Station><Name>Остановка " + std::to_string(i) + "</Name><Files>" +
                  File(files[i]) + "</Files></Station>";
    xml += "<Route><Name>Маршрут " + std::to_string(r) + "</Name><NumRoute>" +
           std::to_string(r + 1) + "</NumRoute><StationsForward>" + stations +
           "</StationsForward><StationsReverse>" + stations + "</StationsReverse></Route>";
  }
  xml += "</Project>";
  if (!kx::ParseDocument(xml, project))
    std::abort();
  totalBytes = kx::ScanProject(project).TotalSize;
}

ExportSetup::~ExportSetup() {
  fs::remove_all(root);
}

fs::path ExportSetup::FreshDestination() {
  fs::remove_all(root / "dest");
  ::sync();
  return root / "dest";
}

ExportSetup& Setup() {
  static ExportSetup setup;
  return setup;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace kx::bench
