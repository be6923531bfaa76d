#pragma once

#include <string>

#include "i18n/Language.h"

class QApplication;
class QTranslator;

namespace kx {

// Qt's own texts (message-box buttons, file and folder dialogs, edit menus)
// in Russian, whatever the user's locale. False when the catalogue is not
// installed; Qt's English texts remain then.
bool InstallQtTranslations(QApplication& app);

// Makes the windows speak `language`: Russian installs Qt's Russian texts
// (ours need no catalogue), English installs our English catalogue and
// leaves Qt's own texts English. The core's texts follow the same catalogue. Returns the translator installed, owned by
// the application (deleting it takes it out again), or null when none was.
QTranslator* InstallLanguage(QApplication& app, UiLanguage language);

} // namespace kx
