#pragma once

// The edits of a project's route list, for the project's edit history. A
// structural edit moves one route between the project and a small document
// of its own, so undoing and redoing it costs as much as that route, never
// as much as the project, and it holds at most one route at any time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "project/EditHistory.h"
#include "text/Translation.h"

namespace kx {

class RouteTable;

// The name of a step acting on one route, as whole texts so that a language
// may order the words its own way: the route by its number, by its name when
// it has no number, or by neither.
struct RouteStepName {
  const char* Numbered; // %1: the number
  const char* Named;    // %1: the name
  const char* Bare;
};

inline constexpr RouteStepName kDeleteRouteStep{KX_TEXT("kx::Core", "Удаление маршрута %1"),
                                                KX_TEXT("kx::Core", "Удаление маршрута «%1»"),
                                                KX_TEXT("kx::Core", "Удаление маршрута")};
inline constexpr RouteStepName kChangeRouteStep{KX_TEXT("kx::Core", "Изменение маршрута %1"),
                                                KX_TEXT("kx::Core", "Изменение маршрута «%1»"),
                                                KX_TEXT("kx::Core", "Изменение маршрута")};
inline constexpr RouteStepName kMoveRouteStep{KX_TEXT("kx::Core", "Перемещение маршрута %1"),
                                              KX_TEXT("kx::Core", "Перемещение маршрута «%1»"),
                                              KX_TEXT("kx::Core", "Перемещение маршрута")};
inline constexpr RouteStepName kCopyRouteStep{KX_TEXT("kx::Core", "Копирование маршрута %1"),
                                              KX_TEXT("kx::Core", "Копирование маршрута «%1»"),
                                              KX_TEXT("kx::Core", "Копирование маршрута")};
inline constexpr RouteStepName kRenumberRouteStep{
    KX_TEXT("kx::Core", "Изменение номера маршрута %1"),
    KX_TEXT("kx::Core", "Изменение номера маршрута «%1»"),
    KX_TEXT("kx::Core", "Изменение номера маршрута")};
inline constexpr RouteStepName kRenameRouteStep{
    KX_TEXT("kx::Core", "Изменение названия маршрута %1"),
    KX_TEXT("kx::Core", "Изменение названия маршрута «%1»"),
    KX_TEXT("kx::Core", "Изменение названия маршрута")};

// "Удаление маршрута 12": the step's name for `route` in the session's language.
std::string StepNameFor(const RouteStepName& name, pugi::xml_node route);

// Where the edit takes and puts its route: the row it acts on.
class RouteEdit : public Edit {
public:
  RouteEdit(RouteTable& table, std::size_t index, std::string description)
      : table_(table), index_(index), description_(std::move(description)) {}
  std::string Description() const override { return description_; }

protected:
  RouteTable& table_;
  std::size_t index_;

private:
  std::string description_;
};

// A route held outside the project, with the honest size of what it holds.
class HeldRoute {
public:
  HeldRoute() = default;
  // Takes a document whose root element is the route.
  explicit HeldRoute(std::unique_ptr<pugi::xml_document> document)
      : document_(std::move(document)) {}
  // Copies `route` (from any document) in.
  void Hold(pugi::xml_node route);
  pugi::xml_node Route() const { return document_->document_element(); }
  // Copies the held route into the project at `index`; the copy here is dropped.
  void PutInto(RouteTable& table, std::size_t index);
  // Copies the project's route at `index` here and removes it from the project.
  void TakeFrom(RouteTable& table, std::size_t index);
  // Exchanges the held route with the project's route at `index`.
  void SwapWith(RouteTable& table, std::size_t index);

private:
  std::unique_ptr<pugi::xml_document> document_ = std::make_unique<pugi::xml_document>();
  // Where among the root's nodes the route was taken from, once it was.
  std::optional<std::size_t> gap_;
};

// The memory a copy of the route takes as a document of its own (several
// times its text in a file): the history's measure of an edit.
std::size_t RouteMemoryBytes(pugi::xml_node route);

// A step that moves one whole route: in (adding, copying), out (deleting), or
// in place of another (the route editor's Save).
class HeldRouteEdit : public RouteEdit {
public:
  enum class Kind { Insert, Remove, Replace };

  // Adding or copying: `route` holds the new route as its root element.
  static std::unique_ptr<Edit> Insert(RouteTable& table, std::size_t index,
                                      std::unique_ptr<pugi::xml_document> route,
                                      std::string description);
  static std::unique_ptr<Edit> Remove(RouteTable& table, std::size_t index);
  static std::unique_ptr<Edit> Replace(RouteTable& table, std::size_t index,
                                       pugi::xml_node replacement);

  HeldRouteEdit(RouteTable& table, std::size_t index, Kind kind, std::string description);
  void Apply() override;
  void Revert() override;
  std::size_t Bytes() const override { return bytes_; }

private:
  void Step(Kind kind);

  Kind kind_;
  HeldRoute held_;
  std::size_t bytes_ = sizeof(*this);
};

// One step up or down the list.
class MoveRouteEdit : public RouteEdit {
public:
  MoveRouteEdit(RouteTable& table, std::size_t from, std::size_t to);
  void Apply() override;
  void Revert() override;

private:
  std::size_t to_;
};

// A number (column 0) or name (column 1) typed into the list.
class RouteTextEdit : public RouteEdit {
public:
  RouteTextEdit(RouteTable& table, std::size_t index, int column, std::string text);
  void Apply() override;
  void Revert() override;
  std::size_t Bytes() const override { return sizeof(*this) + before_.size() + after_.size(); }

private:
  int column_;
  bool existed_;
  std::string before_;
  std::string after_;
};

} // namespace kx
