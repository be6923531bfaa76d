// The station timeline strip: what it lays out for a station, its dwell and
// door controls, the play button and the red bars.
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "project/Announcements.h"
#include "ui/TimelineStrip.h"

namespace kx {
namespace {

// Builds a station file that starts `delayMs` after the point chosen by `delayStart`. `shared`
// names an entry of the shared list to wait on. The narrowing casts mean callers keep `delayStart`
// and `shared` within 0..255.
TSingleFile Delay(const char* name, int delayStart, int delayMs, int shared = kNoSharedFile) {
  TSingleFile file;
  file.FileName = name;
  file.DelayStart = static_cast<std::uint8_t>(delayStart);
  file.DelayLen = delayMs;
  file.SharedFileIdx = static_cast<std::uint8_t>(shared);
  return file;
}

// A file with `PlayOn` set, which the strip places at the door time rather than by its own delay.
TSingleFile Input(const char* name) {
  TSingleFile file = Delay(name, 0, 0);
  file.PlayOn = 1;
  return file;
}

class TimelineStripTest : public ::testing::Test {
protected:
  // The strip is shown for real in `SetUp`, so geometry, painting and mouse coordinates behave as
  // on screen.
  std::unique_ptr<TimelineStrip> strip = std::make_unique<TimelineStrip>();
  // Held through a `shared_ptr` so that the length lookup given to the strip keeps seeing later
  // edits to this map, which `Refresh` then picks up.
  std::shared_ptr<std::map<std::string, double>> lengths =
      std::make_shared<std::map<std::string, double>>();

  void SetUp() override {
    strip->resize(900, 220);
    strip->show();
    // Waits until the window is exposed; canvas grabs and simulated clicks depend on a laid-out,
    // visible widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
  }

  void Show(std::vector<TSingleFile> files, std::vector<TSingleFile> shared,
            std::map<std::string, double> known) {
    *lengths = std::move(known);
    // The lambda copies the pointer, not the map, so it stays valid and current after `Show`
    // returns.
    auto source = lengths;
    strip->SetStation(std::move(files), std::move(shared),
                      [source](const std::string& path) -> std::optional<double> {
                        auto found = source->find(path);
                        // An unknown path gives no length; the strip then marks the item with
                        // `durationKnown` false.
                        if (found == source->end())
                          return std::nullopt;
                        return found->second;
                      });
  }

  const TimelineItem& Item(const std::string& name) {
    for (const TimelineItem& item : strip->Items()) {
      if (item.fileName == name)
        return item;
    }
    // Reports the miss but still returns a reference: a default item that outlives the call, so
    // the test can go on.
    ADD_FAILURE() << "no item " << name;
    static TimelineItem none;
    return none;
  }

  template <class T> T* Child(const char* name) {
    T* child = strip->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Whether the bar colour of faulty items appears in the canvas column.
  bool RedInColumn(int x) {
    QWidget* canvas = Child<QWidget>("timelineCanvas");
    QImage image = canvas->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) == QColor(220, 60, 60))
        return true;
    }
    return false;
  }
};

