#include "ui/QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kx {

namespace {

QTranslator* Install(QApplication& app, const QString& file, const QString& folder) {
  // Owned by the application, so it lives as long as the texts are needed.
  auto* translator = new QTranslator(&app);
  if (!translator->load(file, folder) || !QApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

} // namespace

bool InstallQtTranslations(QApplication& app) {
  return Install(app, QStringLiteral("qtbase_ru"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) != nullptr;
}

QTranslator* InstallLanguage(QApplication& app, UiLanguage language) {
  // The core's messages, captions and names follow the windows' language.
  TranslateCoreThroughApplication();
  if (language == UiLanguage::English) {
    // Owned by the application, so it lives as long as the texts are needed.
    auto* english = new QTranslator(&app);
    if (!LoadEnglishCatalogue(*english) || !QApplication::installTranslator(english)) {
      delete english;
      return nullptr;
    }
    return english;
  }
  return Install(app, QStringLiteral("qtbase_ru"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace kx
