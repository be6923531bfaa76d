/*
 * Picks the interface language from the settings value and the system locale, and routes the
 * core's text lookups through Qt translation. Russian clears the translator, so the source texts
 * show. English either follows the application's installed translators or, with no application,
 * uses one process-wide translator loaded on first use.
 */
#include "i18n/Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "app/AppPaths.h"
#include "app/AppSettings.h"
#include "text/Translation.h"

namespace kx {

namespace {

// Built into the program, so an installed copy needs no file beside it.
const char* const kEnglishCatalogue = ":/i18n/kxroute_en.qm";

} // namespace

UiLanguage ChooseLanguage(const std::string& setting, const QLocale& system) {
  // Trimmed and lowered, so " EN " counts as English. Any other value falls back to the locale.
  const QString chosen = QString::fromUtf8(setting.data(), static_cast<qsizetype>(setting.size()))
                             .trimmed()
                             .toLower();
  if (chosen == QLatin1String("ru"))
    return UiLanguage::Russian;
  if (chosen == QLatin1String("en"))
    return UiLanguage::English;
  return system.language() == QLocale::English ? UiLanguage::English : UiLanguage::Russian;
}

UiLanguage ChooseProgramLanguage() {
  const AppSettings settings(SettingsPath(ProgramDir()));
  return ChooseLanguage(settings.ReadLanguage(), QLocale::system());
}

bool LoadEnglishCatalogue(QTranslator& translator) {
  return translator.load(QString::fromLatin1(kEnglishCatalogue));
}

void TranslateCoreThroughApplication() {
  SetTextTranslator([](const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
  });
}

bool TranslateCore(UiLanguage language) {
  if (language == UiLanguage::Russian) {
    // An empty translator leaves the core's source texts, which are Russian.
    SetTextTranslator({});
    return true;
  }
  // Lives as long as the program: texts may be asked for until it ends.
  static QTranslator* const english = [] {
    auto* translator = new QTranslator;
    if (!LoadEnglishCatalogue(*translator)) {
      delete translator;
      return static_cast<QTranslator*>(nullptr);
    }
    return translator;
  }();
  if (!english)
    return false;
  // The lambda captures nothing and reads the static pointer, which is never deleted.
  SetTextTranslator([](const char* context, const char* source) {
    return english->translate(context, source).toStdString();
  });
  return true;
}

} // namespace kx
