/*
 * Keeps two parallel vectors in step with one XML root: routes_ holds the route nodes in document
 * order and rows_ the rows shown for them, so index i of each means the same route. Each edit
 * changes the XML first, then updates the same index of both vectors, records the acted row
 * through Acted, and only then tells the observer. Remove reports how many non-element nodes stood
 * just above the route, and Insert turns that count back into a position through NodeAfterGap.
 */
#include "project/RouteTable.h"

#include <algorithm>

#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx {

const char* RouteTextTag(int column) {
  return column == 0 ? tag::NumRoute : tag::Name;
}

RouteRow RouteTable::RowOf(pugi::xml_node route) {
  // Listing completes a route with empty directions, as every reader does.
  std::size_t stations = ElementCount(ObtainChild(route, tag::StationsForward)) +
                         ElementCount(ObtainChild(route, tag::StationsReverse));
  return RouteRow{std::string(ChildText(route, tag::NumRoute)),
                  std::string(ChildText(route, tag::Name)),
                  FormatInt(static_cast<std::int64_t>(stations))};
}

void RouteTable::Attach(pugi::xml_node root) {
  root_ = root;
  rows_.clear();
  routes_.clear();
  for (pugi::xml_node route : Elements(root)) {
    rows_.push_back(RowOf(route));
    routes_.push_back(route);
  }
  actedRow_ = 0;
  if (observer_)
    observer_->Reset();
}

const std::vector<RouteRow>& RouteTable::Rows() const {
  // With no routes the view still gets one empty row, which is why the first Insert and the last
  // Remove report RowChanged(0) instead of a change of row count.
  static const std::vector<RouteRow> kEmptyList{RouteRow{}};
  return rows_.empty() ? kEmptyList : rows_;
}

void RouteTable::Acted(std::size_t index) {
  // Clamps to the last route: removing index 2 of three routes leaves two, so the acted row
  // becomes 1; with none left it is 0.
  actedRow_ = routes_.empty() ? 0 : static_cast<int>(std::min(index, routes_.size() - 1));
}

pugi::xml_node RouteTable::NodeAfterGap(std::size_t index, std::size_t gap) const {
  // Starts right after the previous route, or at the root's first child for index 0, and steps
  // over at most `gap` non-element nodes, stopping early at an element; a null result means
  // append.
  pugi::xml_node node = index > 0 ? routes_[index - 1].next_sibling() : root_.first_child();
  for (; gap > 0 && node && node.type() != pugi::node_element; --gap)
    node = node.next_sibling();
  return node;
}

void RouteTable::Insert(std::size_t index, pugi::xml_node route, std::optional<std::size_t> gap) {
  const bool wasEmpty = routes_.empty();
  pugi::xml_node before = gap ? NodeAfterGap(index, *gap)
                              : (index < routes_.size() ? routes_[index] : pugi::xml_node());
  pugi::xml_node added = before ? root_.insert_copy_before(route, before) : root_.append_copy(route);
  const auto at = static_cast<std::ptrdiff_t>(index);
  routes_.insert(routes_.begin() + at, added);
  rows_.insert(rows_.begin() + at, RowOf(added));
  Acted(index);
  if (!observer_)
    return;
  // The first route takes the place of the placeholder row, so the shown row count stays one.
  if (wasEmpty)
    observer_->RowChanged(0);
  else
    observer_->RowsInserted(static_cast<int>(index), 1);
}

std::size_t RouteTable::Remove(std::size_t index) {
  // Counts the non-element siblings directly above the route, stopping at the previous route or
  // the root's start.
  std::size_t gap = 0;
  for (pugi::xml_node node = routes_[index].previous_sibling();
       node && node.type() != pugi::node_element; node = node.previous_sibling())
    ++gap;
  root_.remove_child(routes_[index]);
  const auto at = static_cast<std::ptrdiff_t>(index);
  routes_.erase(routes_.begin() + at);
  rows_.erase(rows_.begin() + at);
  Acted(index);
  if (!observer_)
    return gap;
  if (routes_.empty())
    observer_->RowChanged(0);
  else
    observer_->RowsRemoved(static_cast<int>(index), 1);
  return gap;
}

void RouteTable::Move(std::size_t from, std::size_t to) {
  const auto first = static_cast<std::ptrdiff_t>(std::min(from, to));
  const auto last = static_cast<std::ptrdiff_t>(std::max(from, to));
  pugi::xml_node upper = routes_[static_cast<std::size_t>(first)];
  pugi::xml_node lower = routes_[static_cast<std::size_t>(last)];
  if (last - first == 1) {
    // Trade places: whatever stood between the two keeps its place.
    pugi::xml_node between = lower.previous_sibling();
    // `between` is the last node above `lower`; when it is `upper` itself, moving `lower` up
    // already swaps them, otherwise `upper` goes after the in-between nodes so they stay between
    // the pair.
    root_.insert_move_before(lower, upper);
    if (between != upper)
      root_.insert_move_after(upper, between);
  } else if (to < from) {
    root_.insert_move_before(lower, upper);
  } else {
    root_.insert_move_after(upper, lower);
  }
  // One step of a rotation: the moved row and the ones it passes.
  if (to < from) {
    // Moving up carries the last entry of [first, last] to the front: from 3 to 1 turns a,b,c,d
    // into a,d,b,c; moving down carries the first to the back. Rows move with their routes and are
    // not recomputed.
    std::rotate(routes_.begin() + first, routes_.begin() + last, routes_.begin() + last + 1);
    std::rotate(rows_.begin() + first, rows_.begin() + last, rows_.begin() + last + 1);
  } else {
    std::rotate(routes_.begin() + first, routes_.begin() + first + 1, routes_.begin() + last + 1);
    std::rotate(rows_.begin() + first, rows_.begin() + first + 1, rows_.begin() + last + 1);
  }
  Acted(to);
  if (observer_)
    observer_->RowMoved(static_cast<int>(from), static_cast<int>(to));
}

void RouteTable::Replace(std::size_t index, pugi::xml_node route) {
  pugi::xml_node old = routes_[index];
  // Inserting the copy before removing the old node keeps the route's place among any surrounding
  // non-element nodes.
  routes_[index] = root_.insert_copy_before(route, old);
  root_.remove_child(old);
  rows_[index] = RowOf(routes_[index]);
  Acted(index);
  if (observer_)
    observer_->RowChanged(static_cast<int>(index));
}

void RouteTable::SetText(std::size_t index, int column, std::string_view text) {
  SetElementText(ObtainChild(routes_[index], RouteTextTag(column)), text);
  RouteRow& shown = rows_[index];
  (column == 0 ? shown.Number : shown.Name) = std::string(text);
  Acted(index);
  if (observer_)
    observer_->RowChanged(static_cast<int>(index));
}

void RouteTable::RemoveText(std::size_t index, int column) {
  routes_[index].remove_child(FindChild(routes_[index], RouteTextTag(column)));
  RouteRow& shown = rows_[index];
  (column == 0 ? shown.Number : shown.Name).clear();
  Acted(index);
  if (observer_)
    observer_->RowChanged(static_cast<int>(index));
}

} // namespace kx