TEST_F(TimelineStripTest, ShowsTheStationAndFollowsLengths) {
  EXPECT_EQ(strip->objectName(), QStringLiteral("StationTimeline"));
  // `next.mp3` waits on shared entry 1 (shown to users as announcement 2). The unreferenced shared
  // entry 0 yields no item, hence three items.
  Show({Delay("/sounds/in.mp3", 0, 1000), Delay("next.mp3", 3, 500, 1)},
       {Delay("unused.mp3", 0, 0), Delay("shared.mp3", 0, 2000)},
       {{"/sounds/in.mp3", 3.0}, {"shared.mp3", 2.0}});
  const auto& items = strip->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].fileName, "/sounds/in.mp3");
  // 1000 ms delay gives start 1.0; adding the known length of 3.0 gives end 4.0.
  EXPECT_DOUBLE_EQ(items[0].start, 1.0);
  EXPECT_DOUBLE_EQ(items[0].end, 4.0);
  EXPECT_EQ(items[1].waitText, "после общего объявления 2");
  // Expected values fit shared.mp3 running 2.0→4.0 (2000 ms delay, 2.0 s length), plus next's 0.5
  // s delay.
  EXPECT_DOUBLE_EQ(items[1].start, 4.5);
  EXPECT_EQ(items[2].source, TimelineSource::Shared);
  EXPECT_EQ(items[2].index, 1);
  EXPECT_FALSE(items[1].durationKnown);

  (*lengths)["shared.mp3"] = 6.0;
  (*lengths)["next.mp3"] = 1.0;
  strip->Refresh();
  // With the shared length raised to 6.0, the shared item ends at 8.0, so next starts at 8.5.
  EXPECT_DOUBLE_EQ(Item("next.mp3").start, 8.5);
  EXPECT_TRUE(Item("next.mp3").durationKnown);
}

TEST_F(TimelineStripTest, DwellTimeMovesLeaveBarsAndTheDoorUntilItIsPlaced) {
  auto* dwell = Child<QSpinBox>("sbDwellTime");
  auto* door = Child<QDoubleSpinBox>("sbDoorTime");
  ASSERT_TRUE(dwell && door);
  EXPECT_EQ(dwell->minimum(), 1);
  EXPECT_EQ(dwell->maximum(), 600);
  EXPECT_EQ(dwell->value(), 20);
  Show({Delay("enter", 0, 0), Delay("leave", 2, 1500), Input("door")}, {}, {});
  // `leave` (delayStart 2) is timed from the dwell end: 20 + 1.5 = 21.5. The door input sits at
  // dwell minus 5, i.e. 15.
  EXPECT_DOUBLE_EQ(Item("leave").start, 21.5);
  EXPECT_DOUBLE_EQ(Item("door").start, 15.0);

  dwell->setValue(40);
  EXPECT_DOUBLE_EQ(Item("leave").start, 41.5);
  EXPECT_DOUBLE_EQ(Item("enter").start, 0.0);
  EXPECT_DOUBLE_EQ(Item("door").start, 35.0);

  // Setting the door spin box fixes the door time; later dwell changes no longer move it.
  door->setValue(12.5); // typed: the door stays where the user put it
  EXPECT_DOUBLE_EQ(Item("door").start, 12.5);
  dwell->setValue(30);
  EXPECT_DOUBLE_EQ(Item("door").start, 12.5);
  EXPECT_DOUBLE_EQ(Item("leave").start, 31.5);
}

TEST_F(TimelineStripTest, DraggingTheDoorMarkerMovesInputBars) {
  Show({Delay("enter", 0, 0), Input("door"), Delay("after", 1, 0)}, {},
       {{"enter", 2.0}, {"door", 3.0}, {"after", 1.0}});
  QWidget* canvas = Child<QWidget>("timelineCanvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_DOUBLE_EQ(Item("door").start, 15.0);

  // Near the bottom edge of the canvas, the row the door marker is dragged in.
  int y = canvas->height() - 5;
  // A press away from the marker drags nothing.
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(strip->CanvasX(10.0), y));
  QTest::mouseMove(canvas, QPoint(strip->CanvasX(5.0), y));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(strip->CanvasX(5.0), y));
  EXPECT_DOUBLE_EQ(Item("door").start, 15.0);

  // Pressing 2 px right of the door marker at 15 s still grabs it.
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(strip->CanvasX(15.0) + 2, y));
  QTest::mouseMove(canvas, QPoint(strip->CanvasX(10.0), y));
  QTest::mouseMove(canvas, QPoint(strip->CanvasX(8.0), y));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(strip->CanvasX(8.0), y));
  EXPECT_NEAR(strip->DoorTime(), 8.0, 0.15);
  EXPECT_DOUBLE_EQ(Item("door").start, strip->DoorTime());
  EXPECT_TRUE(Item("door").apart);
  // `after` (delayStart 1) follows the door item: door time plus its 3.0 s length.
  EXPECT_DOUBLE_EQ(Item("after").start, strip->DoorTime() + 3.0);
  EXPECT_DOUBLE_EQ(Item("enter").start, 0.0);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("sbDoorTime")->value(), strip->DoorTime());
}

