/*
 * Checks the %N filling of texts and the global translator that Tr consults. Tr falls back to the
 * source text when the translator gives an empty string or when none is set.
 */
#include <gtest/gtest.h>

#include "text/Translation.h"

namespace kx {
namespace {

TEST(i18n_Fill, PutsValuesWhereTheTextSays) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    const char* expected;
  };
  // Placeholders pick values by number, in any order, and may repeat. A % with no value for its
  // number stays as written, and inserted values are not scanned again.
  const Case cases[] = {
      {"маршрут %1, %2", {"7", "остановка"}, "маршрут 7, остановка"},
      {"%2 of route %1", {"7", "stop"}, "stop of route 7"},
      {"%1%1", {"a"}, "aa"},
      {"100 % и %3", {"a"}, "100 % и %3"}, // a sign without a value stays
      {"%1", {"%2"}, "%2"},                 // values are not filled again
      {"end %", {}, "end %"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> views(c.values.begin(), c.values.end());
    std::string out;
    // The values go to Fill as a braced list, whose length is fixed where it is written, so the
    // switch picks a list of 0, 1 or 2 values; no case has more.
    switch (views.size()) {
    case 0: out = Fill(c.format, {}); break;
    case 1: out = Fill(c.format, {views[0]}); break;
    default: out = Fill(c.format, {views[0], views[1]}); break;
    }
    EXPECT_EQ(out, c.expected) << c.format;
  }
}

TEST(i18n_Tr, TranslatorDecidesAndMissingTranslationKeepsSource) {
  EXPECT_EQ(Tr("Остановка"), "Остановка");
  // The translator is global state; it is reset to empty at the end so that later tests see
  // untranslated text again.
  SetTextTranslator([](const char* context, const char* source) -> std::string {
    if (std::string_view(context) != kCoreContext)
      return "wrong context";
    // An empty string means no translation, so "Маршрут" comes back unchanged below.
    return std::string_view(source) == "Остановка" ? "Stop" : "";
  });
  EXPECT_EQ(Tr("Остановка"), "Stop");
  EXPECT_EQ(Tr("Маршрут"), "Маршрут");
  SetTextTranslator({});
  EXPECT_EQ(Tr("Остановка"), "Остановка");
}

} // namespace
} // namespace kx
