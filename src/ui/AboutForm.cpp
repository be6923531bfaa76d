/*
 * Builds the About dialog, stacked top to bottom: an enlarged bold program name, the version made
 * from kVersionMajor, kVersionMinor and kVersionPatch, a word-wrapped line on the program's
 * purpose, and an OK button that accepts the dialog.
 */
#include "ui/AboutForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Version.h"
#include "ui/ToolImages.h"

namespace kx {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(tr("О программе"));
  auto* layout = new QVBoxLayout(this);

  auto* name = new QLabel(tr("Кестрикс-Редактор маршрутов"), this);
  name->setObjectName(QStringLiteral("lblProgramName"));
  QFont font = name->font();
  // Four points above the label's default size.
  font.setPointSize(font.pointSize() + 4);
  font.setBold(true);
  name->setFont(font);

  // The numbers are joined as major.minor.patch outside tr(), so the translated text holds only
  // the %1 placeholder.
  const QString versionText = QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
  auto* version = new QLabel(tr("Версия %1").arg(versionText), this);
  version->setObjectName(QStringLiteral("lblVersion"));

  auto* purpose = new QLabel(
      tr("Подготовка маршрутов, остановок и объявлений для бортового автоинформатора "
         "и запись их на флеш диск."),
      this);
  purpose->setObjectName(QStringLiteral("lblPurpose"));
  // Wrapping together with the 380-pixel minimum width keeps the long purpose line from stretching
  // the dialog into one wide row.
  purpose->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // OK closes the dialog as accepted.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  layout->addWidget(name);
  layout->addWidget(version);
  layout->addWidget(purpose);
  layout->addWidget(buttons);
  setMinimumWidth(380);
}

} // namespace kx
