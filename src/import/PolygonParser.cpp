// The polygon lists of check-point files: "(x y,x y),(x y,...)".

#include "import/CScan.h"
#include "import/CheckPointFile.h"

namespace kx {

namespace {

// A vertex as the walk collects it; `Mark` is 1 when it begins a new polygon.
struct TTrackPolygonPointMini {
  std::uint8_t Mark = 0;
  double First = 0;
  double Second = 0;
};

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

enum class State {
  BeforePolygon,
  BeforeVertex,
  InFirstNumber,
  BeforeSecondNumber,
  InSecondNumber,
  AfterPolygon,
};

// Walks the text; stops at its end or at the first character out of place.
std::vector<TTrackPolygonPointMini> CollectVertices(const std::string& text) {
  std::vector<TTrackPolygonPointMini> collected;
  State state = State::BeforePolygon;
  std::uint8_t mark = 0;
  double first = 0;
  double second = 0;
  // The numbers are read by the C library, which needs the terminating NUL
  // of the string; the walk itself stops at the string's size.
  const char* const begin = text.c_str();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
    case State::BeforePolygon:
      if (c == '(')
        state = State::BeforeVertex;
      else if (!IsBlank(c))
        return collected;
      break;
    case State::BeforeVertex:
    case State::BeforeSecondNumber: {
      const bool firstNumber = state == State::BeforeVertex;
      if (IsNumberChar(c)) {
        if (!ScanDouble(begin + i, firstNumber ? first : second))
          return collected;
        state = firstNumber ? State::InFirstNumber : State::InSecondNumber;
      } else if (!IsBlank(c)) {
        return collected;
      }
      break;
    }
    case State::InFirstNumber:
      if (IsBlank(c))
        state = State::BeforeSecondNumber;
      else if (!IsNumberChar(c))
        return collected;
      break;
    case State::InSecondNumber:
      if (c == ')' || c == ',') {
        collected.push_back({mark, first, second});
        mark = c == ')' ? 1 : 0;
        state = c == ')' ? State::AfterPolygon : State::BeforeVertex;
      } else if (!IsNumberChar(c)) {
        return collected;
      }
      break;
    case State::AfterPolygon:
      if (c == ',')
        state = State::BeforePolygon;
      else if (!IsBlank(c))
        return collected;
      break;
    }
  }
  return collected;
}

} // namespace

void ParsePolygons(const std::string& text, PolygonList& polygons) {
  const std::vector<TTrackPolygonPointMini> vertices = CollectVertices(text);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (i == 0 || vertices[i].Mark)
      polygons.emplace_back();
    polygons.back().Vertices.push_back({vertices[i].First, vertices[i].Second});
  }
}

} // namespace kx
