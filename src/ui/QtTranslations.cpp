#include "ui/QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kx {

bool InstallQtTranslations(QApplication& app) {
  // Owned by the application, so it lives as long as the texts are needed.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

} // namespace kx
