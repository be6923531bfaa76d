#pragma once

#include <string>

class QLocale;
class QTranslator;

namespace kx {

// The languages the program speaks. Russian is the language of the source
// texts; English comes from our own catalogue.
enum class UiLanguage { Russian, English };

// The `Language` setting ("ru" or "en", in any case) decides; without one,
// an English system locale gives English and every other one Russian.
UiLanguage ChooseLanguage(const std::string& setting, const QLocale& system);

// The language chosen for this program from the settings file beside it (or
// in the user's configuration folder) and the system locale.
UiLanguage ChooseProgramLanguage();

// Loads the English catalogue, built into the program, into `translator`.
bool LoadEnglishCatalogue(QTranslator& translator);

// The core's texts follow the application's installed translators (the
// windows' way: call once the application and its translators exist).
void TranslateCoreThroughApplication();

// The core's texts in `language` without an application (the tool's way).
// False when the English catalogue cannot be loaded; the texts stay Russian.
bool TranslateCore(UiLanguage language);

} // namespace kx
