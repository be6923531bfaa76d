#include "ui/QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kx {

namespace {

// Built into the program, so an installed copy needs no file beside it.
const char* const kEnglishCatalogue = ":/i18n/kxroute_en.qm";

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

UiLanguage ChooseLanguage(const std::string& setting, const QLocale& system) {
  const QString chosen = QString::fromUtf8(setting.data(), static_cast<qsizetype>(setting.size()))
                             .trimmed()
                             .toLower();
  if (chosen == QLatin1String("ru"))
    return UiLanguage::Russian;
  if (chosen == QLatin1String("en"))
    return UiLanguage::English;
  return system.language() == QLocale::English ? UiLanguage::English : UiLanguage::Russian;
}

bool InstallQtTranslations(QApplication& app) {
  return Install(app, QStringLiteral("qtbase_ru"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) != nullptr;
}

QTranslator* InstallLanguage(QApplication& app, UiLanguage language) {
  if (language == UiLanguage::English)
    return Install(app, QString::fromLatin1(kEnglishCatalogue), QString());
  return Install(app, QStringLiteral("qtbase_ru"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace kx
