#pragma once

#include <string>

class QApplication;
class QLocale;
class QTranslator;

namespace kx {

// The languages the windows speak. Russian is the language of the source
// texts; English comes from our own catalogue.
enum class UiLanguage { Russian, English };

// The `Language` setting ("ru" or "en", in any case) decides; without one,
// an English system locale gives English and every other one Russian.
UiLanguage ChooseLanguage(const std::string& setting, const QLocale& system);

// Qt's own texts (message-box buttons, file and folder dialogs, edit menus)
// in Russian, whatever the user's locale. False when the catalogue is not
// installed; Qt's English texts remain then.
bool InstallQtTranslations(QApplication& app);

// Makes the windows speak `language`: Russian installs Qt's Russian texts
// (ours need no catalogue), English installs our English catalogue and
// leaves Qt's own texts English. Returns the translator installed, owned by
// the application (deleting it takes it out again), or null when none was.
QTranslator* InstallLanguage(QApplication& app, UiLanguage language);

} // namespace kx
