#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "i18n/Language.h"

namespace kx::test {

// Whether `text` holds a Cyrillic letter: an English session shows none but
// those of the user's own data.
inline bool HasCyrillic(std::string_view text) {
  // UTF-8 lead bytes 0xD0 and 0xD1 start U+0400..U+047F.
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xD0 || byte == 0xD1)
      return true;
  }
  return false;
}

// The core speaking English, through the catalogue built into the program,
// for the length of a test; Russian again after it.
class EnglishSession : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(TranslateCore(UiLanguage::English)); }
  void TearDown() override { TranslateCore(UiLanguage::Russian); }
};

} // namespace kx::test
