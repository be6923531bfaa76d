#include "project/EditHistory.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Adds `amount` to a number; its description names the amount.
class AddEdit : public Edit {
public:
  AddEdit(int& value, int amount, std::size_t bytes = 100)
      : value_(value), amount_(amount), bytes_(bytes) {}
  void Apply() override { value_ += amount_; }
  void Revert() override { value_ -= amount_; }
  std::string Description() const override { return "+" + std::to_string(amount_); }
  std::size_t Bytes() const override { return bytes_; }

private:
  int& value_;
  int amount_;
  std::size_t bytes_;
};

TEST(EditHistory, UndoAndRedoWalkTheStepsInOrder) {
  int value = 0;
  EditHistory history;
  EXPECT_FALSE(history.CanUndo());
  history.Do(std::make_unique<AddEdit>(value, 1));
  history.Do(std::make_unique<AddEdit>(value, 10));
  EXPECT_EQ(value, 11);
  EXPECT_EQ(history.UndoDescription(), "+10");

  history.Undo();
  EXPECT_EQ(value, 1);
  EXPECT_EQ(history.UndoDescription(), "+1");
  EXPECT_EQ(history.RedoDescription(), "+10");
  history.Undo();
  history.Undo(); // nothing left: no effect
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(history.CanUndo());

  history.Redo();
  history.Redo();
  history.Redo();
  EXPECT_EQ(value, 11);
  EXPECT_FALSE(history.CanRedo());

  // A new edit after an undo drops what could have been redone.
  history.Undo();
  history.Do(std::make_unique<AddEdit>(value, 100));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(value, 101);
  EXPECT_EQ(history.Bytes(), 200u);
}

TEST(EditHistory, CleanMarkFollowsTheSavedState) {
  int value = 0;
  EditHistory history;
  EXPECT_TRUE(history.IsClean());
  history.Do(std::make_unique<AddEdit>(value, 1));
  EXPECT_FALSE(history.IsClean());
  history.Undo();
  EXPECT_TRUE(history.IsClean()); // back to the file's state
  history.Redo();
  history.MarkClean();            // saved with the step done
  history.Undo();
  EXPECT_FALSE(history.IsClean());
  history.Redo();
  EXPECT_TRUE(history.IsClean());

  // Undo below the saved state, then a different edit: the saved state is
  // gone for good, however many steps are undone or redone.
  history.Undo();
  history.Do(std::make_unique<AddEdit>(value, 5));
  history.Undo();
  EXPECT_FALSE(history.IsClean());
  history.Redo();
  EXPECT_FALSE(history.IsClean());

  history.Clear();
  EXPECT_TRUE(history.IsClean());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Bytes(), 0u);
}

TEST(EditHistory, OldestStepsAreDroppedAtTheBounds) {
  struct Case {
    std::size_t maxSteps, maxBytes, edits, editBytes, kept;
  } cases[] = {
      {3, 1000000, 5, 10, 3},   // by count
      {200, 250, 5, 100, 2},    // by memory
      {200, 50, 2, 100, 1},     // the newest step stays, however large
  };
  for (const Case& c : cases) {
    int value = 0;
    EditHistory history(c.maxSteps, c.maxBytes);
    for (std::size_t i = 0; i < c.edits; ++i)
      history.Do(std::make_unique<AddEdit>(value, 1, c.editBytes));
    EXPECT_EQ(history.UndoCount(), c.kept) << c.maxSteps << "/" << c.maxBytes;
    EXPECT_EQ(history.Bytes(), c.kept * c.editBytes);
    EXPECT_FALSE(history.IsClean()); // the saved state fell off the end
    while (history.CanUndo())
      history.Undo();
    EXPECT_EQ(value, static_cast<int>(c.edits - c.kept));
    EXPECT_FALSE(history.IsClean());
  }
}

} // namespace
} // namespace kx
