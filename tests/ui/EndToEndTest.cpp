// The whole product, driven as a user would: a new project, a route with
// stations typed and picked from a KML file, announcements, save, reopen,
// export through the wizard, and the disk decoded by kxroute dump.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "ui/ExportForm.h"
#include "ui/FileEditForm.h"
#include "ui/GetPointForm.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"
#include "ui/StationForm.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::Find;
using test::TempDir;
using test::WriteFileBytes;

class OneVolume : public VolumeSource {
public:
  std::string mountPoint;
  std::vector<MountEntry> Mounts() override { return {{"/dev/sdz1", mountPoint, "vfat", "rw"}}; }
  bool IsRemovable(const MountEntry&) override { return true; }
  std::optional<std::uint64_t> FreeBytes(const std::string&) override { return 1ull << 30; }
};

// Runs `steps` once the next modal window is up.
void WhenModal(std::function<void(QWidget*)> steps) {
  QTimer::singleShot(0, [steps] { steps(QApplication::activeModalWidget()); });
}

// In the announcement dialog: the file, then OK.
void AddAnnouncement(QWidget* editor, const std::string& mp3, const std::function<void(QWidget*)>& more) {
  WhenModal([mp3, more](QWidget* dialog) {
    Find<QLineEdit>(dialog, "edFileName")->setText(PathToQ(mp3));
    more(dialog);
    Find<QPushButton>(dialog, "btnOk")->click();
  });
  Find<QToolButton>(editor, "tbAddFile")->click();
}

