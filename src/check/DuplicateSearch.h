#pragma once

// Stations of one direction that stand closer than a few metres to an
// earlier one that is not its neighbour in the list. Found through a sort by
// ground cell, in O(n log n): a direction may hold 65535 stations, and
// comparing all pairs of them would take minutes.

#include <cstddef>
#include <optional>
#include <vector>

#include "geo/GeoPoint.h"

namespace kx {

struct NearPair {
  std::size_t Later = 0;   // position in the list
  std::size_t Earlier = 0; // an earlier position, never Later - 1
  double Metres = 0;       // geodesic distance between the two
};

// For every place (in order) that has an earlier place closer than `reach`
// metres other than the one right before it: one such pair, the earliest
// place of its own cell when there is one, else the earliest one nearby.
// Places without a value take no part. `reach` is at most a few hundred metres.
std::vector<NearPair> FindNearEarlier(const std::vector<std::optional<GeoPoint>>& places,
                                      double reach);

} // namespace kx
