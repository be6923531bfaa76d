#include <gtest/gtest.h>

#include <string>

#include "project/RouteNumberInput.h"

namespace kx {
namespace {

struct NumberCase {
  const char* text;
  bool allowed;
};

class RouteNumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RouteNumberText, IsJudgedAsAWhole) {
  EXPECT_EQ(RouteNumberTextAllowed(GetParam().text), GetParam().allowed) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RouteNumberText,
    ::testing::Values(NumberCase{"1", true}, NumberCase{"123", true}, NumberCase{"123а", true},
                      NumberCase{"7z", true},
                      NumberCase{"1_", true}, // the six signs between Z and a
                      NumberCase{"1Я", true}, NumberCase{"1234", false}, // a fourth digit
                      NumberCase{"123аб", false},
                      NumberCase{"12z9", false}, // nothing after the letter
                      NumberCase{"а", false},    // a letter over a selected "12"
                      NumberCase{"а12", false}, NumberCase{"", false}, NumberCase{"1.", false},
                      NumberCase{"-1", false}, NumberCase{"1ё", false}, NumberCase{"1 ", false},
                      NumberCase{"1\x7f", false}, // the text X11 gives Delete is no character
                      NumberCase{"1\t", false}, NumberCase{"\xff", false}));

} // namespace
} // namespace kx
