#include <gtest/gtest.h>

#include "text/Codepage.h"
#include "text/Collation.h"

namespace kx {
namespace {

TEST(Codepage, CyrillicRoundTrips) {
  const std::string utf8 = "Центр №7 ЁёЪъ";
  const std::string cp = Utf8ToCp1251(utf8);
  EXPECT_EQ(cp, "\xD6\xE5\xED\xF2\xF0 \xB9" "7 \xA8\xB8\xDA\xFA");
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");
  EXPECT_EQ(Utf8ToCp1251("😀"), "?");
  EXPECT_EQ(Utf8ToCp1251("a\xFF" "b"), "a?b");
  EXPECT_EQ(Utf8ToCp1251(""), "");
}

TEST(Codepage, DegreeAndQuoteSigns) {
  EXPECT_EQ(Cp1251ToUtf8("\xB0\x92"), "°’");
  EXPECT_EQ(Utf8ToCp1251("°’"), "\xB0\x92");
}

TEST(Codepage, Utf8Validity) {
  EXPECT_TRUE(IsValidUtf8("Остановка"));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8("\xCE\xF1"));   // Windows-1251 "Ос"
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}

TEST(Collation, IgnoresCaseButNotLetters) {
  EXPECT_EQ(CompareTextNoCase("Москва", "МОСКВА"), 0);
  EXPECT_LT(CompareTextNoCase("абв", "Где"), 0);
  EXPECT_GT(CompareTextNoCase("b", "A"), 0);
  EXPECT_NE(CompareTextNoCase("е", "ё"), 0);
  EXPECT_EQ(CompareTextNoCase("abc", "ABC"), 0);
  EXPECT_LT(CompareTextNoCase("abc", "Bcd"), 0);
}

} // namespace
} // namespace kx
