/*
 * Keeps a second copy of the route list in step with the project without copying every route on
 * each edit. RouteMirror holds the project's route order as ids: each inserted or changed route
 * gets a new id and is marked dirty. TakeChanges then copies only the dirty routes that are still
 * listed. It copies everything when a reset was asked for or the route counts disagree.
 * MirrorDocument::Apply rebuilds its document in the given order from those copies and the route
 * nodes it already holds, and drops the rest.
 */
#include "ui/RouteMirror.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "project/ProjectOperations.h"

namespace kx {

namespace {

std::shared_ptr<const pugi::xml_document> CopyOf(pugi::xml_node node) {
  auto copy = std::make_shared<pugi::xml_document>();
  copy->append_copy(node);
  return copy;
}

// The root element with its attributes and without its children.
std::shared_ptr<const pugi::xml_document> BareRoot(pugi::xml_node root) {
  auto copy = std::make_shared<pugi::xml_document>();
  if (root) {
    pugi::xml_node bare = copy->append_child(root.name());
    for (pugi::xml_attribute attribute : root.attributes())
      bare.append_copy(attribute);
  }
  return copy;
}

} // namespace

void RouteMirror::Inserted(int first, int count) {
  // An index outside the mirror means it is out of step, so Reset makes the next TakeChanges read
  // everything.
  if (first < 0 || count < 0 || static_cast<std::size_t>(first) > order_.size())
    return Reset();
  for (int i = 0; i < count; ++i) {
    const std::uint64_t id = Fresh();
    // Example: inserting 2 at 1 into [a, b] gives [a, n1, n2, b], and both new ids are dirty.
    order_.insert(order_.begin() + first + i, id);
    dirty_.push_back(id);
  }
}

void RouteMirror::Removed(int first, int count) {
  if (first < 0 || count < 0 || static_cast<std::size_t>(first + count) > order_.size())
    return Reset();
  // Removed ids stay in dirty_; TakeChanges copies only dirty ids still in order_, so they are
  // dropped there.
  order_.erase(order_.begin() + first, order_.begin() + first + count);
}

void RouteMirror::Moved(int from, int to) {
  const int size = static_cast<int>(order_.size());
  if (from < 0 || to < 0 || from >= size || to >= size)
    return Reset();
  // The id is kept, so the thread moves its node instead of taking a copy.
  const std::uint64_t moving = order_[static_cast<std::size_t>(from)];
  order_.erase(order_.begin() + from);
  order_.insert(order_.begin() + to, moving);
}

void RouteMirror::Changed(int first, int last) {
  // The first route of an empty project and the last one removed change a
  // row rather than the count: TakeChanges sees the count differ.
  for (int i = std::max(first, 0); i <= last && static_cast<std::size_t>(i) < order_.size(); ++i) {
    // The new id makes Apply drop the stale node it holds and take the fresh copy.
    const std::uint64_t id = Fresh();
    order_[static_cast<std::size_t>(i)] = id;
    dirty_.push_back(id);
  }
}

MirrorChanges RouteMirror::TakeChanges(const ProjectOperations& project) {
  MirrorChanges changes;
  // Without a project the count is 0, so the mirror becomes empty.
  const std::size_t count = project.HasProject() ? project.RouteCount() : 0;
  // Example: a project of 5 routes with a mirror of 4 makes all 5 routes be copied again.
  if (reset_ || order_.size() != count) {
    reset_ = false;
    order_.clear();
    dirty_.clear();
    // A set Root is what tells Apply to start its document over.
    changes.Root = BareRoot(project.HasProject() ? project.Root() : pugi::xml_node());
    for (std::size_t i = 0; i < count; ++i) {
      order_.push_back(Fresh());
      changes.Copies.emplace(order_.back(), CopyOf(project.RouteAt(i)));
    }
    changes.Order = order_;
    return changes;
  }
  // Dirty ids no longer in order_ are never matched, so they are neither copied nor kept.
  const std::unordered_set<std::uint64_t> dirty(dirty_.begin(), dirty_.end());
  dirty_.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (dirty.count(order_[i]))
      changes.Copies.emplace(order_[i], CopyOf(project.RouteAt(i)));
  changes.Order = order_;
  return changes;
}

void MirrorDocument::Apply(const MirrorChanges& changes) {
  if (changes.Root) {
    // A new root drops every held route, so each route must then come from Copies.
    document_.reset();
    routes_.clear();
    if (pugi::xml_node root = changes.Root->document_element())
      document_.append_copy(root);
  }
  pugi::xml_node root = document_.document_element();
  std::unordered_map<std::uint64_t, pugi::xml_node> next;
  next.reserve(changes.Order.size());
  // Every route ends up appended in order; routes held already only move.
  for (std::uint64_t id : changes.Order) {
    pugi::xml_node node;
    // A copy takes precedence over a held node with the same id; that held node stays in routes_
    // and is removed below.
    if (auto copy = changes.Copies.find(id); copy != changes.Copies.end() && root) {
      node = root.append_copy(copy->second->document_element());
    } else if (auto held = routes_.find(id); held != routes_.end()) {
      // append_move relinks the held node at the end, so after the loop the children follow Order.
      node = root.append_move(held->second);
      routes_.erase(held);
    }
    if (!node) {
      // The document is emptied before throwing, so no half-built state remains.
      document_.reset();
      routes_.clear();
      throw std::logic_error("route mirror out of step");
    }
    next.emplace(id, node);
  }
  // What is left was removed or replaced since.
  for (const auto& [id, node] : routes_)
    root.remove_child(node);
  // The map now holds exactly the ids of the latest Order.
  routes_ = std::move(next);
}

} // namespace kx
