/*
 * Builds the route list's undo steps and what they share. HeldRoute keeps one route in a document
 * of its own and moves it into the RouteTable, out of it, or in exchange with one of its routes.
 * HeldRouteEdit picks one of those moves for Apply and the opposite move for Revert. MoveRouteEdit
 * and RouteTextEdit act on the table directly and keep only indexes and texts. StepNameFor names
 * every step, and RouteMemoryBytes sizes the structural ones for the history.
 */
#include "project/RouteEdits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "project/ProjectDocument.h"
#include "project/RouteTable.h"

namespace kx {

namespace {

// What pugixml spends on one node or attribute besides its texts: the
// structure with its links, and the allocator's page share.
constexpr std::size_t kNodeBytes = 72;
constexpr std::size_t kAttributeBytes = 48;

// Counts the terminating zero too, so an empty name or value still costs one byte.
std::size_t TextBytes(const char* text) {
  return std::strlen(text) + 1;
}

} // namespace

// Prefers the number, then the name, then the bare text: a route numbered 12 gets the Numbered
// text with 12 for %1, whatever its name.
std::string StepNameFor(const RouteStepName& name, pugi::xml_node route) {
  if (std::string_view number = ChildText(route, tag::NumRoute); !number.empty())
    return Fill(Tr(name.Numbered), {number});
  if (std::string_view title = ChildText(route, tag::Name); !title.empty())
    return Fill(Tr(name.Named), {title});
  return Tr(name.Bare);
}

std::size_t RouteMemoryBytes(pugi::xml_node route) {
  std::size_t bytes = 0;
  std::vector<pugi::xml_node> pending{route};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    // An element named Name with one text child A: 72 + 5 + 1 for the element (its value is
    // empty), and 72 + 1 + 2 for the text node (its name is empty), 153 in all.
    bytes += kNodeBytes + TextBytes(node.name()) + TextBytes(node.value());
    for (pugi::xml_attribute attribute : node.attributes())
      bytes += kAttributeBytes + TextBytes(attribute.name()) + TextBytes(attribute.value());
    for (pugi::xml_node child : node.children())
      pending.push_back(child);
  }
  return bytes;
}

void HeldRoute::Hold(pugi::xml_node route) {
  // Drops whatever was held before, so this holds at most one route.
  document_->reset();
  document_->append_copy(route);
}

void HeldRoute::PutInto(RouteTable& table, std::size_t index) {
  // gap_ is empty until TakeFrom has run; after that it puts the route back among the root's nodes
  // where it was. The reset then frees the copy, because the table now holds the route.
  table.Insert(index, Route(), gap_);
  document_->reset();
}

void HeldRoute::TakeFrom(RouteTable& table, std::size_t index) {
  // Copies before removing, because after Remove the table's node is no longer there to copy.
  Hold(table.Route(index));
  gap_ = table.Remove(index);
}

void HeldRoute::SwapWith(RouteTable& table, std::size_t index) {
  // The project's route is copied out before Replace overwrites it, and that copy becomes the held
  // one, so a second SwapWith restores both sides.
  auto other = std::make_unique<pugi::xml_document>();
  other->append_copy(table.Route(index));
  table.Replace(index, Route());
  document_ = std::move(other);
}

HeldRouteEdit::HeldRouteEdit(RouteTable& table, std::size_t index, Kind kind,
                             std::string description)
    : RouteEdit(table, index, std::move(description)), kind_(kind) {}

std::unique_ptr<Edit> HeldRouteEdit::Insert(RouteTable& table, std::size_t index,
                                            std::unique_ptr<pugi::xml_document> route,
                                            std::string description) {
  auto edit = std::make_unique<HeldRouteEdit>(table, index, Kind::Insert, std::move(description));
  edit->held_ = HeldRoute(std::move(route));
  edit->bytes_ += RouteMemoryBytes(edit->held_.Route());
  return edit;
}

std::unique_ptr<Edit> HeldRouteEdit::Remove(RouteTable& table, std::size_t index) {
  auto edit = std::make_unique<HeldRouteEdit>(table, index, Kind::Remove,
                                              StepNameFor(kDeleteRouteStep, table.Route(index)));
  // Counted from the route still in the table: the held document stays empty until Apply takes the
  // route.
  edit->bytes_ += RouteMemoryBytes(table.Route(index));
  return edit;
}

std::unique_ptr<Edit> HeldRouteEdit::Replace(RouteTable& table, std::size_t index,
                                             pugi::xml_node replacement) {
  auto edit = std::make_unique<HeldRouteEdit>(table, index, Kind::Replace,
                                              StepNameFor(kChangeRouteStep, table.Route(index)));
  edit->held_.Hold(replacement);
  // It holds the one of the two routes that is not in the project.
  edit->bytes_ += std::max(RouteMemoryBytes(table.Route(index)), RouteMemoryBytes(replacement));
  return edit;
}

void HeldRouteEdit::Step(Kind kind) {
  switch (kind) {
  case Kind::Insert:
    held_.PutInto(table_, index_);
    break;
  case Kind::Remove:
    held_.TakeFrom(table_, index_);
    break;
  case Kind::Replace:
    held_.SwapWith(table_, index_);
    break;
  }
}

void HeldRouteEdit::Apply() {
  Step(kind_);
}

void HeldRouteEdit::Revert() {
  // Undoing an insertion removes, undoing a removal inserts, a swap undoes itself.
  Step(kind_ == Kind::Insert ? Kind::Remove : kind_ == Kind::Remove ? Kind::Insert : kind_);
}

MoveRouteEdit::MoveRouteEdit(RouteTable& table, std::size_t from, std::size_t to)
    : RouteEdit(table, from, StepNameFor(kMoveRouteStep, table.Route(from))), to_(to) {}

void MoveRouteEdit::Apply() {
  table_.Move(index_, to_);
}

void MoveRouteEdit::Revert() {
  // Moves the route back from where Apply left it; both indexes are fixed at construction.
  table_.Move(to_, index_);
}

// existed_ and before_ are read at construction, before any Apply, so Revert restores the text
// that Apply replaced.
RouteTextEdit::RouteTextEdit(RouteTable& table, std::size_t index, int column, std::string text)
    : RouteEdit(
          table, index,
          StepNameFor(column == 0 ? kRenumberRouteStep : kRenameRouteStep, table.Route(index))),
      column_(column), existed_(FindChild(table.Route(index), RouteTextTag(column))),
      before_(ChildText(table.Route(index), RouteTextTag(column))), after_(std::move(text)) {}

void RouteTextEdit::Apply() {
  table_.SetText(index_, column_, after_);
}

void RouteTextEdit::Revert() {
  // An element that was absent is removed rather than emptied, so undoing leaves the route without
  // a new empty child.
  if (existed_)
    table_.SetText(index_, column_, before_);
  else
    table_.RemoveText(index_, column_);
}

} // namespace kx
