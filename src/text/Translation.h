#pragma once

// The core's texts in the language of the session.
//
// Messages, captions and default names of the core are written in Russian,
// the language of their source, and marked with KX_TEXT where they are
// defined; the catalogue tools read the mark as QT_TRANSLATE_NOOP, so every
// core text sits in the English catalogue under the context "kx::Core". Tr()
// at the place of use gives the text in the session's language: through the
// translator the program installed at start-up, or as written when none is.
//
// A message with values inside is one text with %1, %2... filled by Fill(),
// so that a translation may put them where its language wants them.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a core text for the catalogue; the context is always "kx::Core".
#define KX_TEXT(context, source) source

namespace kx {

inline constexpr const char* kCoreContext = "kx::Core";

// (context, source) -> the translation, or an empty string when there is none.
using TextTranslator = std::function<std::string(const char* context, const char* source)>;

// Installs the translator of the session (empty: the texts as written). Set
// once at start-up, before any thread that may ask for a text.
void SetTextTranslator(TextTranslator translator);

// `source` (a text marked with KX_TEXT) in the session's language.
std::string Tr(const char* source);

// `format` with %1..%9 replaced by `values` in order; a % sign followed by
// anything else stays as it is, and so does a %N without a value.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

} // namespace kx
