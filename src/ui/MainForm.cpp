#include "ui/MainForm.h"

#include "project/ProjectOperations.h"

namespace kx {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kAppCaption));
  resize(640, 480);
}

} // namespace kx
