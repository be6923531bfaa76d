#pragma once

// The one place where our UTF-8 std::string meets QString.

#include <QString>
#include <string>
#include <string_view>

#include "text/Translation.h"

namespace kx {

inline QString ToQ(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A text of the core (marked KX_TEXT) in the session's language.
inline QString CoreText(const char* source) { return ToQ(Tr(source)); }

inline std::string FromQ(const QString& text) { return text.toUtf8().toStdString(); }

// File names as the file system spells them.
inline std::string PathFromQ(const QString& path) { return path.toLocal8Bit().toStdString(); }
inline QString PathToQ(const std::string& path) { return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())); }

} // namespace kx
