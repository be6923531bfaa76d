#pragma once

class QApplication;

namespace kx {

// Qt's own texts (message-box buttons, file and folder dialogs, edit menus)
// in Russian, whatever the user's locale: the whole interface is Russian.
// False when the catalogue is not installed; Qt's English texts remain then.
bool InstallQtTranslations(QApplication& app);

} // namespace kx
