#pragma once

// What the player is asked to play: one file, or a station's announcements
// laid out in time, each starting at its own moment; cues may overlap, and
// then they sound together.

#include <string>
#include <vector>

namespace kx {

struct PlayCue {
  std::string path;
  double start = 0.0; // seconds from the start of the program
};

using PlayProgram = std::vector<PlayCue>;

} // namespace kx
