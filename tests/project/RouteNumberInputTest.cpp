#include <gtest/gtest.h>

#include <string>

#include "project/RouteNumberInput.h"

namespace kx {
namespace {

// Types the keys one by one at the end of the cell, as the grid's editor does.
std::string Type(std::u32string keys) {
  std::string cell;
  for (char32_t key : keys) {
    if (!AcceptRouteNumberKey(cell, key))
      continue;
    if (key == kKeyBackspace) {
      while (!cell.empty() && (static_cast<unsigned char>(cell.back()) & 0xC0) == 0x80)
        cell.pop_back();
      if (!cell.empty())
        cell.pop_back();
    } else if (key != kKeyEnter) {
      // UTF-8 of the accepted character (digits, Latin or Cyrillic letters)
      if (key < 0x80) {
        cell += static_cast<char>(key);
      } else {
        cell += static_cast<char>(0xC0 | (key >> 6));
        cell += static_cast<char>(0x80 | (key & 0x3F));
      }
    }
  }
  return cell;
}

struct TypingCase {
  std::u32string keys;
  std::string cell;
};

class RouteNumberTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(RouteNumberTyping, GivesTheCell) { EXPECT_EQ(Type(GetParam().keys), GetParam().cell); }

INSTANTIATE_TEST_SUITE_P(
    Keys, RouteNumberTyping,
    ::testing::Values(TypingCase{U"1234", "123"}, TypingCase{U"1234аб", "123а"},
                      TypingCase{U"а1", "1"},       // a letter first is dropped
                      TypingCase{U"1.-2", "12"},    // '.' and '-' never
                      TypingCase{U"\b\r7", "7"},    // Backspace and Enter in an empty cell
                      TypingCase{U"12z9", "12z"},   // nothing after the letter but editing keys
                      TypingCase{U"12z\b9", "129"}, TypingCase{U"1_", "1_"},
                      TypingCase{U"1ё", "1"},       // Ё and ё are not in the range
                      TypingCase{U"1Я", "1Я"}, TypingCase{U"1 ", "1"}));

TEST(RouteNumberInput, FullCellTakesOnlyEditingKeys) {
  EXPECT_FALSE(AcceptRouteNumberKey("123а", U'1'));
  EXPECT_FALSE(AcceptRouteNumberKey("1234", U'b'));
  EXPECT_TRUE(AcceptRouteNumberKey("123а", kKeyBackspace));
  EXPECT_TRUE(AcceptRouteNumberKey("1234", kKeyEnter));
  EXPECT_FALSE(AcceptRouteNumberKey("12", 0x16)); // Ctrl+V
}

} // namespace
} // namespace kx
