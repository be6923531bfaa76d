// The export wizard writing several disks at once, reading them back and
// ejecting them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <mutex>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/AppSettings.h"
#include "export/ExportResult.h"
#include "project/ProjectDocument.h"
#include "ui/DiskEjectService.h"
#include "ui/ExportForm.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::ReadFileBytes;
using test::TempDir;

// Removable volumes mounted at the given folders.
class FleetVolumes : public VolumeSource {
public:
  // Each folder is reported as a removable vfat mount with 1 GiB free (1 << 30 bytes); every mount
  // shares the same device name.
  std::vector<std::string> mountPoints;

  std::vector<MountEntry> Mounts() override {
    std::vector<MountEntry> mounts;
    for (const std::string& point : mountPoints)
      mounts.push_back({"/dev/sdz1", point, "vfat", "rw"});
    return mounts;
  }
  bool IsRemovable(const MountEntry&) override { return true; }
  std::optional<std::uint64_t> FreeBytes(const std::string&) override { return 1ull << 30; }
};

// A disk manager that knows some folders and records what it ejects.
class FakeEjection : public DiskEjectService {
public:
  std::vector<std::string> known;
  // The default, an empty refusal, lets every eject through; the eject test below expects "Диск
  // извлечён" in that case.
  std::string refusal; // given for every eject when set

  bool CanEject(const std::string& folder) override {
    return std::find(known.begin(), known.end(), folder) != known.end();
  }
  std::string Eject(const std::string& folder) override {
    // Eject and Ejected lock the same mutex, so the list can be read while ejections run on
    // another thread.
    std::lock_guard lock(mutex_);
    ejected.push_back(folder);
    return refusal;
  }
  std::vector<std::string> Ejected() {
    std::lock_guard lock(mutex_);
    return ejected;
  }

private:
  std::mutex mutex_;
  std::vector<std::string> ejected;
};

// Serves the window's events until `done` holds; false when it did not within 5 s.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls done() and serves events for up to 10 ms per pass, so queued signals and repaints still
  // reach the window while it waits.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class FleetExportFormTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  FleetVolumes volumes;
  FakeEjection ejection;
  pugi::xml_document project;
  std::unique_ptr<TExportForm> form;

  void SetUp() override {
    // Three empty folders become the mounted disks; the drive list shows them as rows 0, 1 and 2
    // in this order.
    for (const char* disk : {"diskA", "diskB", "diskC"}) {
      std::filesystem::create_directory(dir.path() / disk);
      volumes.mountPoints.push_back(dir.File(disk));
    }
    test::WriteMp3(dir.File("a.mp3"), 3000);
    test::WriteMp3(dir.File("b.mp3"), 5000);
    // One route with one station naming both files; the export is expected to write them as
    // rt000fl/afile000.mp3 and afile001.mp3.
    ASSERT_TRUE(ParseDocument(
        "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute><StationsForward><Station>"
        "<Name>Вокзал</Name><Files><File><FileName>" +
            dir.File("a.mp3") + "</FileName></File><File><FileName>" + dir.File("b.mp3") +
            "</FileName></File></Files></Station></StationsForward></Route></Project>",
        project));
    form = std::make_unique<TExportForm>(prompts, volumes);
    // The form is built without a disk manager; the fake is injected so eject calls are recorded
    // instead of acting.
    form->SetDiskEjection(&ejection);
  }
  void TearDown() override {
    form.reset();
    // The form is destroyed before waiting, so workers still running cannot outlive `dir`, whose
    // folders they write.
    EXPECT_TRUE(WaitUntil([] { return RunningBackgroundJobs() == 0; }));
  }

  template <typename T = QWidget> T* Find(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  QPushButton* Next() { return Find<QPushButton>("btnNext"); }

  // To the drive page, with the drive list in.
  void ToDrivePage() {
    form->PrepareExport(&project);
    form->show();
    // One Next from the first page reaches the drive page.
    Next()->click();
    ASSERT_EQ(Find<QListWidget>("DiskList")->count(), 3);
  }
  void Tick(int row) { Find<QListWidget>("DiskList")->item(row)->setCheckState(Qt::Checked); }
  // Exports and waits for the end; the worst code.
  int ExportNow() {
    QSignalSpy finished(form.get(), &TExportForm::ExportFinished);
    Next()->click();
    EXPECT_TRUE(finished.wait(20000));
    // Gives -1 when ExportFinished did not come within 20 s; otherwise the first argument of the
    // first emission.
    return finished.isEmpty() ? -1 : finished.at(0).at(0).toInt();
  }
  std::string Disk(const char* name, const char* file) {
    return ReadFileBytes((dir.path() / name / file).string());
  }
  QString RowResult(int disk) {
    // The label's number counts chosen destinations, not list rows: with rows 0 and 2 ticked,
    // their results sit in labels 0 and 1.
    return Find<QLabel>(("lblDiskOperation" + std::to_string(disk)).c_str())->text();
  }
};

