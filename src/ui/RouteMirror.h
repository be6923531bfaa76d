#pragma once

// A copy of the open project that a check reads on a thread of its own while
// the user goes on editing. Copying a large project takes longer than a frame,
// so the window copies only the routes a change touched; the thread keeps the
// document it checked last and puts those routes into it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace kx {

class ProjectOperations;

// What changed since the last hand-over. Read-only once handed over: the
// thread reads the copies while the window may already make new ones.
struct MirrorChanges {
  // Set when everything was read anew: the root element without its routes.
  std::shared_ptr<const pugi::xml_document> Root;
  // Every route's id in document order; a changed route gets a new id.
  std::vector<std::uint64_t> Order;
  // The routes the thread does not hold yet, by id.
  std::unordered_map<std::uint64_t, std::shared_ptr<const pugi::xml_document>> Copies;
};

// The window's side: kept in step with the route list, one change at a time.
// Changes only note which routes to copy; the copies are made when the next
// check starts, so a burst of changes costs one copy of each route touched.
class RouteMirror {
public:
  // Everything is to be read anew (another project, or the first check).
  void Reset() { reset_ = true; }
  void Inserted(int first, int count);
  void Removed(int first, int count);
  void Moved(int from, int to);
  void Changed(int first, int last);

  // Copies what changed since the last call. Anything that left the mirror
  // out of step with the project reads everything anew.
  MirrorChanges TakeChanges(const ProjectOperations& project);

private:
  std::uint64_t Fresh() { return nextId_++; }

  bool reset_ = true;
  std::vector<std::uint64_t> order_;
  // Ids whose route has not been copied since it was added or changed.
  std::vector<std::uint64_t> dirty_;
  std::uint64_t nextId_ = 1;
};

// The thread's side: the document the check reads.
class MirrorDocument {
public:
  // Brings the document up to `changes`. Throws when they name a route that
  // is neither copied nor held: the document is then empty and must be read
  // anew.
  void Apply(const MirrorChanges& changes);
  const pugi::xml_document& Document() const { return document_; }

private:
  pugi::xml_document document_;
  std::unordered_map<std::uint64_t, pugi::xml_node> routes_;
};

} // namespace kx
