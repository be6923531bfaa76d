#pragma once

// The checks a project must pass before it reaches a bus: what fails on the
// road rather than what the device format refuses (a station without
// coordinates, zones that fire together, a sector against the travel, an
// announcement waiting for a shared one that is not there, files that are
// missing or not sound). Qt-free; the tool, the main window and the export
// wizard show the same findings.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kx {

class ExportFileSystem;

enum class FindingSeverity { Error, Warning };

// Where a finding belongs. Sorted in this order.
enum class FindingDirection { None, Forward, Reverse, Shared };

struct Finding {
  FindingSeverity Severity = FindingSeverity::Error;
  std::string Code;                  // "no-coordinates", "zones-overlap", …
  std::size_t Route = 0;             // position of the route, from 0
  std::string Number;                // the route's number text
  FindingDirection Direction = FindingDirection::None;
  std::optional<std::size_t> Station; // position in the direction, from 0
  std::optional<std::size_t> File;    // position of the announcement, from 0
  std::string Message;                // in the session's language
};

struct CheckReport {
  std::vector<Finding> Findings; // sorted: route, direction, station, announcement, code
  std::size_t Errors = 0;
  std::size_t Warnings = 0;
};

// Checks the whole project. Announcement files are judged through the audio
// module's cache, so a second check of unchanged files reads nothing again.
CheckReport CheckProject(const pugi::xml_document& document);
// The same with the announcement files looked at and judged through `files`.
CheckReport CheckProject(const pugi::xml_document& document, ExportFileSystem& files);

// "forward", "reverse", "shared" or "" for none.
const char* DirectionName(FindingDirection direction);
// The place of a finding as shown in a line and in the window's panel.
std::string FormatPlace(const Finding& finding);
// The tool's plain lines, the closing count line included.
std::string FormatFindingsText(const CheckReport& report);
// The tool's --json document.
std::string FormatFindingsJson(const CheckReport& report);

} // namespace kx
