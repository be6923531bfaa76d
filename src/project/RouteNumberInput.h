#pragma once

#include <string_view>

namespace kx {

// Whether a route number cell may come to hold `cellUtf8` through typing or
// pasting: one to three digits, then at most one letter (the Latin range
// "A".."z" or the Cyrillic "А".."я"; Ё and ё are outside it). The text that
// would result is judged, so typing over a selection or in the middle of the
// number gets the same answer as typing at its end. Editing keys (Backspace,
// Delete, Enter) are not judged here: they always pass.
bool RouteNumberTextAllowed(std::string_view cellUtf8);

} // namespace kx