TEST_F(FleetExportFormTest, TickedDisksAreWrittenAlikeInOneRunAndEachIsReadBack) {
  ToDrivePage();
  Tick(0);
  Tick(2);
  ASSERT_EQ(ExportNow(), kExportOk);
  EXPECT_EQ(form->Destinations().size(), 2u);
  // Both disks hold the same export; the one not ticked holds nothing.
  for (const char* file :
       {"rtlist.kxrt", "rt000f.kxrt", "rt000fl/afile000.mp3", "rt000fl/afile001.mp3"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Disk("diskA", file).empty());
    EXPECT_EQ(Disk("diskA", file), Disk("diskC", file));
  }
  // The unticked diskB is left empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "diskB"));
  EXPECT_EQ(RowResult(0), QStringLiteral("Записано и проверено"));
  EXPECT_EQ(RowResult(1), QStringLiteral("Записано и проверено"));
  EXPECT_EQ(Find<QProgressBar>("ProgressBar")->value(), 100);
  // With read back on, the status counts disks and written ones: two ticked, two written.
  EXPECT_EQ(Find<QLabel>("lblCurOperation")->text(), QStringLiteral("Дисков: 2, записано: 2"));
  EXPECT_TRUE(Find<QWidget>("gbError")->isHidden());
}

TEST_F(FleetExportFormTest, AChosenFolderJoinsTheTickedDisksButNeverTwice) {
  // A subfolder on diskC that is not ticked, chosen through the folder dialog.
  std::filesystem::create_directories(dir.path() / "diskC" / "routes");
  const auto exportWithFolder = [this](const std::string& folder) {
    ToDrivePage();
    Tick(0);
    Find<QCheckBox>("cbSubdirectory")->setChecked(true);
    // Queued first so the folder dialog opened by btnSubdirectory answers with it.
    prompts.fileNames = {QString::fromStdString(folder)};
    Find<QPushButton>("btnSubdirectory")->click();
    EXPECT_EQ(ExportNow(), kExportOk);
  };
  exportWithFolder(dir.File("diskC/routes"));
  // Destinations end in '/': the ticked disk first, then the chosen folder.
  EXPECT_EQ(form->Destinations(),
            (std::vector<std::string>{dir.File("diskA/"), dir.File("diskC/routes/")}));
  EXPECT_EQ(Disk("diskA", "rt000f.kxrt"), Disk("diskC/routes", "rt000f.kxrt"));
  // The ticked disk's own folder chosen again: one worker for it, not two.
  exportWithFolder(dir.File("diskA"));
  EXPECT_EQ(form->Destinations(), std::vector<std::string>{dir.File("diskA/")});
}

TEST_F(FleetExportFormTest, AFailingDiskIsNamedWithItsReasonAndHoldsNoOtherBack) {
  // A file where the second disk's folder should be: nothing can be created there.
  std::filesystem::remove(dir.path() / "diskB");
  test::WriteFileBytes(dir.File("diskB"), "not a folder");
  ToDrivePage();
  Tick(0);
  Tick(1);
  Tick(2);
  // The run reports the worst code, a create failure, although two of the three disks succeed.
  EXPECT_EQ(ExportNow(), kExportCreateFailed);
  EXPECT_EQ(RowResult(0), QStringLiteral("Записано и проверено"));
  EXPECT_EQ(RowResult(1), QStringLiteral("Не удалось создать файл в каталоге назначения."));
  EXPECT_EQ(RowResult(2), QStringLiteral("Записано и проверено"));
  EXPECT_FALSE(Disk("diskC", "rt000f.kxrt").empty());
  // The error box names the destination, with its trailing '/', and then the reason.
  EXPECT_EQ(Find<QPlainTextEdit>("ErrorMemo")->toPlainText(),
            QString::fromStdString(dir.File("diskB/")) +
                QStringLiteral(": Не удалось создать файл в каталоге назначения."));
}

