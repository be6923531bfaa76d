// Sound in the route editor and the announcement dialog: the dialog refuses
// a file that is not MPEG audio and asks about a damaged one; the lists show
// lengths and mark bad files as the answers come in from the pool; the play
// buttons (and Space) play through the window's player, which stops when the
// window closes; the station's timeline plays the station.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "FakePrompts.h"
#include "FakeSink.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "project/ProjectDocument.h"
#include "ui/FileEditForm.h"
#include "ui/QtText.h"
#include "ui/StationForm.h"
#include "ui/TimelineStrip.h"

namespace kx {
namespace {

using test::FakePrompts;

std::string Audio(const std::string& name) {
  return std::string(KX_TEST_DATA_DIR) + "/audio/" + name;
}

std::string File(const std::string& path, int delayStart = 0, int delay = 0) {
  return "<File><FileName>" + path + "</FileName><DelayStart>" + std::to_string(delayStart) +
         "</DelayStart><DelayLen>" + std::to_string(delay) +
         "</DelayLen><SharedFileIdx>255</SharedFileIdx></File>";
}

class SoundTest : public ::testing::Test {
protected:
  test::TempDir dir;
  FakePrompts prompts;
  pugi::xml_document project;
  std::unique_ptr<TFileEditForm> dialog;
  std::unique_ptr<TStationForm> form;
  std::shared_ptr<SinkLog> sink = std::make_shared<SinkLog>();

  // Plays through a fake card 20 times faster than life (or through the
  // system's output, which a test machine does not have).
  void UseFakeCard(bool fake = true) {
    if (fake) {
      SetWindowPlayerOutput([log = sink] { return std::make_unique<FakeSink>(log, 20.0, true); },
                            44100, 2);
    } else {
      SetWindowPlayerOutput({}, 0, 0);
    }
  }
  void TearDown() override {
    form.reset();
    dialog.reset();
    SetWindowPlayerOutput({}, 0, 0);
  }

  void Open(const std::string& files) {
    const std::string xml = "<Route><Name>R</Name><SharedFiles><Files/></SharedFiles>"
                            "<StationsForward><Station><Name>A</Name><Files>" +
                            files + "</Files></Station></StationsForward></Route>";
    ASSERT_TRUE(ParseDocument(xml, project));
    dialog = std::make_unique<TFileEditForm>(prompts);
    form = std::make_unique<TStationForm>(prompts);
    form->FileEditForm = dialog.get();
    form->OpenWorkRoute(project.document_element());
    form->show();
    test::Find<QTabWidget>(form.get(), "PageControl")->setCurrentIndex(2);
  }
  QTreeView* List() { return test::Find<QTreeView>(form.get(), "lvFilesGrid"); }
  QVariant Cell(int row, int column, int role = Qt::DisplayRole) {
    return List()->model()->index(row, column).data(role);
  }
  QToolButton* PlayButton() { return test::Find<QToolButton>(form.get(), "tbPlayFile"); }
  // Waits until the fake card has heard `bytes` in its last session.
  bool Heard(std::size_t bytes) {
    return QTest::qWaitFor(
        [&] { return sink->Count() > 0 && sink->At(sink->Count() - 1).bytes.size() >= bytes; },
        15000);
  }
};

TEST_F(SoundTest, ListShowsLengthsAndMarksWhatIsWrongOnceRead) {
  Open(File(Audio("cbr-mono.mp3")) + File(dir.File("gone.mp3")) + File(Audio("kml-renamed.mp3")) +
       File(Audio("cut-mid-frame.mp3")));
  EXPECT_EQ(List()->model()->headerData(3, Qt::Horizontal).toString(),
            QStringLiteral("Длительность"));
  // The answers come from the pool, in any order; the list asks again when
  // each arrives.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Cell(0, 3).toString() == QStringLiteral("1,5 с") &&
               Cell(3, 3).toString() == QStringLiteral("0,8 с") &&
               !Cell(1, 1, Qt::DecorationRole).isNull() && !Cell(2, 1, Qt::DecorationRole).isNull();
      },
      15000));
  struct Row {
    int row;
    bool marked;
    const char* said;
  };
  for (const Row& r :
       {Row{0, false, ""}, Row{1, true, "Файл не найден"}, Row{2, true, "Не является файлом MP3"},
        Row{3, true, "Повреждён: последний кадр обрезан на 0,76 с"}}) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(!Cell(r.row, 1, Qt::DecorationRole).isNull(), r.marked);
    const QString tip = Cell(r.row, 1, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.endsWith(QString::fromUtf8(r.said))) << FromQ(tip);
  }
  EXPECT_EQ(Cell(1, 3).toString(), QString()); // nothing to measure
}

