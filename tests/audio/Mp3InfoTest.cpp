// Judging announcement files: format, exact length, damage and where it is.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/FrameWalk.h"
#include "audio/Mp3Info.h"

namespace kx {
namespace {

using Verdict = Mp3Facts::Verdict;

struct ProbeCase {
  const char* file;
  Verdict verdict;
  const char* version;
  int layer;
  long sampleRate;
  int channels;
  bool variable;
  double seconds;      // checked to 30 ms
  const char* problem;
};

TEST(ProbeMp3, JudgesEachFixture) {
  const ProbeCase cases[] = {
      {"cbr-mono.mp3", Verdict::Ok, "MPEG-2", 3, 22050, 1, false, 1.5, ""},
      {"vbr-stereo.mp3", Verdict::Ok, "MPEG-2", 3, 16000, 2, true, 1.0, ""},
      {"id3v2-tagged.mp3", Verdict::Ok, "MPEG-2", 3, 22050, 1, false, 60 * 576 / 22050.0, ""},
      {"cut-mid-frame.mp3", Verdict::Damaged, "MPEG-2", 3, 22050, 1, false, 0.76,
       "последний кадр обрезан на 0,76 с"},
      {"cut-first-frame.mp3", Verdict::Damaged, "MPEG-2", 3, 22050, 1, false, 0.0,
       "последний кадр обрезан на 0,00 с"},
      {"junk-between-frames.mp3", Verdict::Damaged, "MPEG-2", 3, 22050, 1, false, 1.5,
       "посторонние байты между кадрами на 0,50 с"},
      {"zero-padded.mp3", Verdict::Damaged, "MPEG-2", 3, 22050, 1, false, 1.5,
       "нулевые байты после последнего кадра на 1,50 с"},
  };
  // Twice: the decoder a thread keeps carries nothing from one file to the next.
  for (int pass = 0; pass < 2; ++pass) {
    for (const ProbeCase& c : cases) {
      SCOPED_TRACE(c.file);
      const Mp3Facts facts = ProbeMp3(test::AudioFile(c.file));
      EXPECT_EQ(facts.verdict, c.verdict) << facts.problem << facts.error;
      EXPECT_EQ(facts.version, c.version);
      EXPECT_EQ(facts.layer, c.layer);
      EXPECT_EQ(facts.sampleRate, c.sampleRate);
      EXPECT_EQ(facts.channels, c.channels);
      EXPECT_EQ(facts.variableBitRate, c.variable);
      EXPECT_NEAR(facts.seconds, c.seconds, 0.03);
      EXPECT_EQ(facts.error, "");
      EXPECT_EQ(facts.problem, c.problem);
    }
  }
}

// Files made here from a sound one: tags around it are fine, anything else
// after its last frame is damage, and nothing before a frame header is MPEG.
TEST(ProbeMp3, TagsJunkAndForeignFiles) {
  const test::TempDir folder;
  const std::string sound = test::ReadFileBytes(test::AudioFile("cbr-mono.mp3"));
  // An ID3v2 tag of 20 bytes of frames, with a footer flag off.
  const std::string id3v2 = std::string("ID3\x04\x00\x00\x00\x00\x00\x14", 10) + std::string(20, 'x');
  const std::string id3v1 = "TAG" + std::string(125, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    Verdict verdict;
    const char* said; // the problem or the error
  };
  const Case cases[] = {
      {"tags.mp3", id3v2 + sound + id3v1, Verdict::Ok, ""},
      {"text-after.mp3", sound + "trailing text", Verdict::Damaged,
       "посторонние байты после последнего кадра на 1,50 с"},
      {"tag-then-junk.mp3", sound + id3v1 + "x", Verdict::Damaged,
       "посторонние байты после последнего кадра на 1,50 с"},
      {"cut-header.mp3", sound + "\xFF\xF3", Verdict::Damaged, "последний кадр обрезан на 1,50 с"},
      {"tag-only.mp3", id3v2, Verdict::NotMpeg, "не является файлом MP3"},
      {"tag-then-text.mp3", id3v2 + "<kml/>", Verdict::NotMpeg, "не является файлом MP3"},
      {"junk-first.mp3", "x" + sound, Verdict::NotMpeg, "не является файлом MP3"},
      {"bad-rate.mp3", std::string("\xFF\xF3\xF0\xC4", 4) + sound.substr(4), Verdict::NotMpeg,
       "не является файлом MP3"},
      {"three-bytes.mp3", "\xFF\xF3\x80", Verdict::NotMpeg, "не является файлом MP3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mp3Facts facts = ProbeMp3(folder.Write(c.name, c.bytes));
    EXPECT_EQ(facts.verdict, c.verdict);
    EXPECT_EQ(c.verdict == Verdict::NotMpeg ? facts.error : facts.problem, c.said);
    if (c.verdict != Verdict::NotMpeg) {
      EXPECT_NEAR(facts.seconds, 1.5, 0.03);
    }
  }
  EXPECT_EQ(ProbeMp3(folder.File("missing.mp3")).error, "файл не найден");
  const std::string locked = folder.Write("locked.mp3", test::ReadFileBytes(test::AudioFile("cbr-mono.mp3")));
  ::chmod(locked.c_str(), 0);
  if (::access(locked.c_str(), R_OK) != 0) { // not as root
    EXPECT_EQ(ProbeMp3(locked).error, "не удалось открыть файл");
  }
  EXPECT_EQ(ProbeMp3(folder.File("")).verdict, Verdict::NotMpeg); // the folder itself
}

void ExpectSameFacts(const Mp3Facts& walked, const Mp3Facts& decoded) {
  EXPECT_EQ(walked.verdict, decoded.verdict);
  EXPECT_EQ(walked.version, decoded.version);
  EXPECT_EQ(walked.layer, decoded.layer);
  EXPECT_EQ(walked.sampleRate, decoded.sampleRate);
  EXPECT_EQ(walked.channels, decoded.channels);
  EXPECT_EQ(walked.variableBitRate, decoded.variableBitRate);
  EXPECT_EQ(walked.bitRate, decoded.bitRate);
  EXPECT_EQ(walked.seconds, decoded.seconds); // to the sample
  EXPECT_EQ(walked.problem, decoded.problem);
  EXPECT_EQ(walked.error, decoded.error);
}

// Whether the quick walk alone answers for the file.
bool Walked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0)
    return false;
  audio::FileWindow window(fd, info.st_size);
  const unsigned char* head = window.At(0, 10);
  const std::int64_t start = head ? static_cast<std::int64_t>(audio::Id3v2Length(head)) : 0;
  head = window.At(start, 4);
  const std::optional<audio::MpegHeader> first = head ? audio::ReadMpegHeader(head) : std::nullopt;
  const bool walked = first && audio::WalkPlainFrames(window, info.st_size, start, *first);
  ::close(fd);
  return walked;
}

// The first frame of a file without an information frame, alone.
std::string LoneFrame() {
  const std::string bytes = test::ReadFileBytes(test::AudioFile("no-info-frame.mp3"));
  const auto header = audio::ReadMpegHeader(reinterpret_cast<const unsigned char*>(bytes.data()));
  return header ? bytes.substr(0, header->frameBytes) : std::string();
}

// The walk answers for plain files of every kind an encoder makes, exactly as
// the decoder would; anything else it leaves to the decoder.
TEST(ProbeMp3, QuickWalkAgreesWithTheDecoder) {
  const test::TempDir folder;
  const std::string sound = test::ReadFileBytes(test::AudioFile("cbr-mono.mp3"));
  const std::string id3v2 = std::string("ID3\x04\x00\x00\x00\x00\x00\x14", 10) + std::string(20, 'x');
  const std::string id3v1 = "TAG" + std::string(125, ' ');
  const std::pair<std::string, bool> cases[] = {
      {test::AudioFile("cbr-mono.mp3"), true},          // an information frame, MPEG-2
      {test::AudioFile("vbr-stereo.mp3"), true},        // Xing, a first frame within the delay
      {test::AudioFile("id3v2-tagged.mp3"), true},      // no information frame, both tags
      {test::AudioFile("vbr-mpeg1-32k.mp3"), true},
      {test::AudioFile("crc-protected.mp3"), true},
      {test::AudioFile("no-info-frame.mp3"), true},
      {test::AudioFile("vbr-mpeg25-stereo.mp3"), true},
      {test::AudioFile("abr-8k.mp3"), true},
      {folder.Write("tags.mp3", id3v2 + sound + id3v1), true},
      {test::AudioFile("free-format.mp3"), false},
      {test::AudioFile("shorter-than-delay.mp3"), true}, // padding below the decoder delay
      {test::AudioFile("info-count-huge.mp3"), false},
      {test::AudioFile("junk-between-frames.mp3"), false},
      {test::AudioFile("cut-mid-frame.mp3"), false},
      {test::AudioFile("zero-padded.mp3"), false},
      {folder.Write("tag-then-junk.mp3", sound + id3v1 + "x"), false},
      {folder.Write("info-count-short.mp3", sound.substr(0, sound.size() - 100)), false},
      {folder.Write("lone-frame.mp3", LoneFrame()), false}, // the decoder drops it
  };
  for (const auto& [path, walked] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Walked(path), walked);
    ExpectSameFacts(ProbeMp3(path), audio::ProbeMp3ThroughDecoder(path));
  }
  // An information frame without the encoder's delay and padding: the
  // decoder still counts its own delay off the length.
  std::string plainInfo = sound;
  plainInfo[4 + 9 + 8 + 4 + 4 + 100 + 4] = '\0'; // no encoder named: no extension
  const std::string plainPath = folder.Write("info-without-delay.mp3", plainInfo);
  EXPECT_TRUE(Walked(plainPath));
  ExpectSameFacts(ProbeMp3(plainPath), audio::ProbeMp3ThroughDecoder(plainPath));

