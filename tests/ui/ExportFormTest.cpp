/*
 * Drives the export wizard `TExportForm` page by page against fake removable volumes and a file
 * system whose copies and size queries the test can hold, checking the scan summary, error list,
 * disk choice, the export itself and how the wizard behaves while background work is stuck. Each
 * test builds its wizard in `SetUp` over the fixture's `FakeVolumes` and `GatedFiles`; one test
 * swaps in `test::GatedVolumes`. `PrepareExport` starts a scan on page 0, `Next` leads to the disk
 * list on page 1, and a second `Next` starts the export on page 2. `TearDown` must free every held
 * fake before the fixture's members go away, because wizard threads can still be inside them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "check/ProjectCheck.h"
#include "export/GatedVolumes.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"
#include "ui/ExportForm.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::TempDir;
using test::WriteFileBytes;

// One removable volume mounted at the test's folder.
class FakeVolumes : public VolumeSource {
public:
  std::string mountPoint;
  // 1ull << 30 bytes, which the disk list shows as "1024 Мб свободно" in the dead-share test.
  std::uint64_t freeBytes = 1ull << 30;

  std::vector<MountEntry> Mounts() override { return {{"/dev/sdz1", mountPoint, "vfat", "rw"}}; }
  bool IsRemovable(const MountEntry&) override { return true; }
  std::optional<std::uint64_t> FreeBytes(const std::string&) override { return freeBytes; }
};

// The system's files, with copies held back until released. The sizes a
// scan asks for can be held back too, as a file on a dead share holds a scan;
// they give up by themselves after a while, so that a scan run in the
// window's thread makes a test fail instead of hang.
class GatedFiles : public ExportFileSystem {
public:
  // While true, each `CopyFile` blocks, which keeps an export running until `Release`.
  bool gated = false;
  void Release() {
    std::lock_guard lock(mutex_);
    gated = false;
    changed_.notify_all();
  }
  void HoldScans() {
    std::lock_guard lock(mutex_);
    scansHeld_ = true;
  }
  // Lets the held scans go and waits until none is inside this object.
  void ReleaseScans() {
    std::unique_lock lock(mutex_);
    scansHeld_ = false;
    changed_.notify_all();
    // Waits on the same condition variable that `ReadableFileSize` signals on leaving, so this
    // returns only once every held scan thread has left the object.
    changed_.wait(lock, [this] { return scansInside_ == 0; });
  }
  // Returns how many size queries are inside the object right now, held or not, so tests can wait
  // until a scan thread has really reached the gate.
  int ScansHeld() {
    std::lock_guard lock(mutex_);
    return scansInside_;
  }

  std::unique_ptr<ByteSink> CreateFile(const std::string& path) override {
    return SystemFileSystem().CreateFile(path);
  }
  bool ForceDirectories(const std::string& path) override {
    return SystemFileSystem().ForceDirectories(path);
  }
  bool CopyFile(const std::string& source, const std::string& target) override {
    std::unique_lock lock(mutex_);
    // Holds the export's copy step while `gated` is set; `Release` wakes it.
    changed_.wait(lock, [this] { return !gated; });
    return SystemFileSystem().CopyFile(source, target);
  }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    {
      std::unique_lock lock(mutex_);
      // Counted before the wait so that `ScansHeld` sees a thread as soon as it blocks here.
      ++scansInside_;
      // `wait_for` with `kGiveUp` returns even when the scans are never released, so a scan
      // mistakenly run on the window's thread ends a test with a failure rather than a hang.
      changed_.wait_for(lock, test::GatedVolumes::kGiveUp, [this] { return !scansHeld_; });
      --scansInside_;
      // Wakes `ReleaseScans`, which waits for `scansInside_` to fall to zero.
      changed_.notify_all();
    }
    return SystemFileSystem().ReadableFileSize(path);
  }
  bool IsRegularFile(const std::string& path) override {
    return SystemFileSystem().IsRegularFile(path);
  }
  bool SyncFileSystem(const std::string& folder) override {
    return SystemFileSystem().SyncFileSystem(folder);
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool scansHeld_ = false;
  int scansInside_ = 0;
};

// Serves the window's events until `done` holds; false when it did not within `limit`.
bool ServeEventsUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The time `step` took.
std::chrono::milliseconds TimeOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

class ExportFormTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  FakeVolumes volumes;
  GatedFiles files;
  test::GatedVolumes shares; // a volume on a dead network share beside the test's
  pugi::xml_document project;
  std::unique_ptr<TExportForm> form;

  // The volume's mount point is the temp folder, and the `disk` subfolder is where most exports
  // are written.
  void SetUp() override {
    volumes.mountPoint = dir.path().string();
    std::filesystem::create_directory(dir.path() / "disk");
    form = std::make_unique<TExportForm>(prompts, volumes, files);
  }
  // Copies are released before the form is destroyed, and held scans after it, so no thread stays
  // blocked inside the fakes. The final wait then makes sure no background job still uses them
  // when the fixture's members are destroyed.
  void TearDown() override {
    files.Release();
    form.reset();
    // Threads left behind by the wizard use the fakes until they end.
    files.ReleaseScans();
    shares.Release();
    EXPECT_TRUE(ServeEventsUntil([] { return RunningBackgroundJobs() == 0; }));
  }

  // A project of one route whose station announces the given files.
  void MakeProject(const std::vector<std::string>& announcements) {
    // Only the forward list has a station, and it has no coordinates; the check test relies on
    // this to get at least one error.
    std::string xml = "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute><StationsForward>"
                      "<Station><Name>Вокзал</Name><Files>";
    // Each name goes into the XML as it is, so an empty string gives a `File` entry with an empty
    // `FileName`.
    for (const std::string& name : announcements)
      xml += "<File><FileName>" + name + "</FileName></File>";
    xml += "</Files></Station></StationsForward></Route></Project>";
    ASSERT_TRUE(ParseDocument(xml, project));
  }
  std::string Mp3(const char* name, std::size_t size = 3000) {
    const std::string path = dir.File(name);
    test::WriteMp3(path, size);
    return path;
  }

  template <typename T = QWidget> T* Find(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  QPushButton* Next() { return Find<QPushButton>("btnNext"); }
  QString Errors() { return Find<QPlainTextEdit>("ErrorMemo")->toPlainText(); }
  bool ErrorsShown() { return !Find<QWidget>("gbError")->isHidden(); }
  bool BusyShown() {
    // `findChild` instead of `Find` because the indicator may not exist, and then it counts as not
    // shown.
    auto* busy = form->findChild<QWidget*>(QStringLiteral("BusyIndicator"));
    return busy && busy->isVisible();
  }

  // From page 0 to the progress page with the disk's line chosen.
  void StartExportTo(const std::string& folder) {
    // Walks the wizard through page 0, the disk choice and the folder browser, whose answer comes
    // from `prompts.fileNames`. The last `Next` starts the export and lands on page 2.
    form->PrepareExport(&project);
    form->show();
    Next()->click();
    Find<QListWidget>("DiskList")->setCurrentRow(0);
    prompts.fileNames = {PathToQ(folder)};
    // Checking `cbSubdirectory` enables `btnSubdirectory`, which the next line needs.
    Find<QWidget>("cbSubdirectory")->setProperty("checked", true);
    Find<QPushButton>("btnSubdirectory")->click();
    Next()->click();
  }
};

TEST_F(ExportFormTest, EmptyProjectScansToZeros) {
  form->PrepareExport(&project);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Экспорт маршрутов"));
  EXPECT_EQ(Text("lblRouteCnt"), QStringLiteral("0"));
  EXPECT_EQ(Text("lblStationCnt"), QStringLiteral("0"));
  EXPECT_EQ(Text("lblFileCnt"), QStringLiteral("0"));
  // An empty project must still pass the scan: Next is enabled, and no error box is shown.
  EXPECT_EQ(Text("lblFileSize"), ToQ(FormatTotalSize(0)));
  EXPECT_TRUE(Next()->isEnabled());
  EXPECT_EQ(Next()->text(), QStringLiteral("Далее >"));
  EXPECT_FALSE(Find<QPushButton>("btnBack")->isEnabled());
  EXPECT_FALSE(ErrorsShown());
}

TEST_F(ExportFormTest, ProjectCheckIsCountedBesideTheScanAndLeadsToItsFindings) {
  MakeProject({Mp3("a.mp3")}); // its station has no coordinates
  const CheckReport report = CheckProject(project);
  ASSERT_GT(report.Errors, 0u);
  form->PrepareExport(&project);
  form->show();
  auto* check = Find<QLabel>("lblCheck");
  // The check result arrives later than the scan, so the label is polled until it holds the
  // counts.
  ASSERT_TRUE(ServeEventsUntil([&] { return check->text().contains(QStringLiteral("ошибок")); }));
  EXPECT_TRUE(check->text().startsWith(QStringLiteral("Проверка: ошибок %1, предупреждений %2")
                                           .arg(report.Errors)
                                           .arg(report.Warnings)));
  EXPECT_TRUE(Next()->isEnabled()); // findings tell; only the scan blocks

  QSignalSpy asked(form.get(), &TExportForm::FindingsRequested);
  // Activating the label's "findings" link emits `FindingsRequested` once and hides the wizard.
  emit check->linkActivated(QStringLiteral("findings"));
  EXPECT_EQ(asked.count(), 1);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ExportFormTest, MissingFileBlocksAndErrorsAreShownOnceAfterGoingBack) {
  const std::string present = Mp3("a.mp3");
  // Three announcements: one present, one with an empty name and one missing. The two missing ones
  // give two "Не найден файл: " lines joined by a newline, the first with an empty path.
  MakeProject({present, "", dir.File("gone.mp3")});
  form->PrepareExport(&project);
  EXPECT_EQ(Text("lblFileCnt"), QStringLiteral("3"));
  EXPECT_EQ(Text("lblStationCnt"), QStringLiteral("1"));
  EXPECT_TRUE(ErrorsShown());
  const QString expected =
      QStringLiteral("Не найден файл: \nНе найден файл: ") + PathToQ(dir.File("gone.mp3"));
  EXPECT_EQ(Errors(), expected);
  EXPECT_FALSE(Next()->isEnabled());

  // Mend the project and scan again through Back: each problem once.
  MakeProject({present, dir.File("gone.mp3")});
  form->PrepareExport(&project);
  Next()->setEnabled(true);
  Next()->click();
  EXPECT_EQ(form->PageIndex(), 1);
  Find<QPushButton>("btnBack")->click();
  EXPECT_EQ(form->PageIndex(), 0);
  EXPECT_EQ(Errors(), QStringLiteral("Не найден файл: ") + PathToQ(dir.File("gone.mp3")));
}

TEST_F(ExportFormTest, DiskChoiceIsCheckedBeforeTheExport) {
  MakeProject({Mp3("a.mp3", 10'000'000)});
  form->PrepareExport(&project);
  Next()->click();
  auto* disks = Find<QListWidget>("DiskList");
  ASSERT_EQ(disks->count(), 1);
  EXPECT_TRUE(disks->item(0)->text().startsWith(PathToQ(dir.path().string() + "/")));
  // On page 1 the Next button reads "Экспорт", and pressing it with no row chosen gives the first
  // error message.
  EXPECT_EQ(Next()->text(), QStringLiteral("Экспорт"));

  Next()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Не выбран диск для экспорта"));
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);

  // Free space of 10,000,000 − 1,048,576 − 1 = 8,951,423 bytes for a 10,000,000-byte file. The
  // test expects the wizard to refuse this and stay on page 1.
  volumes.freeBytes = 10'000'000 - (1u << 20) - 1;
  disks->setCurrentRow(0);
  // Choosing a disk row fills the destination with that volume's mount point and a trailing slash.
  EXPECT_EQ(Find<QLineEdit>("edSubdirectory")->text(), PathToQ(dir.path().string() + "/"));
  Next()->click();
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Недостаточно места на выбранном диске"));
  EXPECT_EQ(prompts.messages[1].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(form->PageIndex(), 1);
}

TEST_F(ExportFormTest, ChosenFolderSelectsItsVolumeAndStaysTheDestination) {
  form->PrepareExport(&project);
  Next()->click();
  auto* edit = Find<QLineEdit>("edSubdirectory");
  auto* button = Find<QPushButton>("btnSubdirectory");
  EXPECT_FALSE(button->isEnabled());
  Find<QWidget>("cbSubdirectory")->setProperty("checked", true);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(edit->isEnabled());
  // The folder browser's answer ends in two slashes; the field keeps a single one, and the
  // matching volume row is selected.
  prompts.fileNames = {PathToQ(dir.File("disk")) + QStringLiteral("//")};
  button->click();
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Выберите папку для экспорта:"));
  EXPECT_EQ(edit->text(), PathToQ(dir.File("disk")) + QStringLiteral("/"));
  EXPECT_EQ(Find<QListWidget>("DiskList")->currentRow(), 0);
  // Unchecking the box keeps the chosen folder as the destination, not the volume's root.
  Find<QWidget>("cbSubdirectory")->setProperty("checked", false);
  EXPECT_EQ(edit->text(), PathToQ(dir.File("disk")) + QStringLiteral("/"));
  // Cancelling the folder browser changes nothing.
  Find<QWidget>("cbSubdirectory")->setProperty("checked", true);
  button->click();
  EXPECT_EQ(edit->text(), PathToQ(dir.File("disk")) + QStringLiteral("/"));
}

TEST_F(ExportFormTest, ExportRunsOnItsThreadAndEndsWithDone) {
  MakeProject({Mp3("a.mp3"), Mp3("b.mp3")});
  QSignalSpy finished(form.get(), &TExportForm::ExportFinished);
  StartExportTo(dir.File("disk"));
  EXPECT_EQ(form->PageIndex(), 2);
  ASSERT_TRUE(finished.wait(10000));
  // The `ExportFinished` argument is 0 on success; the failed-export test gets 1.
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
  EXPECT_EQ(Next()->text(), QStringLiteral("Готово"));
  EXPECT_TRUE(Next()->isEnabled());
  EXPECT_EQ(Find<QProgressBar>("ProgressBar")->value(), 100);
  EXPECT_EQ(Text("lblCurOperation"), QStringLiteral("Экспорт завершен, записанное проверено"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "rtlist.kxrt"));
  // Two announcements are written as `afile000` and `afile001` under the route folder `rt000fl`.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "rt000fl" / "afile000.mp3"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "rt000fl" / "afile001.mp3"));
  EXPECT_FALSE(form->ExportRunning());
  Next()->click();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ExportFormTest, FailedExportReplacesTheErrorList) {
  MakeProject({Mp3("a.mp3")});
  // A plain file stands where the export must create a folder, so writing fails.
  WriteFileBytes(dir.File("blocker"), "a file where a folder must be");
  QSignalSpy finished(form.get(), &TExportForm::ExportFinished);
  StartExportTo(dir.File("blocker") + "/inside");
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
  EXPECT_TRUE(ErrorsShown());
  // A failed export replaces the scan's error list with a single line and still ends on "Готово".
  EXPECT_EQ(Errors(), QStringLiteral("Не удалось создать файл в каталоге назначения."));
  EXPECT_EQ(Next()->text(), QStringLiteral("Готово"));
}

TEST_F(ExportFormTest, ASecondExportNeverStartsWhileOneRuns) {
  MakeProject({Mp3("a.mp3")});
  // The gate keeps the first export inside its first copy until `files.Release()`.
  files.gated = true;
  QSignalSpy finished(form.get(), &TExportForm::ExportFinished);
  StartExportTo(dir.File("disk"));
  ASSERT_TRUE(form->ExportRunning());
  form->reject(); // closing leaves it running
  EXPECT_TRUE(form->ExportRunning());

  // A second walk through the wizard ends on page 2 with Next disabled. Only one `ExportFinished`
  // arrives, so no second export was started.
  StartExportTo(dir.File("disk"));
  EXPECT_EQ(form->PageIndex(), 2);
  EXPECT_FALSE(Next()->isEnabled());
  files.Release();
  ASSERT_TRUE(finished.wait(10000));
  // Lets any queued second finish signal arrive before the count is checked.
  QApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(Next()->isEnabled());
}

TEST_F(ExportFormTest, KeyboardAloneCarriesTheExportAndNeverHidesItWhileItRuns) {
  using test::SendKeyToFocus;
  MakeProject({Mp3("a.mp3")});
  files.gated = true;
  QSignalSpy finished(form.get(), &TExportForm::ExportFinished);
  form->PrepareExport(&project);
  form->show();
  // Keys reach the focused widget only while the window is active and exposed, hence both steps
  // before typing.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

  SendKeyToFocus(form.get(), Qt::Key_Return); // "Далее >"
  ASSERT_EQ(form->PageIndex(), 1);
  auto* disks = Find<QListWidget>("DiskList");
  EXPECT_EQ(form->focusWidget(), disks);
  // Space on the focused list selects its row, so the disk choice needs no mouse.
  test::SendKey(disks, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  ASSERT_EQ(disks->selectedItems().size(), 1);
  SendKeyToFocus(form.get(), Qt::Key_Return); // "Экспорт"
  ASSERT_EQ(form->PageIndex(), 2);
  ASSERT_TRUE(form->ExportRunning());
  EXPECT_TRUE(prompts.messages.empty());

  // Neither a second Enter nor Escape, wherever the focus went, hides the running export.
  for (QWidget* target :
       {form->focusWidget(), static_cast<QWidget*>(Find<QPushButton>("btnCancel")),
        static_cast<QWidget*>(form.get())}) {
    ASSERT_NE(target, nullptr);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
      test::SendKey(target, key);
    EXPECT_TRUE(form->isVisible()) << FromQ(target->objectName());
  }
  EXPECT_TRUE(form->ExportRunning());

  files.Release();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(Next()->text(), QStringLiteral("Готово"));
  // After the export the focus is on Next, so Return triggers "Готово" and accepts the dialog.
  EXPECT_EQ(form->focusWidget(), Next());
  SendKeyToFocus(form.get(), Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // With no subfolder chosen, the export goes to the volume's root, which is the temp folder
  // itself.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "rtlist.kxrt"));
}

TEST_F(ExportFormTest, EscapeCancelsTheWizardBeforeTheExport) {
  // Runs twice on the same form: once on page 0 and once on page 1.
  for (const int page : {0, 1}) {
    form->PrepareExport(&project);
    form->show();
    if (page == 1)
      Next()->click();
    test::SendKeyToFocus(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << page;
    EXPECT_EQ(form->result(), QDialog::Rejected);
  }
}

TEST_F(ExportFormTest, QuittingWaitsForTheExportAndSaysSo) {
  MakeProject({Mp3("a.mp3")});
  files.gated = true;
  TMainForm mainForm(dir.path().string() + "/", prompts);
  mainForm.SetExportForm(form.get());
  StartExportTo(dir.File("disk"));
  ASSERT_TRUE(form->ExportRunning());
  // Runs from the event loop that `close` keeps serving while it waits, so the export can end and
  // the close can go on.
  QTimer::singleShot(200, [this] { files.Release(); });
  EXPECT_TRUE(mainForm.close());
  EXPECT_FALSE(form->ExportRunning());
  ASSERT_FALSE(prompts.messages.empty());
  // While waiting, the main window shows `kMsgWaitingForExport` through the prompts.
  EXPECT_EQ(prompts.messages.back().text, QString::fromUtf8(kMsgWaitingForExport));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "rtlist.kxrt"));
}

TEST_F(ExportFormTest, ScanOfAStalledFileRunsOnACopyWhileTheWizardStaysUsable) {
  MakeProject({Mp3("a.mp3", 5000)});
  files.HoldScans();
  form->show();
  // With the size query held, `PrepareExport` must still return within a second and leave the
  // summary empty behind the busy indicator.
  EXPECT_LT(TimeOf([this] { form->PrepareExport(&project); }), std::chrono::seconds(1));
  EXPECT_TRUE(BusyShown());
  EXPECT_FALSE(Next()->isEnabled());
  EXPECT_EQ(Text("lblFileCnt"), QString());

  // The main window changes its project meanwhile: the scan reads its own copy.
  MakeProject({Mp3("b.mp3"), Mp3("c.mp3")});
  files.ReleaseScans();
  ASSERT_TRUE(ServeEventsUntil([this] { return !form->Busy(); }));
  EXPECT_FALSE(BusyShown());
  EXPECT_EQ(Text("lblFileCnt"), QStringLiteral("1"));
  EXPECT_EQ(form->TotalSize(), 5000u);
  EXPECT_TRUE(Next()->isEnabled());

  // Cancelled, or prepared again, while a scan still runs: the late result is dropped.
  files.HoldScans();
  form->PrepareExport(&project);
  // Waits until the scan thread is inside the gate before cancelling, so the cancel really happens
  // mid-scan.
  ASSERT_TRUE(ServeEventsUntil([this] { return files.ScansHeld() == 1; }));
  Find<QPushButton>("btnCancel")->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Busy());
  form->PrepareExport(&project);
  form->show();
  // Two threads are now held: the cancelled scan and the new one. After both are released, the
  // count of 2 and the absent error box show that only the newest result was used.
  ASSERT_TRUE(ServeEventsUntil([this] { return files.ScansHeld() == 2; }));
  files.ReleaseScans();
  ASSERT_TRUE(ServeEventsUntil([this] { return !form->Busy(); }));
  QApplication::processEvents();
  EXPECT_EQ(Text("lblFileCnt"), QStringLiteral("2"));
  EXPECT_FALSE(ErrorsShown());
}

TEST_F(ExportFormTest, DeadShareIsListedWithoutSizesAndNeverFreezesTheWizard) {
  shares.mounts = {{"/dev/sdz1", dir.path().string(), "vfat", "rw"},
                   {"server:/export", "/mnt/dead", "nfs4", "rw"}};
  shares.hung = {"/mnt/dead"};
  form = std::make_unique<TExportForm>(prompts, shares, files);
  TExportForm& wizard = *form;
  // Volume probes give up after 300 ms. The 290 ms limits below show that a click does not wait
  // for a probe to time out.
  wizard.SetVolumeProbeTimeout(std::chrono::milliseconds(300));

  MakeProject({Mp3("a.mp3", 3 << 20)});
  wizard.PrepareExport(&project);
  wizard.show();
  ASSERT_TRUE(Next()->isEnabled());
  EXPECT_LT(TimeOf([this] { Next()->click(); }), std::chrono::milliseconds(290));
  EXPECT_EQ(wizard.PageIndex(), 1);
  EXPECT_TRUE(BusyShown());
  EXPECT_FALSE(Next()->isEnabled());
  auto* disks = Find<QListWidget>("DiskList");
  ASSERT_TRUE(ServeEventsUntil([&] { return disks->count() == 2; }));
  // The live volume's row shows its free space; the dead share's row has no size.
  EXPECT_EQ(disks->item(0)->text(), PathToQ(dir.path().string() + "/    (1024 Мб свободно)"));
  EXPECT_EQ(disks->item(1)->text(), QStringLiteral("/mnt/dead/"));
  EXPECT_FALSE(BusyShown());
  EXPECT_TRUE(Next()->isEnabled());

  // Its free space is never told: the export is refused, and the wizard went on meanwhile.
  disks->setCurrentRow(1);
  EXPECT_LT(TimeOf([this] { Next()->click(); }), std::chrono::milliseconds(290));
  ASSERT_TRUE(ServeEventsUntil([&] { return !prompts.messages.empty(); }));
  EXPECT_EQ(prompts.messages.back().text, QStringLiteral("Недостаточно места на выбранном диске"));
  EXPECT_EQ(wizard.PageIndex(), 1);
  // Asking for the dead share's free space again did not start another probe while the first is
  // stuck.
  EXPECT_EQ(shares.Calls("/mnt/dead"), 1); // one stuck probe, never a second

  // Back and forward again, then cancelled while the list waits for the share.
  Find<QPushButton>("btnBack")->click();
  ASSERT_TRUE(ServeEventsUntil([&] { return Next()->isEnabled(); }));
  Next()->click();
  EXPECT_TRUE(BusyShown());
  // Cancelling while the list still waits for the share hides both the wizard and its busy
  // indicator.
  Find<QPushButton>("btnCancel")->click();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_FALSE(BusyShown());
}

} // namespace
} // namespace kx