TEST(EndToEnd, FromANewProjectToAWrittenDisk) {
  TempDir dir;
  FakePrompts prompts;
  OneVolume volumes;
  volumes.mountPoint = dir.path().string();
  const std::string program = dir.File("program") + "/";
  std::filesystem::create_directories(program);
  const std::string doors = dir.File("doors.mp3"), next = dir.File("next.mp3"), stop = dir.File("stop.mp3");
  test::WriteMp3(doors, 4000);
  test::WriteMp3(next, 5000);
  test::WriteMp3(stop, 6000);
  const std::string kml = dir.File("points.kml");
  WriteFileBytes(kml, "<?xml version=\"1.0\"?><kml><Document><Folder><Placemark><name>Рынок</name>"
                      "<Point><coordinates>37.61729,55.75582,0</coordinates></Point></Placemark>"
                      "</Folder></Document></kml>");
  const std::string project = dir.File("city.kxrtp");
  const std::string disk = dir.File("disk");
  std::filesystem::create_directories(disk);

  {
    TMainForm main(program, prompts);
    TFileEditForm fileEdit(prompts, &main);
    main.SetFileEditForm(&fileEdit);
    TExportForm exportForm(prompts, volumes, SystemFileSystem(), &main);
    main.SetExportForm(&exportForm);
    TGetPointForm picker(prompts, &main);
    main.SetPointPicker(&picker);
    main.show();
    QApplication::setActiveWindow(&main);

    prompts.fileNames = {PathToQ(project)};
    Find<QToolButton>(&main, "tbCreateProject")->click();
    Find<QToolButton>(&main, "tbAdd")->click();
    auto* routes = Find<QTableView>(&main, "RouteList");
    test::TypeIntoCell(routes, 0, 1, QStringLiteral("Кольцо"));
    test::TypeIntoCell(routes, 0, 0, QStringLiteral("7а"));
    routes->setCurrentIndex(routes->model()->index(0, 1));

    WhenModal([&](QWidget* editor) {
      auto* grid = Find<QAbstractItemView>(editor, "StationGrid");
      // The cell editor takes the keys only in the active window, which the
      // announcement dialog has been in between.
      const auto typeName = [&](int row, const QString& name) {
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        test::TypeIntoCell(grid, row, 1, name);
      };
      typeName(0, QStringLiteral("Вокзал"));
      Find<QLineEdit>(editor, "edLatFwd")->setText(QStringLiteral("55° 12,345’"));
      Find<QLineEdit>(editor, "edLonFwd")->setText(QStringLiteral(" 37° 30,  5’"));
      Find<QLineEdit>(editor, "edRadiusFwd")->setText(QStringLiteral("40"));
      Find<QLineEdit>(editor, "edAzimutFwd")->setText(QStringLiteral("90"));
      Find<QLineEdit>(editor, "edDeltaAzFwd")->setText(QStringLiteral("45"));
      auto* pages = Find<QTabWidget>(editor, "PageControl");
      pages->setCurrentIndex(3);
      AddAnnouncement(editor, next, [](QWidget* dialog) { Find<QCheckBox>(dialog, "cbSharedNext")->click(); });
      pages->setCurrentIndex(2);
      AddAnnouncement(editor, stop, [](QWidget*) {});
      AddAnnouncement(editor, doors, [](QWidget* dialog) {
        Find<QRadioButton>(dialog, "rbSharedFile")->click();
        Find<QComboBox>(dialog, "cbSharedFile")->setCurrentIndex(0);
        Find<QLineEdit>(dialog, "edPlayDelay")->setText(QStringLiteral("1500"));
      });

      // A second station, its zone picked from the KML file.
      Find<QToolButton>(editor, "tbAddStation")->click();
      typeName(1, QStringLiteral("Рынок"));
      pages->setCurrentIndex(1);
      prompts.fileNames = {PathToQ(kml)};
      WhenModal([](QWidget* pickerWindow) {
        Find<QPushButton>(pickerWindow, "btnOpen")->click();
        auto* points = Find<QTreeWidget>(pickerWindow, "lvPoints");
        ASSERT_EQ(points->topLevelItemCount(), 1);
        points->setCurrentItem(points->topLevelItem(0));
        Find<QPushButton>(pickerWindow, "btnOk")->click();
      });
      Find<QPushButton>(editor, "btnFwdGetFromGoogle")->click();
      pages->setCurrentIndex(2);
      AddAnnouncement(editor, doors, [](QWidget* dialog) {
        Find<QRadioButton>(dialog, "rbPlayOnInput")->click();
        Find<QComboBox>(dialog, "cbInput")->setCurrentIndex(1);
        Find<QComboBox>(dialog, "cbInState")->setCurrentIndex(1);
      });
      Find<QPushButton>(editor, "btnOk")->click();
    });
    main.EditRouteClick();
    EXPECT_EQ(main.Project().Rows()[0].Stations, "3"); // two forward stations and one reverse
    Find<QToolButton>(&main, "tbSaveProject")->click();
    EXPECT_FALSE(main.Project().IsModified());

    // Reopened from the file, exported through the wizard.
    prompts.fileNames = {PathToQ(project)};
    Find<QToolButton>(&main, "tbOpenProject")->click();
    ASSERT_EQ(main.Project().Rows().size(), 1u);
    EXPECT_EQ(main.Project().Rows()[0], (RouteRow{"7а", "Кольцо", "3"}));

    WhenModal([&](QWidget* wizard) {
      // The wizard scans and asks the drives behind a busy indicator: each
      // step waits for it, as a user would.
      auto settle = [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return !exportForm.Busy(); }, 10000)); };
      auto* nextButton = Find<QPushButton>(wizard, "btnNext");
      settle();
      nextButton->click();
      settle();
      Find<QListWidget>(wizard, "DiskList")->setCurrentRow(0);
      Find<QCheckBox>(wizard, "cbSubdirectory")->setChecked(true);
      prompts.fileNames = {PathToQ(disk)};
      Find<QPushButton>(wizard, "btnSubdirectory")->click();
      settle();
      QEventLoop done;
      QObject::connect(&exportForm, &TExportForm::ExportFinished, &done, &QEventLoop::quit);
      nextButton->click();
      settle();
      if (exportForm.ExportRunning())
        done.exec();
      EXPECT_EQ(nextButton->text(), QStringLiteral("Готово"));
      nextButton->click();
    });
    main.tbFlashExportClick();
    EXPECT_TRUE(prompts.messages.empty()) << FromQ(prompts.messages.empty() ? QString() : prompts.messages[0].text);
  }

  QProcess dump;
  dump.start(QString::fromUtf8(KX_CLI_BINARY), {QStringLiteral("dump"), PathToQ(disk)});
  ASSERT_TRUE(dump.waitForFinished(10000));
  EXPECT_EQ(dump.exitCode(), 0);
  const std::string text = dump.readAllStandardOutput().toStdString();
  const char* const expected[] = {
      "rtlist.kxrt: 1 routes",
      "route 0: label \"  7аКольцо\", list rt000D.kxrt",
      "rt000f.kxrt: route \"Кольцо\", type 1, control 0, shared 1, stations 2",
      "  shared 0: rt000fl\\sfile000.mp3, delay 0, flags 0x0F00 (PlayOn 0, DelayStart 0, InNum 0, InState 0, "
      "SharedFileIdx 7, SharedFileType 1)",
      "  station 0: \"Вокзал\", flags 0x00000000 (StationType 0), latitude 5512345, longitude 3730005, "
      "radius 40, azimuth 90, capture angle 45, files 2",
      "    file 0: rt000fl\\afile001.mp3, delay 0, flags 0x0000 (PlayOn 0, DelayStart 0, InNum 0, InState 0)",
      "    file 1: rt000fl\\afile002.mp3, delay 1500, flags 0x000C (PlayOn 0, DelayStart 3, InNum 0, InState 0)",
      "  station 1: \"Рынок\", flags 0x00000000 (StationType 0), latitude 5545349, longitude 3737037, "
      "radius 30, azimuth 0, capture angle 0, files 1",
      "    file 0: rt000fl\\afile003.mp3, delay 0, flags 0x0051 (PlayOn 1, DelayStart 0, InNum 1, InState 1)",
      "rt000r.kxrt: route \"Кольцо\", type 1, control 0, shared 1, stations 1",
      "  station 0: \"Остановка без названия\"",
  };
  for (const char* line : expected)
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n--- dump:\n" << text;
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(disk) / "rt000fl" / "afile001.mp3"), 6000u);
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(disk) / "rt000fl" / "afile003.mp3"), 4000u);
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(disk) / "rt000fl" / "sfile000.mp3"), 5000u);
}

} // namespace
} // namespace kx
