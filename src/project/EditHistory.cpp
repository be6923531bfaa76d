/*
 * Keeps a bounded undo and redo history. Do applies an edit and Push records one already applied;
 * both go through Record, which ends the redo branch, adds the edit's byte estimate and trims the
 * oldest steps. Undo and Redo move the newest edit between done_ and undone_, reverting or
 * applying it. cleanAt_ counts the done steps at the saved state.
 */
#include "project/EditHistory.h"

namespace kx {

void EditHistory::Do(std::unique_ptr<Edit> edit) {
  if (!edit)
    return;
  edit->Apply();
  Record(std::move(edit));
}

void EditHistory::Push(std::unique_ptr<Edit> edit) {
  if (edit)
    Record(std::move(edit));
}

void EditHistory::Record(std::unique_ptr<Edit> edit) {
  // A new edit after undoing ends the undone branch; a clean mark on it is lost.
  for (const auto& dropped : undone_)
    bytes_ -= dropped->Bytes();
  undone_.clear();
  // A mark beyond the done steps lay in the branch just dropped: saved at 5 steps, undone to 3, a
  // new edit resets it.
  if (cleanAt_ && *cleanAt_ > done_.size())
    cleanAt_.reset();
  bytes_ += edit->Bytes();
  done_.push_back(std::move(edit));
  // The newest step is always kept, however large.
  while (done_.size() > 1 && (done_.size() > maxSteps_ || bytes_ > maxBytes_))
    DropOldest();
}

void EditHistory::DropOldest() {
  bytes_ -= done_.front()->Bytes();
  done_.pop_front();
  if (cleanAt_) {
    // A mark at 0 named the state before the dropped step, which no undo reaches again.
    if (*cleanAt_ == 0)
      cleanAt_.reset();
    else
      --*cleanAt_;
  }
}

std::string EditHistory::UndoDescription() const {
  return done_.empty() ? std::string() : done_.back()->Description();
}

std::string EditHistory::RedoDescription() const {
  return undone_.empty() ? std::string() : undone_.back()->Description();
}

void EditHistory::Undo() {
  if (done_.empty())
    return;
  std::unique_ptr<Edit> edit = std::move(done_.back());
  done_.pop_back();
  edit->Revert();
  undone_.push_back(std::move(edit));
}

void EditHistory::Redo() {
  if (undone_.empty())
    return;
  std::unique_ptr<Edit> edit = std::move(undone_.back());
  undone_.pop_back();
  edit->Apply();
  done_.push_back(std::move(edit));
}

void EditHistory::MarkClean() { cleanAt_ = done_.size(); }

void EditHistory::Clear() {
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  cleanAt_ = 0;
}

} // namespace kx
