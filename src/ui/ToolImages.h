#pragma once

#include <QIcon>

namespace kx {

// The 32 × 32 tool images shared by the windows, by index:
// 0 new, 1 open, 2 save, 3 save as, 4 add, 5 copy, 6 edit, 7 delete, 8 about,
// 9 move up, 10 move down, 11 export to disk, 12 point file, 13 copy reverse
// into forward, 14 copy forward into reverse, 15 check the project. Taken from the desktop's icon
// theme when it has them, otherwise drawn here.
QIcon ToolImage(int index);

inline constexpr int kToolImageCount = 16;

} // namespace kx