TEST_F(FleetExportFormTest, ReadBackChoiceIsRemembered) {
  const std::string settingsFile = dir.File("settings.ini");
  AppSettings settings(settingsFile);
  form->SetSettings(&settings);
  ToDrivePage();
  auto* verify = Find<QCheckBox>("cbVerify");
  // A fresh settings file has read back switched on.
  EXPECT_TRUE(verify->isChecked()); // on until turned off
  verify->setChecked(false);
  Tick(1);
  ASSERT_EQ(ExportNow(), kExportOk);
  // With read back off, the status says only that the export ended, not disks written.
  EXPECT_EQ(Find<QLabel>("lblCurOperation")->text(), QStringLiteral("Экспорт завершен"));

  // A second form reads the stored choice; SetSettings can be called again to reload it.
  TExportForm again(prompts, volumes);
  again.SetSettings(&settings);
  EXPECT_FALSE(test::Find<QCheckBox>(&again, "cbVerify")->isChecked());
  settings.StoreVerifyAfterWrite(true);
  again.SetSettings(&settings);
  EXPECT_TRUE(test::Find<QCheckBox>(&again, "cbVerify")->isChecked());
}

TEST_F(FleetExportFormTest, WrittenDisksAreEjectedOnlyWhereTheDiskManagerKnowsThem) {
  // Only diskA is known, and only by its path with a trailing '/'. The ticked diskB must be
  // skipped when ejecting.
  ejection.known = {dir.File("diskA/")}; // as its drive line names it
  ToDrivePage();
  Tick(0);
  Tick(1);
  ASSERT_EQ(ExportNow(), kExportOk);
  auto* eject = Find<QPushButton>("btnEject");
  ASSERT_TRUE(WaitUntil([&] { return eject->isVisible(); }));
  QSignalSpy ejected(form.get(), &TExportForm::EjectFinished);
  eject->click();
  ASSERT_TRUE(ejected.wait(5000));
  EXPECT_EQ(ejection.Ejected(), std::vector<std::string>{dir.File("diskA/")});
  // Only the ejected disk's row changes; the other keeps its written-and-checked result.
  EXPECT_EQ(RowResult(0), QStringLiteral("Диск извлечён"));
  EXPECT_EQ(RowResult(1), QStringLiteral("Записано и проверено"));
  EXPECT_FALSE(eject->isVisible());
}

TEST_F(FleetExportFormTest, RefusedEjectSaysWhyAndKeepsTheButton) {
  ejection.known = {dir.File("diskB/")};
  ejection.refusal = "Не удалось извлечь диск: устройство занято";
  ToDrivePage();
  // With nothing ticked, the current row alone counts as the one chosen disk.
  Find<QListWidget>("DiskList")->setCurrentRow(1); // one disk, chosen the usual way
  ASSERT_EQ(ExportNow(), kExportOk);
  auto* eject = Find<QPushButton>("btnEject");
  ASSERT_TRUE(WaitUntil([&] { return eject->isVisible(); }));
  QSignalSpy ejected(form.get(), &TExportForm::EjectFinished);
  eject->click();
  ASSERT_TRUE(ejected.wait(5000));
  // On refusal the status reports the disk not ejected, and the manager's reason goes verbatim
  // into the error box.
  EXPECT_EQ(Find<QLabel>("lblCurOperation")->text(), QStringLiteral("Диск не извлечён"));
  EXPECT_EQ(Find<QPlainTextEdit>("ErrorMemo")->toPlainText(),
            QStringLiteral("Не удалось извлечь диск: устройство занято"));
  // After a refusal the button stays, so the eject can be tried again.
  EXPECT_TRUE(eject->isVisible());
}

} // namespace
} // namespace kx
