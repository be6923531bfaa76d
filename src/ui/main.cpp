#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/AppPaths.h"
#include "app/SingleInstanceLock.h"
#include "ui/ExportForm.h"
#include "ui/FileEditForm.h"
#include "ui/GetPointForm.h"
#include "ui/MainForm.h"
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
      QMessageBox::critical(nullptr, QString::fromUtf8(kx::kErrorCaption),
                            QString::fromUtf8(e.what()));
    }
    return false;
  }
};

} // namespace

int main(int argc, char* argv[]) {
  // A second copy ends silently when the first holds the lock.
  kx::SingleInstanceLock lock(500);
  if (!lock.Held())
    return 0;
  EditorApplication app(argc, argv);
  kx::InstallQtTranslations(app); // without the catalogue Qt's own texts stay English
  try {
    kx::QtUserPrompts prompts;
    // The long-lived windows, in this order.
    kx::TMainForm mainForm(kx::ProgramDir(), prompts);
    kx::TFileEditForm fileEditForm(prompts, &mainForm);
    mainForm.SetFileEditForm(&fileEditForm);
    kx::TExportForm exportForm(prompts, kx::SystemVolumes(), kx::SystemFileSystem(), &mainForm);
    mainForm.SetExportForm(&exportForm);
    kx::TGetPointForm pointPicker(prompts, mainForm.Settings().Path(), &mainForm);
    mainForm.SetPointPicker(&pointPicker);
    mainForm.show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kx::kErrorCaption),
                          QString::fromUtf8(e.what()));
    return 1;
  }
}
