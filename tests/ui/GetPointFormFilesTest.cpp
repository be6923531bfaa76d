// The point picker's GPX mode and the KMZ files of its KML mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "import/PointFiles.h"
#include "ui/GetPointForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::WriteFileBytes;

const char* const kGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="55.75582" lon="37.61729"><name>Вокзал</name></wpt>
  <rte><rtept lat="55.7" lon="37.6"><desc>Депо</desc></rtept></rte>
</gpx>)";
const char* const kOtherGpx =
    R"(<gpx><trk><trkseg><trkpt lat="2.5" lon="1.5"><name>Z</name></trkpt></trkseg></trk></gpx>)";
const char* const kKml = R"(<kml><Document><Placemark><name>K</name><Point>
  <coordinates>1.5,2.5</coordinates></Point></Placemark></Document></kml>)";

// Each test gets its own temporary folder, with the settings file inside it, and records every
// open dialog and message box through prompts; the settings object reads from and writes to that
// file.
class GetPointFormFilesTest : public ::testing::Test {
public:
  test::TempDir dir;
  // The file name is used as it stands; nothing below depends on what it spells.
  std::string ini = dir.File("RERurudAzuzad.ini");
  test::FakePrompts prompts;
  AppSettings settings{ini};
  std::unique_ptr<TGetPointForm> form;

  // Writes the given bytes under a name in the temporary folder and returns the full path. Writing
  // again to the same name replaces the file, which the tests use to see whether a file is read a
  // second time.
  std::string Fixture(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  // The old form is destroyed first, so it writes its keys before the new ini text replaces them.
  // The new form then gets its keys from that text, and StoreSettings sends them back when the
  // form ends.
  void Make(const std::string& text) {
    form.reset();
    WriteFileBytes(ini, text);
    form = std::make_unique<TGetPointForm>(prompts);
    form->StoreSettings = [this](const PickerSettings& keys) {
      settings.WritePickerSettings(keys);
    };
    form->LoadPickerSettings(settings.ReadPickerSettings());
  }
  // Reads a key from the file on disk, so it shows only what a destroyed form has written.
  std::string Stored(const char* key) { return IniFile::Load(ini).Read("COMMON", key); }
  QTreeWidget* List() { return test::Find<QTreeWidget>(form.get(), "lvPoints"); }
  QString EdFile() { return test::Find<QLineEdit>(form.get(), "edFile")->text(); }
  // Empty while the label is hidden, so an empty result means the window reports no file error.
  QString FileError() {
    auto* label = test::Find<QLabel>(form.get(), "lblFileError");
    return label->isHidden() ? QString() : label->text();
  }
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      names << List()->topLevelItem(i)->text(0);
    return names;
  }
  // Queues the path as the open dialog's answer, then clicks "..." so the choice goes through the
  // button like a user's.
  void Choose(const std::string& path) {
    prompts.fileNames.push_back(PathToQ(path));
    QTest::mouseClick(test::Find<QPushButton>(form.get(), "btnOpen"), Qt::LeftButton);
  }
};