TEST_F(SoundTest, PlayButtonAndSpacePlayTheSelectedFileAndClosingStopsIt) {
  const auto ButtonSaysPlay = [this] {
    return QTest::qWaitFor(
        [this] { return PlayButton()->accessibleName() == QStringLiteral("Прослушать"); }, 15000);
  };
  UseFakeCard();
  Open(File(Audio("cbr-mono.mp3")));
  ASSERT_TRUE(PlayButton()->isEnabled());
  PlayButton()->click();
  ASSERT_TRUE(Heard(1));
  EXPECT_EQ(PlayButton()->accessibleName(), QStringLiteral("Остановить"));
  // Space on the row stops it; Space again plays it anew.
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink->At(0).closed; }, 15000));
  ASSERT_TRUE(ButtonSaysPlay());
  QTest::keyClick(List(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink->Count() == 2; }, 15000));
  // The whole file is heard: 1.5 s at 44100 Hz, two channels of 16 bits.
  ASSERT_TRUE(Heard(static_cast<std::size_t>(1.45 * 44100 * 4)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink->At(1).closed; }, 15000)); // the end
  // The window hears of the end through its event loop, after the sink has
  // closed: a slow machine shows the gap.
  ASSERT_TRUE(ButtonSaysPlay());
  // Closing the window while it plays stops the sound.
  PlayButton()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink->Count() == 3; }, 15000));
  form->hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return sink->At(2).closed; }, 15000));
}

TEST_F(SoundTest, WithoutASoundCardThePlayButtonsSayWhy) {
  UseFakeCard(false);
  Open(File(Audio("cbr-mono.mp3")));
  const QString why = QStringLiteral("Нет устройства вывода звука");
  auto* station = test::Find<QPushButton>(form.get(), "btnPlayStation");
  if (AudioPlayer().Available())
    GTEST_SKIP() << "this machine has a sound card";
  EXPECT_FALSE(PlayButton()->isEnabled());
  EXPECT_EQ(PlayButton()->toolTip(), why);
  EXPECT_FALSE(station->isEnabled());
  EXPECT_EQ(station->toolTip(), why);
  QTest::keyClick(List(), Qt::Key_Space); // nothing happens, nothing waits
}

TEST_F(SoundTest, TimelineFollowsTheStationAndPlaysIt) {
  UseFakeCard();
  Open(File(Audio("cbr-mono.mp3")) + File(Audio("vbr-stereo.mp3"), 1, 500));
  auto* strip = test::Find<TimelineStrip>(form.get(), "StationTimeline");
  // Lengths arrive from the pool: the second starts 0.5 s after the first ends.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return strip->Items().size() == 2 && strip->Items()[1].durationKnown &&
               strip->Items()[0].durationKnown;
      },
      15000));
  EXPECT_NEAR(strip->Items()[1].start, 2.0, 0.03);
  // A deleted announcement leaves the timeline too.
  test::Find<QToolButton>(form.get(), "tbDeleteFile")->click();
  ASSERT_EQ(strip->Items().size(), 1u);
  test::Find<QPushButton>(form.get(), "btnPlayStation")->click();
  ASSERT_TRUE(Heard(static_cast<std::size_t>(1.45 * 44100 * 4)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return sink->At(0).closed; }, 15000));
}

// Accepts the dialog once it is up, with `path` as its file.
void AcceptWith(TFileEditForm* dialog, const std::string& path) {
  QTimer::singleShot(0, [dialog, path] {
    test::Find<QLineEdit>(dialog, "edFileName")->setText(ToQ(path));
    test::Find<QPushButton>(dialog, "btnOk")->click();
    if (dialog->isVisible())
      dialog->reject(); // refused: the test goes on
  });
}

TEST_F(SoundTest, DialogRefusesAFileThatIsNotSoundAndAsksAboutADamagedOne) {
  Open("");
  auto* add = test::Find<QToolButton>(form.get(), "tbAddFile");
  const std::string kml = Audio("kml-renamed.mp3");
  AcceptWith(dialog.get(), kml);
  add->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Файл не является файлом MP3: ") + ToQ(kml));
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(List()->model()->rowCount(), 0);

  const std::string cut = Audio("cut-mid-frame.mp3");
  prompts.answers = {Answer::No};
  AcceptWith(dialog.get(), cut);
  add->click();
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("последний кадр обрезан на 0,76 с")));
  EXPECT_EQ(List()->model()->rowCount(), 0);
  prompts.answers = {Answer::Yes};
  AcceptWith(dialog.get(), cut);
  add->click();
  EXPECT_EQ(List()->model()->rowCount(), 1);
  // Changing only the delay of the damaged announcement asks nothing again.
  QTimer::singleShot(0, [this] {
    test::Find<QLineEdit>(dialog.get(), "edPlayDelay")->setText(QStringLiteral("700"));
    test::Find<QPushButton>(dialog.get(), "btnOk")->click();
  });
  test::Find<QToolButton>(form.get(), "tbEditFile")->click();
  EXPECT_EQ(prompts.questions.size(), 2u);
  EXPECT_EQ(Cell(0, 2).toString(), QStringLiteral("700 мс. от входа в зону"));
}

} // namespace
} // namespace kx
