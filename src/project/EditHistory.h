#pragma once

// Undo and redo. Every change of a project or of a route being edited is an
// edit object that can apply and revert itself; the history keeps the edits
// done and undone, and a clean mark at the state last saved.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx {

class Edit {
public:
  virtual ~Edit() = default;
  virtual void Apply() = 0;
  virtual void Revert() = 0;
  // Short Russian text for the menu: "Удаление маршрута 12".
  virtual std::string Description() const = 0;
  // Memory the edit holds, for the history's bound; an estimate is enough.
  virtual std::size_t Bytes() const { return sizeof(*this); }
};

// Several edits done and undone as one step: undone in reverse order.
class EditGroup : public Edit {
public:
  EditGroup(std::vector<std::unique_ptr<Edit>> edits, std::string description)
      : edits_(std::move(edits)), description_(std::move(description)) {}
  void Apply() override {
    for (const std::unique_ptr<Edit>& edit : edits_)
      edit->Apply();
  }
  void Revert() override {
    for (auto it = edits_.rbegin(); it != edits_.rend(); ++it)
      (*it)->Revert();
  }
  std::string Description() const override { return description_; }
  std::size_t Bytes() const override {
    std::size_t bytes = sizeof(*this);
    for (const std::unique_ptr<Edit>& edit : edits_)
      bytes += edit->Bytes();
    return bytes;
  }

private:
  std::vector<std::unique_ptr<Edit>> edits_;
  std::string description_;
};

class EditHistory {
public:
  static constexpr std::size_t kMaxSteps = 200;
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  explicit EditHistory(std::size_t maxSteps = kMaxSteps, std::size_t maxBytes = kMaxBytes)
      : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

  // Applies the edit and records it; the redo steps are dropped.
  void Do(std::unique_ptr<Edit> edit);
  // Records an edit that has been applied already.
  void Push(std::unique_ptr<Edit> edit);

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // Descriptions of the next undo and redo; empty when there is none.
  std::string UndoDescription() const;
  std::string RedoDescription() const;
  void Undo();
  void Redo();

  // The state as it stands is the one in the file.
  void MarkClean();
  // Whether the state is the one marked clean. A clean state that has been
  // dropped from the history (or cut off by a new edit after undoing) can
  // never come back.
  bool IsClean() const { return cleanAt_ == std::optional<std::size_t>(done_.size()); }
  // Forgets every step; the state as it stands is clean.
  void Clear();

  std::size_t UndoCount() const { return done_.size(); }
  std::size_t RedoCount() const { return undone_.size(); }
  std::size_t Bytes() const { return bytes_; }

private:
  void Record(std::unique_ptr<Edit> edit);
  void DropOldest();

  std::size_t maxSteps_;
  std::size_t maxBytes_;
  std::deque<std::unique_ptr<Edit>> done_;
  std::vector<std::unique_ptr<Edit>> undone_;
  std::size_t bytes_ = 0;
  // The number of done steps at which the state is the saved one.
  std::optional<std::size_t> cleanAt_ = 0;
};

} // namespace kx
