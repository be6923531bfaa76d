// The player against a fake output that plays at a chosen speed and records
// what it was given: the program's PCM arrives whole, from the player's own
// thread; a stop, a new program or the player's end cut it off at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeSink.h"
#include "TestSupport.h"
#include "audio/ProgramMixer.h"
#include "ui/AudioPlayer.h"

namespace kx {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// The upper bound for each wait on the player's end or the sink's closing.
constexpr int kWaitMs = 5000;

std::string Fixture(const std::string& name) {
  return std::string(KX_TEST_DATA_DIR) + "/audio/" + name;
}

// Each output session the player opens makes a new FakeSink that records into the shared log.
// `speed` sets how fast the sink consumes audio, and opens=false makes opening the sink fail.
// events records Started and Stopped in the order they were emitted.
struct Rig {
  explicit Rig(double speed, bool opens = true)
      : log(std::make_shared<SinkLog>()),
        player(std::make_unique<AudioPlayer>(
            [log = log, speed, opens] { return std::make_unique<FakeSink>(log, speed, opens); }, kRate, kChannels)) {
    QObject::connect(player.get(), &AudioPlayer::Started, [this] { events << QStringLiteral("Started"); });
    QObject::connect(player.get(), &AudioPlayer::Stopped, [this] { events << QStringLiteral("Stopped"); });
  }
  std::shared_ptr<SinkLog> log;
  std::unique_ptr<AudioPlayer> player;
  QStringList events;
};

// The program as the mixer renders it, in bytes.
std::string Rendered(const PlayProgram& program) {
  ProgramMixer mixer(program, kRate, kChannels);
  std::string bytes;
  std::vector<std::int16_t> chunk(4096 * kChannels);
  while (!mixer.Finished()) {
    const std::size_t got = mixer.Render(chunk.data(), 4096);
    bytes.append(reinterpret_cast<const char*>(chunk.data()), got * kChannels * sizeof(std::int16_t));
  }
  return bytes;
}

const QStringList kOnce = {QStringLiteral("Started"), QStringLiteral("Stopped")};

TEST(AudioPlayer, PlaysTheWholeProgramOffTheUiThreadAndStopsAtItsEnd) {
  const PlayProgram programs[] = {
      {{Fixture("cbr-mono.mp3"), 0.0}},
      {{Fixture("vbr-stereo.mp3"), 0.5}, {Fixture("no-such-file.mp3"), 0.2}, {Fixture("cbr-mono.mp3"), 0.0}},
  };
  for (const PlayProgram& program : programs) {
    SCOPED_TRACE(program.size());
    // At 20 times speed the 1.5 s program ends well inside kWaitMs.
    Rig rig(20.0);
    ASSERT_TRUE(rig.player->Available());
    rig.player->Play(program);
    EXPECT_TRUE(rig.player->Playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.player->Playing(); }, kWaitMs));
    EXPECT_EQ(rig.events, kOnce);
    // One session per play, opened at the player's rate and channel count and closed at the end.
    ASSERT_EQ(rig.log->Count(), 1u);
    const SinkLog::Session session = rig.log->At(0);
    EXPECT_EQ(session.rate, kRate);
    EXPECT_EQ(session.channels, kChannels);
    EXPECT_TRUE(session.closed);
    const std::string expected = Rendered(program);
    // Both programs end with the 1.5 s file.
    EXPECT_NEAR(static_cast<double>(expected.size()) / (kRate * kChannels * 2), 1.5, 0.03);
    // The sink must receive exactly the mixer's bytes, with nothing dropped or added.
    EXPECT_TRUE(session.bytes == expected) << session.bytes.size() << " bytes, not " << expected.size();
    EXPECT_TRUE(rig.log->offUiThread);
  }
}

TEST(AudioPlayer, StopCutsTheOutputOffAtOnce) {
  Rig rig(1.0);
  rig.player->Play({{Fixture("cbr-mono.mp3"), 0.0}});
  // At normal speed, 300 ms into the 1.5 s file.
  QTest::qWait(300);
  rig.player->Stop();
  EXPECT_FALSE(rig.player->Playing());
  EXPECT_EQ(rig.events, kOnce);
  const std::size_t atStop = rig.log->At(0).bytes.size();
  EXPECT_GT(atStop, 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.log->At(0).closed; }, kWaitMs));
  QTest::qWait(200);
  // No bytes arrive after Stop, and fewer than half of the program's bytes were written.
  EXPECT_EQ(rig.log->At(0).bytes.size(), atStop);
  EXPECT_LT(atStop, Rendered({{Fixture("cbr-mono.mp3"), 0.0}}).size() / 2);
  EXPECT_EQ(rig.events, kOnce) << "no second Stopped from the end";
  // A second Stop emits nothing.
  rig.player->Stop();
  EXPECT_EQ(rig.events, kOnce) << "stopping twice is stopping once";
}

