/*
 * Tests conversion between UTF-8 and Windows-1251, UTF-8 validation, piecewise decoding of other
 * encodings through Utf8Decoder, and case-insensitive comparison. When text is encoded, characters
 * outside the code page and malformed bytes each become a single '?'.
 */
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
  // A stray 0xFF is not valid UTF-8 and is replaced the same way as an unmappable character.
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

TEST(Codepage, PiecewiseDecodingJoinsSequencesCutBetweenPieces) {
  // "Ж" and "日本" in code pages where they take two bytes each.
  struct Case {
    const char* encoding;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {{"windows-1251", "\xC6\xC6", "ЖЖ"},
                        {"Shift_JIS", "\x93\xFA\x96\x7B", "日本"},
                        {"UTF-16BE", std::string("\x04\x16\x04\x16", 4), "ЖЖ"}};
  for (const Case& c : cases) {
    // Every split point from 0 to the full length is tried, including one inside a two-byte
    // sequence, so the decoder must carry a partial sequence over to the next Append.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      Utf8Decoder decoder(c.encoding);
      std::string out;
      // false says more input follows, so a sequence cut at the end is held back rather than
      // rejected.
      ASSERT_TRUE(decoder.Append(std::string_view(c.bytes).substr(0, cut), false, out));
      ASSERT_TRUE(decoder.Append(std::string_view(c.bytes).substr(cut), true, out));
      EXPECT_EQ(out, c.utf8) << c.encoding << " cut at " << cut;
    }
  }
  // A sequence the file ends inside, a byte the code page lacks, a code page nobody knows.
  std::string out;
  EXPECT_FALSE(Utf8Decoder("Shift_JIS").Append("\x93", true, out));
  EXPECT_FALSE(Utf8Decoder("Shift_JIS").Append("a\xFF", true, out));
  EXPECT_FALSE(Utf8Decoder("no-such-code-page").Ok());
  // ToUtf8 is the one-shot form and yields the text when the whole input decodes.
  EXPECT_EQ(ToUtf8("\xC6", "windows-1251"), std::optional<std::string>("Ж"));
}

TEST(Collation, IgnoresCaseButNotLetters) {
  EXPECT_EQ(CompareTextNoCase("Москва", "МОСКВА"), 0);
  EXPECT_LT(CompareTextNoCase("абв", "Где"), 0);
  EXPECT_GT(CompareTextNoCase("b", "A"), 0);
  // е and ё compare unequal: only case is folded, and letters are not merged.
  EXPECT_NE(CompareTextNoCase("е", "ё"), 0);
  EXPECT_EQ(CompareTextNoCase("abc", "ABC"), 0);
  EXPECT_LT(CompareTextNoCase("abc", "Bcd"), 0);
}

} // namespace
} // namespace kx
