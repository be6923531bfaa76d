/*
 * Tests the strict and loose signed readers, the 8-bit reader and decimal formatting. ReadInt32
 * accepts only an optional minus sign followed by ASCII digits that fill the whole text and fit in
 * 32 bits; otherwise it returns the default passed in. ReadLooseInt32 also takes leading
 * whitespace and a plus sign, and reports failure as nullopt.
 */
#include <gtest/gtest.h>

#include "text/Numbers.h"

namespace kx {
namespace {

struct NumberCase {
  const char* text;
  std::int32_t expected;
};

// gtest prints parameters through PrintTo, so a failing case shows its quoted text.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ReadInt32Test : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadInt32Test, ReadsOrFallsBack) {
  EXPECT_EQ(ReadInt32(GetParam().text, -7), GetParam().expected) << '"' << GetParam().text << '"';
}

// -2147483647 - 1 writes the 32-bit minimum without the literal 2147483648, which does not fit an
// int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadInt32Test,
    ::testing::Values(NumberCase{"0", 0}, NumberCase{"5512345", 5512345}, NumberCase{"-1", -1},
                      NumberCase{"007", 7}, NumberCase{"-0", 0},
                      NumberCase{"2147483647", 2147483647},
                      NumberCase{"-2147483648", -2147483647 - 1},
                      // not a signed 32-bit decimal number: the default
                      NumberCase{"", -7}, NumberCase{"   ", -7}, NumberCase{"2147483648", -7},
                      NumberCase{"12a", -7}, NumberCase{"a12", -7}, NumberCase{"1 2", -7},
                      NumberCase{"+-1", -7}, NumberCase{"--1", -7}, NumberCase{"-", -7},
                      NumberCase{"0x10", -7}, NumberCase{"1.5", -7}, NumberCase{"１２", -7},
                      // hand-edited files: blanks and a plus sign are not part of a number
                      NumberCase{"+12", -7}, NumberCase{" 42", -7}, NumberCase{"42\n", -7}));

TEST(ReadLooseInt32, AllowsLeadingBlanksAndASign) {
  EXPECT_EQ(ReadLooseInt32("  -5"), -5);
  EXPECT_EQ(ReadLooseInt32("\n+7"), 7);
  EXPECT_EQ(ReadLooseInt32("7 "), std::nullopt);
  EXPECT_EQ(ReadLooseInt32(""), std::nullopt);
  EXPECT_EQ(ReadLooseInt32("+-1"), std::nullopt);
  EXPECT_EQ(ReadLooseInt32("99999999999"), std::nullopt);
}

TEST(ReadUInt8, KeepsTheLowEightBits) {
  // A wider number is read and its low byte kept: 257 gives 1, -1 gives 255 and 256 gives 0 rather
  // than the default 9; only text that is no number falls back.
  EXPECT_EQ(ReadUInt8("257", 0), 1);
  EXPECT_EQ(ReadUInt8("255", 0), 255);
  EXPECT_EQ(ReadUInt8("-1", 0), 255);
  EXPECT_EQ(ReadUInt8("256", 9), 0);
  EXPECT_EQ(ReadUInt8("junk", 9), 9);
}

TEST(FormatInt, IsCanonicalDecimal) {
  EXPECT_EQ(FormatInt(0), "0");
  // The LL suffix is needed because 2147483648 does not fit an int before it is negated.
  EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
  EXPECT_EQ(FormatInt(255), "255");
}

} // namespace
} // namespace kx