TEST(AudioPlayer, PlayWhilePlayingReplacesTheProgram) {
  Rig rig(4.0);
  rig.player->Play({{Fixture("cbr-mono.mp3"), 0.0}});
  QTest::qWait(100);
  const PlayProgram second = {{Fixture("vbr-stereo.mp3"), 0.25}};
  rig.player->Play(second);
  EXPECT_TRUE(rig.player->Playing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.player->Playing(); }, kWaitMs));
  // Replacing the program closes the first session and reports a Started and Stopped pair for each
  // program.
  EXPECT_EQ(rig.events, kOnce + kOnce);
  ASSERT_EQ(rig.log->Count(), 2u);
  EXPECT_TRUE(rig.log->At(0).closed);
  EXPECT_LT(rig.log->At(0).bytes.size(), Rendered({{Fixture("cbr-mono.mp3"), 0.0}}).size());
  EXPECT_TRUE(rig.log->At(1).bytes == Rendered(second));
}

TEST(AudioPlayer, ClosingWhilePlayingReturnsPromptly) {
  Rig rig(1.0);
  rig.player->Play({{Fixture("cbr-mono.mp3"), 0.0}, {Fixture("vbr-stereo.mp3"), 0.1}});
  QTest::qWait(150);
  QElapsedTimer clock;
  clock.start();
  // Destroying the player mid-play must return within 500 ms, with the open sink closed.
  rig.player.reset();
  EXPECT_LT(clock.elapsed(), 500);
  ASSERT_EQ(rig.log->Count(), 1u);
  EXPECT_TRUE(rig.log->At(0).closed);
  // Destroyed at once, whether or not its thread has taken the program yet.
  for (int i = 0; i < 20; ++i) {
    Rig early(1.0);
    early.player->Play({{Fixture("cbr-mono.mp3"), 0.0}});
    early.player.reset();
    for (std::size_t k = 0; k < early.log->Count(); ++k) {
      EXPECT_TRUE(early.log->At(k).closed);
    }
  }
}

TEST(AudioPlayer, OutputThatFailsToOpenEndsThePlay) {
  Rig rig(1.0, false);
  rig.player->Play({{Fixture("cbr-mono.mp3"), 0.0}});
  // A sink that fails to open still gives exactly one Started and one Stopped.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.player->Playing(); }, kWaitMs));
  EXPECT_EQ(rig.events, kOnce);
}

TEST(AudioPlayer, WithoutASoundDeviceSaysSoAndPlaysNothing) {
  if (!QMediaDevices::audioOutputs().isEmpty())
    GTEST_SKIP() << "this machine has a sound output";
  // Default-constructed, so it uses the machine's real output; this test runs only where there is
  // none.
  AudioPlayer player;
  QStringList events;
  QObject::connect(&player, &AudioPlayer::Started, [&] { events << QStringLiteral("Started"); });
  QObject::connect(&player, &AudioPlayer::Stopped, [&] { events << QStringLiteral("Stopped"); });
  EXPECT_FALSE(player.Available());
  EXPECT_EQ(player.UnavailableText(), QStringLiteral("Нет устройства вывода звука"));
  QElapsedTimer clock;
  clock.start();
  player.Play({{Fixture("cbr-mono.mp3"), 0.0}});
  player.Stop();
  // Play and Stop return within 100 ms and emit no signal.
  EXPECT_LT(clock.elapsed(), 100);
  EXPECT_FALSE(player.Playing());
  QTest::qWait(50);
  EXPECT_TRUE(events.isEmpty());
}

// Only where there is a sound card (or a sound server's null output): the
// real output takes the program in real time and reports its end.
TEST(AudioPlayer, WithASoundDevicePlaysInRealTime) {
  if (QMediaDevices::audioOutputs().isEmpty())
    GTEST_SKIP() << "no sound output here";
  AudioPlayer player;
  ASSERT_TRUE(player.Available());
  QElapsedTimer clock;
  clock.start();
  player.Play({{Fixture("cbr-mono.mp3"), 0.0}, {Fixture("vbr-stereo.mp3"), 0.5}});
  ASSERT_TRUE(player.Playing());
  // A sound server may add a second or more of its own latency.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 2 * kWaitMs));
  // Real time: the program ends with the 1.5 s file, so its end cannot come sooner than about 1400
  // ms.
  EXPECT_GT(clock.elapsed(), 1400);
  player.Play({{Fixture("cbr-mono.mp3"), 0.0}});
  QTest::qWait(200);
  clock.restart();
  player.Stop();
  // Stopping the real output also returns within 100 ms.
  EXPECT_LT(clock.elapsed(), 100);
}

} // namespace
} // namespace kx