  // A stated frame count that is not the file's own: the decoder's reading.
  std::string fewer = sound;
  fewer[4 + 9 + 8 + 3] = static_cast<char>(fewer[4 + 9 + 8 + 3] - 1);
  const std::string path = folder.Write("info-count-fewer.mp3", fewer);
  EXPECT_FALSE(Walked(path));
  ExpectSameFacts(ProbeMp3(path), audio::ProbeMp3ThroughDecoder(path));
}

TEST(DescribeMp3, OneLinePerVerdict) {
  const std::pair<const char*, const char*> cases[] = {
      {"cbr-mono.mp3", "MPEG-2 Layer III, 22050 Гц, моно, 64 кбит/с (постоянный), 1,50 с"},
      {"vbr-stereo.mp3", "MPEG-2 Layer III, 16000 Гц, стерео, 14 кбит/с (переменный), 1,00 с"},
      {"cut-mid-frame.mp3", "повреждён: последний кадр обрезан на 0,76 с"},
      {"kml-renamed.mp3", "не является файлом MP3"},
      {"empty.mp3", "не является файлом MP3: файл пуст"},
  };
  for (const auto& [file, line] : cases) {
    EXPECT_EQ(DescribeMp3(ProbeMp3(test::AudioFile(file))), line) << file;
  }
  EXPECT_EQ(FormatSeconds(0.004), "0,00");
  EXPECT_EQ(FormatSeconds(59.999), "60,00");
  EXPECT_EQ(FormatSeconds(3.205), "3,21");
}

