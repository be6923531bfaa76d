/*
 * Turns a project's XML document into a sorted CheckReport. CheckProject hands each element child
 * of the root to ProjectChecker::Route, numbering the routes from 0. Route records a RoutePlace,
 * adds the device-limit and route-number findings, then checks both directions and the shared
 * announcements. After every route, RouteCount judges how many routes there are, Files judges the
 * announcement files met, and Report orders and counts the findings. Add appends findings in the
 * order they are met, and only Report sorts them. Report moves the report out of the checker, so
 * it comes last.
 */
#include "check/ProjectCheck.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "check/CheckTexts.h"
#include "check/ProjectChecker.h"
#include "export/DeviceFormat.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Codepage.h"
#include "text/Numbers.h"

namespace kx {

namespace check {

// Each text is translated once, when a checker is built, and the per-station checks reuse the
// stored strings.
Texts::Texts()
    : Route(Tr(check_text::kRoute)), Station(Tr(check_text::kStation)),
      Announcement(Tr(check_text::kAnnouncement)),
      SharedAnnouncement(Tr(check_text::kSharedAnnouncement)), NoNumber(Tr(check_text::kNoNumber)),
      NoCoordinates(Tr(check_text::kNoCoordinates)),
      ZeroCoordinates(Tr(check_text::kZeroCoordinates)),
      CoordinateInvalid(Tr(check_text::kCoordinateInvalid)),
      RadiusRange(Tr(check_text::kRadiusRange)), AzimuthRange(Tr(check_text::kAzimuthRange)),
      CaptureRange(Tr(check_text::kCaptureRange)),
      HeadingMismatch(Tr(check_text::kHeadingMismatch)),
      ZonesOverlap(Tr(check_text::kZonesOverlap)),
      DuplicateStation(Tr(check_text::kDuplicateStation)),
      ForwardEmpty(Tr(check_text::kForwardEmpty)), ReverseEmpty(Tr(check_text::kReverseEmpty)),
      NoAnnouncements(Tr(check_text::kNoAnnouncements)),
      SharedMissing(Tr(check_text::kSharedMissing)), SharedNone(Tr(check_text::kSharedNone)),
      DelayRange(Tr(check_text::kDelayRange)), FileMissing(Tr(check_text::kFileMissing)),
      FileNotMp3(Tr(check_text::kFileNotMp3)), FileDamaged(Tr(check_text::kFileDamaged)),
      RouteNumber(Tr(check_text::kRouteNumber)), RouteNumberLine(Tr(kRouteNumberTooLong)),
      TooManyRoutes(Tr(kTooManyRoutes)),
      // The language's decimal separator, as the sound lengths use it.
      Decimal(Tr(KX_TEXT("kx::Core", "%1,%2"))) {}

void ProjectChecker::Add(FindingSeverity severity, const char* code, const RoutePlace& route,
                         const Where& where, std::string message) {
  // The finding is appended where it was met; Report puts it in its place later.
  Finding& f = report_.Findings.emplace_back();
  f.Severity = severity;
  f.Code = code;
  f.Route = route.Index;
  f.Number = route.Number;
  f.Direction = where.Direction;
  f.Station = where.Station;
  f.File = where.File;
  f.Message = std::move(message);
}

// The scan's limit lines, but for the route number, which has a code of its own.
void ProjectChecker::DeviceLimits(std::vector<std::string>& lines, const RoutePlace& route,
                                  const Where& where) {
  for (std::string& line : lines) {
    // rfind at 0 is a starts-with test. Lines opening with the route-number text are dropped here
    // because Route reports the number under the "route-number" code instead.
    if (line.rfind(text_.RouteNumberLine, 0) == 0)
      continue;
    Add(FindingSeverity::Error, "device-limit", route, where,
        Fill(text_.Route, {route.Label}) + ": " + line);
  }
  // Clearing lets the caller pass the same vector to the next scan without its lines being
  // reported twice.
  lines.clear();
}

void ProjectChecker::Route(pugi::xml_node route, std::size_t position) {
  // One place is pushed per route, in order, so routes_[k] is the route at position k, which
  // RouteCount relies on.
  RoutePlace& place = routes_.emplace_back();
  place.Index = position;
  place.Number = std::string(ChildText(route, tag::NumRoute));
  place.Label = place.Number.empty() ? text_.NoNumber : place.Number;
  const pugi::xml_node shared = FindChild(FindChild(route, tag::SharedFiles), tag::Files);
  place.SharedCount = ElementCount(shared);
  const std::string subject = Fill(text_.Route, {place.Label});

  RouteLimits limits(route, position);
  std::vector<std::string> lines;
  limits.CheckRoute(lines);
  DeviceLimits(lines, place, {});
  // The number is judged after conversion to CP1251, not in its UTF-8 form.
  if (!RouteNumberFits(Utf8ToCp1251(place.Number)))
    Add(FindingSeverity::Error, "route-number", place, {},
        subject + ": " + Fill(text_.RouteNumber, {place.Number}));

  const pugi::xml_node forward = FindChild(route, tag::StationsForward);
  const pugi::xml_node reverse = FindChild(route, tag::StationsReverse);
  // Any type but "2" is an ordinary route, as every reader takes it.
  const bool ring = ChildText(route, tag::Type) == "2";
  if (!FirstElement(forward))
    Add(FindingSeverity::Warning, "empty-direction", place, {FindingDirection::Forward},
        subject + ": " + text_.ForwardEmpty);
  // A ring route (type "2") needs no reverse direction, so only ordinary routes are warned about
  // an empty one.
  if (!ring && !FirstElement(reverse))
    Add(FindingSeverity::Warning, "empty-direction", place, {FindingDirection::Reverse},
        subject + ": " + text_.ReverseEmpty);
  // Both directions are walked even when empty; an empty direction simply has no stations to
  // check.
  Direction(forward, FindingDirection::Forward, place, limits);
  Direction(reverse, FindingDirection::Reverse, place, limits);

  const Where sharedPlace{FindingDirection::Shared};
  limits.CheckShared(shared, lines);
  DeviceLimits(lines, place, sharedPlace);
  std::size_t index = 0;
  // Shared announcements are numbered from 0 with no station, and are given an empty station name.
  for (pugi::xml_node file : Elements(shared))
    Announcement(file, place, {FindingDirection::Shared, std::nullopt, index++}, {});
}

void ProjectChecker::RouteCount() {
  // With a limit of 3 and five routes, routes_[3] (the fourth route) carries the single finding.
  if (routes_.size() <= kMaxRoutes)
    return;
  // Told at the first route that does not fit.
  const RoutePlace& first = routes_[kMaxRoutes];
  Add(FindingSeverity::Error, "device-limit", first, {},
      Fill(text_.Route, {first.Label}) + ": " + text_.TooManyRoutes);
}

std::string ProjectChecker::OneDecimal(double value) const {
  // Negative values count as 0, and the value is rounded to tenths. For example, 12.34 gives 123
  // tenths, hence "12" and "3"; 0.96 gives 10 tenths, hence "1" and "0".
  const long long tenths = std::llround(std::max(0.0, value) * 10);
  return Fill(text_.Decimal, {FormatInt(tenths / 10), FormatInt(tenths % 10)});
}

CheckReport ProjectChecker::Report() {
  std::vector<Finding>& findings = report_.Findings;
  // Sorted through their positions, each finding moved once, in place. Stable: two
  // findings of one code at one place keep the order they were met in.
  std::vector<std::uint32_t> order(findings.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const Finding& a = findings[x];
    const Finding& b = findings[y];
    // The tuple comparison orders findings by route, then by direction in enum order (None,
    // Forward, Reverse, Shared), then station, announcement and code. An empty optional sorts
    // before any value, so route-level findings come before station ones.
    return std::tie(a.Route, a.Direction, a.Station, a.File, a.Code) <
           std::tie(b.Route, b.Direction, b.Station, b.File, b.Code);
  });
  // Put in place by following each cycle of the permutation.
  for (std::size_t start = 0; start < order.size(); ++start) {
    // Each slot filled is marked with its own index, so later starts inside a cycle already done
    // are skipped.
    if (order[start] == start)
      continue;
    Finding held = std::move(findings[start]);
    std::size_t at = start;
    while (order[at] != start) {
      const std::size_t from = order[at];
      findings[at] = std::move(findings[from]);
      order[at] = static_cast<std::uint32_t>(at);
      at = from;
    }
    findings[at] = std::move(held);
    order[at] = static_cast<std::uint32_t>(at);
  }
  report_.Errors = static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [](const Finding& f) { return f.Severity == FindingSeverity::Error; }));
  // There are only two severities, so every finding that is not an error counts as a warning.
  report_.Warnings = findings.size() - report_.Errors;
  return std::move(report_);
}

} // namespace check

CheckReport CheckProject(const pugi::xml_document& document, ExportFileSystem& files) {
  check::ProjectChecker checker(files);
  std::size_t position = 0;
  // Routes are the element children of the document's root; position counts only these.
  for (pugi::xml_node route : Elements(document.document_element()))
    checker.Route(route, position++);
  // The route limit is judged only after every route has been recorded, and before the files met
  // along the way are judged together.
  checker.RouteCount();
  checker.Files();
  return checker.Report();
}

CheckReport CheckProject(const pugi::xml_document& document) {
  return CheckProject(document, SystemFileSystem());
}

} // namespace kx
