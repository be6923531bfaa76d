/*
 * Checks two formatters that write a coordinate as degrees, minutes with thousandths and a letter.
 * One takes a double in degrees; the other takes an integer count of hundred-thousandths of a
 * degree. Minutes are cut, not rounded, and the letter comes from the sign. Exactly zero takes the
 * negative letter in the first formatter and the positive letter in the second.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "import/CoordinateText.h"

namespace kx {
namespace {

struct DegreesCase {
  double Value;
  char Positive;
  char Negative;
  const char* Text;
};

// Lets gtest print a case by its value in failure messages.
void PrintTo(const DegreesCase& c, std::ostream* os) {
  *os << c.Value;
}

class FormatCoordinateTest : public testing::TestWithParam<DegreesCase> {};

TEST_P(FormatCoordinateTest, CutsMinutesAndThousandths) {
  const DegreesCase& c = GetParam();
  EXPECT_EQ(FormatCoordinate(c.Value, c.Positive, c.Negative), c.Text);
}

// 37.05 is stored a little below itself, so 0.05 × 60 can come out just under 3; the text must
// still be 03,000, not 02,999. For -73.98765, 0.98765 × 60 = 59.259′.
INSTANTIATE_TEST_SUITE_P(
    Degrees, FormatCoordinateTest,
    testing::Values(DegreesCase{55.755833, 'N', 'S', "55° 45,349’ N"},
                    DegreesCase{37.617222, 'E', 'W', "37° 37,033’ E"},
                    DegreesCase{-33.5, 'N', 'S', "33° 30,000’ S"},
                    DegreesCase{-73.98765, 'E', 'W', "73° 59,259’ W"},
                    // Exactly 0 takes the negative letter.
                    DegreesCase{0.0, 'N', 'S', "0° 00,000’ S"},
                    DegreesCase{-0.0, 'E', 'W', "0° 00,000’ W"},
                    // Cut, not rounded.
                    DegreesCase{55.9999999, 'N', 'S', "55° 59,999’ N"},
                    DegreesCase{179.999999, 'E', 'W', "179° 59,999’ E"},
                    // Decimals stored just below their value are not cut a thousandth short.
                    DegreesCase{37.05, 'E', 'W', "37° 03,000’ E"},
                    DegreesCase{0.00105, 'N', 'S', "0° 00,063’ N"},
                    DegreesCase{0.1, 'N', 'S', "0° 06,000’ N"},
                    DegreesCase{90.0, 'N', 'S', "90° 00,000’ N"}));

TEST(FormatCoordinate, SurvivesValuesNoFileGives) {
  // NaN prints as zero with the negative letter; infinity and huge values only need to give some
  // text.
  EXPECT_EQ(FormatCoordinate(std::numeric_limits<double>::quiet_NaN(), 'N', 'S'), "0° 00,000’ S");
  EXPECT_FALSE(FormatCoordinate(std::numeric_limits<double>::infinity(), 'N', 'S').empty());
  EXPECT_FALSE(FormatCoordinate(-1e300, 'N', 'S').empty());
}

struct FixedCase {
  std::int64_t Value;
  char Positive;
  char Negative;
  const char* Text;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.Value;
}

class FormatFixedCoordinateTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedCoordinateTest, UsesHundredThousandthsOfADegree) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FormatFixedCoordinate(c.Value, c.Positive, c.Negative), c.Text);
}

// 3761729 is 37.61729°, and 0.61729 × 60 = 37.0374′, cut to 37,037. 99999 is 0.99999°, 59.9994′,
// cut to 59,999.
INSTANTIATE_TEST_SUITE_P(Fixed, FormatFixedCoordinateTest,
                         testing::Values(FixedCase{5575582, 'N', 'S', "55° 45,349’ N"},
                                         FixedCase{3761729, 'E', 'W', "37° 37,037’ E"},
                                         FixedCase{5570000, 'N', 'S', "55° 42,000’ N"},
                                         FixedCase{-7398765, 'E', 'W', "73° 59,259’ W"},
                                         FixedCase{-50000, 'N', 'S', "0° 30,000’ S"},
                                         // Exactly 0 takes the positive letter here.
                                         FixedCase{0, 'N', 'S', "0° 00,000’ N"},
                                         FixedCase{99999, 'E', 'W', "0° 59,999’ E"}));

TEST(FormatFixedCoordinate, HandlesTheMostNegativeValue) {
  // The minimum is -9223372036854775808: 92233720368547 whole degrees with 75808
  // hundred-thousandths left, and 0.75808 × 60 = 45.4848′. Its magnitude must come out whole even
  // though negating it in int64 would overflow.
  EXPECT_EQ(FormatFixedCoordinate(std::numeric_limits<std::int64_t>::min(), 'N', 'S'),
            "92233720368547° 45,484’ S");
}

} // namespace
} // namespace kx