TEST_F(TimelineStripTest, PlayButtonPlaysInStartOrderAndStops) {
  auto* play = Child<QPushButton>("btnPlayStation");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->isEnabled()); // nothing to play yet
  // Listed out of order on purpose. Play must sort by start time: enter 0.5, door 15, leave 20.
  Show({Delay("leave", 2, 0), Delay("enter", 0, 500), Input("door")}, {}, {{"enter", 1.0}});
  EXPECT_EQ(play->text(), QStringLiteral("Прослушать остановку"));
  ASSERT_TRUE(play->isEnabled());

  std::vector<PlayProgram> played;
  int stops = 0;
  QObject::connect(strip.get(), &TimelineStrip::PlayRequested,
                   [&](const PlayProgram& program) { played.push_back(program); });
  QObject::connect(strip.get(), &TimelineStrip::StopRequested, [&] { ++stops; });
  QTest::mouseClick(play, Qt::LeftButton);
  ASSERT_EQ(played.size(), 1u);
  ASSERT_EQ(played[0].size(), 3u);
  EXPECT_EQ(played[0][0].path, "enter");
  EXPECT_DOUBLE_EQ(played[0][0].start, 0.5);
  EXPECT_EQ(played[0][1].path, "door");
  EXPECT_DOUBLE_EQ(played[0][1].start, 15.0);
  EXPECT_EQ(played[0][2].path, "leave");
  EXPECT_DOUBLE_EQ(played[0][2].start, 20.0);

  strip->SetPlaying(true);
  EXPECT_EQ(play->text(), QStringLiteral("Остановить"));
  // While playing, the same button requests a stop and emits no new program.
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(played.size(), 1u);
  strip->SetPlaying(false);
  EXPECT_EQ(play->text(), QStringLiteral("Прослушать остановку"));

  strip->SetPlayEnabled(false, QStringLiteral("Нет звукового устройства"));
  EXPECT_FALSE(play->isEnabled());
  EXPECT_EQ(play->toolTip(), QStringLiteral("Нет звукового устройства"));
  strip->SetPlayEnabled(true, {});
  EXPECT_TRUE(play->isEnabled());
}

TEST_F(TimelineStripTest, OverlapsAndMissingSharedAreRed) {
  // `a` and `b` both span 1–3 s, so they overlap. `alone` starts at 10 s. `lost` points at shared
  // entry 7 while the shared list is empty.
  Show({Delay("a", 0, 1000), Delay("b", 0, 1000), Delay("alone", 0, 10000),
        Delay("lost", 3, 30000, 7)},
       {}, {{"a", 2.0}, {"b", 2.0}, {"alone", 2.0}, {"lost", 2.0}});
  EXPECT_TRUE(Item("a").overlaps);
  EXPECT_TRUE(Item("b").overlaps);
  // Overlapping bars are pushed into different lanes so both stay visible.
  EXPECT_NE(Item("a").lane, Item("b").lane);
  EXPECT_FALSE(Item("alone").Faulty());
  EXPECT_TRUE(Item("lost").missingShared);
  // Both the overlapping bars at 1 s and the missing-shared bar at 30 s must be painted in the
  // fault colour. The clean bar at 10 s must not be.
  EXPECT_TRUE(RedInColumn(strip->CanvasX(1.0) + 2));
  EXPECT_TRUE(RedInColumn(strip->CanvasX(30.0) + 2));
  EXPECT_FALSE(RedInColumn(strip->CanvasX(10.0) + 2));
}

} // namespace
} // namespace kx
