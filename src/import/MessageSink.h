#pragma once

#include <string>

#include "text/Translation.h"

namespace kx {

// Titles of the point readers' message boxes.
inline constexpr const char* kCheckPointTitle = "RIZuvUrad";
inline constexpr const char* kPointPickerTitle = KX_TEXT("kx::Core", "Кестрикс Редактор Маршрутов");

// Where the point readers send what the user must be told. The point picker
// shows a message box; tests and the command-line tool record or print it.
class MessageSink {
public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
};

} // namespace kx
