#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/AppPaths.h"
#include "app/SingleInstanceLock.h"
#include "ui/DiskEjectService.h"
#include "ui/ExportForm.h"
#include "ui/FileEditForm.h"
#include "ui/GetPointForm.h"
#include "ui/InstanceServer.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"
#include "ui/QtTranslations.h"
#include "ui/UserPrompts.h"

namespace {

// Unexpected failures in event handlers are shown and the program goes on.
class EditorApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      QMessageBox::critical(nullptr, kx::CoreText(kx::kErrorCaption), kx::ToQ(e.what()));
    }
    return false;
  }
};

// Qt's own options that take the next argument as their value.
bool TakesValue(std::string_view option) {
  if (option.rfind("--", 0) == 0)
    option.remove_prefix(1);
  for (std::string_view known :
       {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display", "-geometry",
        "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-title", "-name", "-style",
        "-stylesheet", "-session", "-dialogs", "-fontengine"})
    if (option == known)
      return true;
  return false;
}

// The project file named on the command line, made absolute against our own
// working folder (the running copy may work in another); empty when none.
// Read from argv byte for byte: a file name need not be valid text.
std::string FileArgument(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.empty())
      continue;
    if (argument[0] == '-') {
      if (TakesValue(argument))
        ++i;
      continue;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(argument, ec);
    return ec ? argument : absolute.string();
  }
  return {};
}

} // namespace

int main(int argc, char* argv[]) {
  const std::string instanceFolder = kx::InstanceFolder();
  kx::SingleInstanceLock lock(
      500, instanceFolder.empty() ? instanceFolder : instanceFolder + "/" + kx::kInstanceLockName);
  const std::string file = FileArgument(argc, argv);
  const QString serverName = kx::InstanceServerName(instanceFolder);
  if (lock.Busy()) {
    // One copy at a time: the running one takes our file (or only comes to
    // the front) and we end, without a window or a display of our own.
    QCoreApplication handOver(argc, argv);
    kx::SendHandOver(serverName, file, 5000);
    return 0;
  }
  EditorApplication app(argc, argv);
  // The installed desktop entry: window managers match our windows to its
  // name and icon by this.
  QGuiApplication::setDesktopFileName(QStringLiteral("kxroute-editor"));
  // Before any window is built: every text is translated as it is made.
  // Without Qt's Russian catalogue its own texts stay English.
  kx::InstallLanguage(app, kx::ChooseProgramLanguage());
  try {
    kx::QtUserPrompts prompts;
    // The long-lived windows, in this order.
    kx::TMainForm mainForm(kx::ProgramDir(), prompts);
    kx::TFileEditForm fileEditForm(prompts, &mainForm);
    mainForm.SetFileEditForm(&fileEditForm);
    kx::TExportForm exportForm(prompts, kx::SystemVolumes(), kx::SystemFileSystem(), &mainForm);
    exportForm.SetSettings(&mainForm.Settings());
    exportForm.SetDiskEjection(&kx::SystemDiskEjection());
    mainForm.SetExportForm(&exportForm);
    kx::TGetPointForm pointPicker(prompts, &mainForm);
    mainForm.SetPointPicker(&pointPicker);
    mainForm.SetStartFile(file);
    mainForm.show();
    // Only the lock's holder may take the socket over; without a lock there
    // is no telling whether it belongs to a copy that still runs.
    kx::InstanceServer server;
    if (lock.Held() && server.Listen(serverName))
      QObject::connect(&server, &kx::InstanceServer::HandOver, &mainForm, &kx::TMainForm::HandOver);
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, kx::CoreText(kx::kErrorCaption), kx::ToQ(e.what()));
    return 1;
  }
}