TEST(Mp3Cache, ReadsAFileOnceUntilItChanges) {
  const test::TempDir folder;
  const std::string path = folder.Write("a.mp3", test::ReadFileBytes(test::AudioFile("cbr-mono.mp3")));
  std::atomic<int> probes = 0;
  Mp3Cache cache([&probes](const std::string& file) {
    ++probes;
    return ProbeMp3(file);
  });
  EXPECT_EQ(cache.Get(path).verdict, Verdict::Ok);
  EXPECT_EQ(cache.Get(path).verdict, Verdict::Ok);
  EXPECT_EQ(probes, 1);

  // Same size, new modification time: read again.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                             std::chrono::seconds(5));
  EXPECT_EQ(cache.Get(path).verdict, Verdict::Ok);
  EXPECT_EQ(probes, 2);

  // New content and size: the new facts, not the remembered ones.
  folder.Write("a.mp3", "<kml/>");
  EXPECT_EQ(cache.Get(path).verdict, Verdict::NotMpeg);
  EXPECT_EQ(probes, 3);

  // Many threads on a few files: each file read once more at most, same answers.
  const std::string other = folder.Write("b.mp3", test::ReadFileBytes(test::AudioFile("vbr-stereo.mp3")));
  EXPECT_EQ(cache.Get(other).verdict, Verdict::Ok);
  const int before = probes;
  std::vector<std::thread> threads;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (cache.Get(i % 2 ? path : other).verdict != (i % 2 ? Verdict::NotMpeg : Verdict::Ok))
          ++wrong;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(probes, before);
}

} // namespace
} // namespace kx
