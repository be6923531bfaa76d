#pragma once

#include <string>

#include "text/Translation.h"

namespace kx {

inline constexpr const char* kErrorCaption = KX_TEXT("kx::Core", "Кестрикс-Редактор маршрутов");

// Where operations send the errors a user must see. The editor shows them in
// a message box; tests and the command-line tool record or print them.
class ErrorReporter {
public:
  virtual ~ErrorReporter() = default;
  virtual void ShowError(const std::string& text) = 0;
};

} // namespace kx
