// Qt's own texts read Russian once the program's start-up has installed them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/QtTranslations.h"
#include "ui/UserPrompts.h"

namespace kx {
namespace {

// Drives `QtUserPrompts::Ask` and reads the buttons from the message box it shows.
TEST(QtTranslations, ClosePromptButtonsReadRussian) {
  ASSERT_TRUE(InstallQtTranslations(*qApp)) << "is qt6-translations-l10n installed?";
  QStringList buttons;
  QString caption;
  // `Ask` blocks in the box's modal loop, so this timer runs inside that loop, reads the box and
  // then answers No.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    for (QAbstractButton* button : box->buttons())
      buttons << button->text().remove(QLatin1Char('&'));
    box->button(QMessageBox::No)->click();
  });
  QtUserPrompts prompts;
  const Answer answer = prompts.Ask(nullptr, QStringLiteral("Кестрикс-Редактор маршрутов"),
                                    QStringLiteral("Сохранить изменения?"), true);
  EXPECT_EQ(answer, Answer::No);
  EXPECT_EQ(caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  // Both lists are sorted, so the check does not depend on the order in which the box lays out its
  // buttons.
  buttons.sort();
  QStringList expected{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")};
  expected.sort();
  EXPECT_EQ(buttons, expected);
}

} // namespace
} // namespace kx
