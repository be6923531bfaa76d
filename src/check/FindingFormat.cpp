// The findings as the tool prints them: one line each, or one JSON object
// for scripts.
#include <cstdio>

#include "check/CheckTexts.h"
#include "check/ProjectCheck.h"
#include "text/Numbers.h"

namespace kx {

namespace {

std::string Index(std::size_t value) {
  return FormatInt(static_cast<std::int64_t>(value));
}

// The texts of places and lines, looked up once per list. The route's part
// of a place is made once for the run of findings of one route.
class PlaceTexts {
public:
  const std::string& Place(const Finding& f) {
    if (route_ != f.Route || number_ != f.Number || routePart_.empty()) {
      route_ = f.Route;
      number_ = f.Number;
      routePart_ = f.Number.empty() ? Fill(routeText_, {Index(f.Route)})
                                    : Fill(routeNumber_, {Index(f.Route), f.Number});
    }
    place_ = routePart_;
    switch (f.Direction) {
    case FindingDirection::Forward:
      place_ += ", " + forward_;
      break;
    case FindingDirection::Reverse:
      place_ += ", " + reverse_;
      break;
    case FindingDirection::Shared:
      place_ += ", " + shared_;
      break;
    case FindingDirection::None:
      break;
    }
    if (f.Station)
      place_ += ", " + Fill(station_, {Index(*f.Station)});
    if (f.File)
      place_ += ", " + Fill(file_, {Index(*f.File)});
    return place_;
  }
  const std::string& Severity(FindingSeverity severity) const {
    return severity == FindingSeverity::Error ? error_ : warning_;
  }
  std::string Totals(const CheckReport& report) const {
    return Fill(totals_, {Index(report.Errors), Index(report.Warnings)});
  }

private:
  std::string routeText_ = Tr(check_text::kPlaceRoute);
  std::string routeNumber_ = Tr(check_text::kPlaceRouteNumber);
  std::string forward_ = Tr(check_text::kPlaceForward);
  std::string reverse_ = Tr(check_text::kPlaceReverse);
  std::string shared_ = Tr(check_text::kPlaceShared);
  std::string station_ = Tr(check_text::kPlaceStation);
  std::string file_ = Tr(check_text::kPlaceFile);
  std::string error_ = Tr(check_text::kError);
  std::string warning_ = Tr(check_text::kWarning);
  std::string totals_ = Tr(check_text::kTotals);
  std::size_t route_ = 0;
  std::string number_;
  std::string routePart_;
  std::string place_;
};

// A field of a plain line: the user's names may hold TABs and line breaks,
// which would split the line.
void AppendField(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  out.append(text);
  // Nearly every text has none: a pass the compiler can vectorise first.
  bool control = false;
  for (char c : text)
    control |= static_cast<unsigned char>(c) < 0x20;
  for (std::size_t i = from; control && i < out.size(); ++i) {
    if (static_cast<unsigned char>(out[i]) < 0x20)
      out[i] = ' ';
  }
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the second byte's range
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0; // no overlong forms
    if (lead == 0xED)
      high = 0x9F; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F; // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  }
  return length;
}

// A JSON string. A project's texts are meant to be UTF-8, but nothing makes
// them so: bytes that are not stand as U+FFFD, so the output always parses.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = Utf8Length(text);
    if (length == 0) {
      out += "\\ufffd";
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
      } else {
        out.append(text.substr(0, length));
      }
    }
    text.remove_prefix(length);
  }
  out += '"';
}

void AppendJsonIndex(std::string& out, const std::optional<std::size_t>& value) {
  out += value ? Index(*value) : "null";
}

} // namespace

const char* DirectionName(FindingDirection direction) {
  switch (direction) {
  case FindingDirection::Forward:
    return "forward";
  case FindingDirection::Reverse:
    return "reverse";
  case FindingDirection::Shared:
    return "shared";
  case FindingDirection::None:
    break;
  }
  return "";
}

std::string FormatPlace(const Finding& finding) {
  return PlaceTexts().Place(finding);
}

std::string FormatFindingsText(const CheckReport& report) {
  PlaceTexts texts;
  std::string out;
  std::size_t bytes = 64;
  for (const Finding& f : report.Findings)
    bytes += f.Message.size() + 96;
  out.reserve(bytes);
  for (const Finding& f : report.Findings) {
    out += texts.Severity(f.Severity);
    out += '\t';
    AppendField(out, texts.Place(f));
    out += '\t';
    AppendField(out, f.Message);
    out += '\n';
  }
  return out + texts.Totals(report) + '\n';
}

std::string FormatFindingsJson(const CheckReport& report) {
  std::string out = "{\"errors\": " + Index(report.Errors) +
                    ", \"warnings\": " + Index(report.Warnings) + ", \"findings\": [";
  const char* separator = "\n";
  for (const Finding& f : report.Findings) {
    out += separator;
    separator = ",\n";
    out += "{\"severity\": ";
    out += f.Severity == FindingSeverity::Error ? "\"error\"" : "\"warning\"";
    out += ", \"code\": ";
    AppendJsonString(out, f.Code);
    out += ", \"route\": " + Index(f.Route) + ", \"number\": ";
    AppendJsonString(out, f.Number);
    out += ", \"direction\": ";
    if (f.Direction == FindingDirection::None)
      out += "null";
    else
      AppendJsonString(out, DirectionName(f.Direction));
    out += ", \"station\": ";
    AppendJsonIndex(out, f.Station);
    out += ", \"file\": ";
    AppendJsonIndex(out, f.File);
    out += ", \"message\": ";
    AppendJsonString(out, f.Message);
    out += '}';
  }
  out += report.Findings.empty() ? "]}\n" : "\n]}\n";
  return out;
}

} // namespace kx