TEST_F(GetPointFormFilesTest, GpxModeHasItsOwnRememberedFileReadLikeKml) {
  const std::string gpx = Fixture("track.gpx", kGpx);
  const std::string kml = Fixture("places.kml", kKml);
  // Both kinds are remembered under their own keys. The GPX one must come back through LastGpxFile
  // before any mode is opened.
  Make("[COMMON]\nLastKmlFile=" + kml + "\nLastGpxFile=" + gpx + "\n");
  EXPECT_EQ(form->LastGpxFile(), gpx);

  form->OpenForGpx();
  EXPECT_EQ(form->Mode(), PointFileKind::Gpx);
  // The route point has no name, only a desc, and the test expects that desc as its name after the
  // waypoint.
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Депо")}));
  // 55.75582 gives 0.75582 * 60 = 45.349 minutes north, written with a comma. The radius column
  // shows 30 for a point read with no radius.
  EXPECT_EQ(List()->topLevelItem(0)->text(1), QStringLiteral("55° 45,349’ N"));
  EXPECT_EQ(List()->topLevelItem(0)->text(3), QStringLiteral("30"));
  EXPECT_EQ(EdFile(), PathToQ(gpx));
  // Replacing the file on disk lets the next checks tell a fresh read (row Z) from kept rows (two
  // rows).
  Fixture("track.gpx", kOtherGpx);
  form->OpenForGpx(); // its rows are still listed: not read again
  EXPECT_EQ(Names().size(), 2);
  form->OpenForKml(); // the KML file replaces them...
  EXPECT_EQ(Names(), QStringList{QStringLiteral("K")});
  form->OpenForGpx(); // ...so the GPX file is read anew
  EXPECT_EQ(Names(), QStringList{QStringLiteral("Z")});

  // A file that is not GPX: no box, the reason above the list, and the
  // remembered file kept.
  form->show();
  // The .gpx name does not make it GPX: the content is checked, so the list empties and the error
  // label gives the reason instead of a message box.
  Choose(Fixture("notes.gpx", "just notes"));
  EXPECT_EQ(prompts.dialogs.back().filter, QStringLiteral("Файл GPX (*.gpx);;Все файлы (*)"));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_TRUE(FileError().contains(QString::fromUtf8(kMsgGpxFileDamaged))) << FileError().toStdString();
  EXPECT_EQ(form->LastGpxFile(), gpx);
  // The failed file is not named in the field, yet the remembered one stays, so a later GPX
  // opening can read it again.
  EXPECT_TRUE(EdFile().isEmpty());

  const std::string other = Fixture("other.gpx", kGpx);
  Choose(other);
  EXPECT_EQ(form->LastGpxFile(), other);
  EXPECT_EQ(EdFile(), PathToQ(other));
  EXPECT_EQ(Names().size(), 2);
  form->reject();
  // Destroying the form runs StoreSettings, which writes the GPX choice without touching the KML
  // key read at the start.
  form.reset(); // the keys go back, each kind's file under its own key
  EXPECT_EQ(Stored("LastGpxFile"), other);
  EXPECT_EQ(Stored("LastKmlFile"), kml);
}

TEST_F(GetPointFormFilesTest, KmlModeOffersKmzFilesAndReadsThemByName) {
  // The upper-case name checks that a .KMZ extension alone makes the file read as KMZ.
  const std::string kmz = Fixture("PLACES.KMZ", test::ReadFileBytes(std::string(KX_TEST_DATA_DIR) +
                                                                    "/import/sample.kmz"));
  Make("[COMMON]\n");
  form->OpenForKml();
  form->show();
  Choose(kmz);
  EXPECT_EQ(prompts.dialogs.back().filter,
            QStringLiteral("Google Earth KML файл (*.kml);;Google Earth KMZ файл (*.kmz);;Все "
                           "файлы (*)"));
  // The sample archive gives five placemarks, with the one expected first at the top of the list.
  ASSERT_EQ(Names().size(), 5);
  EXPECT_EQ(Names()[0], QStringLiteral("Красная площадь"));
  EXPECT_EQ(form->LastKmlFile(), kmz);
  EXPECT_EQ(EdFile(), PathToQ(kmz));

  // Remembered, it is read again as a KMZ file after another mode's rows.
  form->OpenForGpx();
  // With no remembered GPX file, the GPX opening reads nothing; the check-point file chosen next
  // fills the list with its own single row.
  form->OpenForCheckPoints();
  Fixture("points.chp", "Name=1, delta\nPExt=(1 2 R300)\nPrms=0\n");
  Choose(dir.File("points.chp"));
  EXPECT_EQ(Names(), QStringList{QStringLiteral("delta")});
  // The check-point rows replaced the KML rows, so the remembered KMZ is read again by its name.
  form->OpenForKml();
  EXPECT_EQ(Names().size(), 5);

  // The same bytes under a KML name are not a KML file.
  Choose(Fixture("zip.kml", test::ReadFileBytes(kmz)));
  EXPECT_TRUE(FileError().contains(QString::fromUtf8(kMsgKmlFileDamaged)));
  EXPECT_EQ(form->LastKmlFile(), kmz);
  EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace kx
