#pragma once

// The route list kept in step with the project's root: row i is route i.
// Every change goes through here, so the rows of the routes acted on are the
// only ones recomputed and a watching view learns exactly which rows changed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kx {

// One row of the route list: number, name and station count as shown.
struct RouteRow {
  std::string Number;
  std::string Name;
  std::string Stations;

  bool operator==(const RouteRow&) const = default;
};

// Told after each change of the shown rows. Rows are those of the shown list,
// which always has one row: the first route added to an empty project or the
// last one removed changes row 0 rather than the row count.
class RouteRowObserver {
public:
  virtual ~RouteRowObserver() = default;
  virtual void RowsInserted(int first, int count) = 0;
  virtual void RowsRemoved(int first, int count) = 0;
  // The row at `from` now stands at `to`; the rows between shift by one.
  virtual void RowMoved(int from, int to) = 0;
  virtual void RowChanged(int row) = 0;
  // Everything may have changed (another project).
  virtual void Reset() = 0;
};

class RouteTable {
public:
  // Lists the routes of `root` anew (an empty node: no project).
  void Attach(pugi::xml_node root);
  void SetObserver(RouteRowObserver* observer) { observer_ = observer; }

  std::size_t Size() const { return routes_.size(); }
  // The shown list: with no routes, one empty row.
  const std::vector<RouteRow>& Rows() const;
  pugi::xml_node Route(std::size_t index) const { return routes_[index]; }
  pugi::xml_node Root() const { return root_; }
  // The row the last change acted on: the route put in or changed, or the
  // one that took the place of a removed route.
  int ActedRow() const { return actedRow_; }

  // Puts a copy of `route` at `index` (at most Size()). A route put back
  // where Remove took it from gives the gap Remove reported, so that it
  // lands among the root's other nodes (stray text of a hand-edited file)
  // exactly where it stood.
  void Insert(std::size_t index, pugi::xml_node route,
              std::optional<std::size_t> gap = std::nullopt);
  // Gives the number of other nodes between the route before it (or the
  // root's start) and the removed route.
  std::size_t Remove(std::size_t index);
  // One step up or down: the two routes trade places, every other node stays.
  void Move(std::size_t from, std::size_t to);
  // Puts a copy of `route` in place of the route at `index`.
  void Replace(std::size_t index, pugi::xml_node route);
  // Column 0 the number, 1 the name; the element is created when missing.
  void SetText(std::size_t index, int column, std::string_view text);
  // Removes the route's number or name element (undoing its creation).
  void RemoveText(std::size_t index, int column);

private:
  static RouteRow RowOf(pugi::xml_node route);
  void Acted(std::size_t index);
  // The node `gap` nodes after the route before `index` (or the root's start).
  pugi::xml_node NodeAfterGap(std::size_t index, std::size_t gap) const;

  pugi::xml_node root_;
  std::vector<RouteRow> rows_;
  std::vector<pugi::xml_node> routes_;
  RouteRowObserver* observer_ = nullptr;
  int actedRow_ = 0;
};

const char* RouteTextTag(int column);

} // namespace kx
