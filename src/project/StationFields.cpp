/*
 * Converts a station's zone between its stored integers and the texts of the coordinates page. A
 * coordinate is stored as degrees × 100000 + minutes × 1000 + thousandths of a minute;
 * CoordinateText draws it into a fixed template through FitCoordinateText, and ReadCoordinate
 * parses it back with ScanInt and Expect. ValidateStation checks the five texts and
 * StoreStationTexts writes them into the station, and KeepsStored links the two: a value the field
 * cannot show as it is stays untouched while its field still reads exactly as it was drawn.
 */
#include "project/StationFields.h"

#include <array>
#include <cstdlib>

#include "project/LastingText.h"
#include "text/Numbers.h"

namespace kx {

namespace {

// Both signs are compared as byte sequences, so their size() is their length in bytes, not in
// characters.
constexpr std::string_view kDegree = "°";
constexpr std::string_view kClose = "’";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A piece right-aligned in `width` positions; only digits and blanks can
// stand in a position.
std::string Positions(std::string_view piece, std::size_t width) {
  // Each non-digit, a sign included, becomes a blank: "-5" in 2 positions gives " 5", and "123" in
  // 2 keeps "23".
  std::string digits;
  for (char c : piece)
    digits += IsDigit(c) ? c : ' ';
  if (digits.size() > width)
    return digits.substr(digits.size() - width);
  return std::string(width - digits.size(), ' ') + digits;
}

// Like sscanf's %d: blanks, an optional sign, at least one digit.
bool ScanInt(std::string_view text, std::size_t& pos, std::int64_t& value) {
  while (pos < text.size() && IsSpace(text[pos]))
    ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    negative = text[pos++] == '-';
  std::size_t start = pos;
  value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    // Stopping once the value passes 2147483648 keeps a long run of digits from overflowing the
    // 64-bit sum, yet still lets "-2147483648" through; the range check below then rejects
    // "+2147483648".
    if (value > 0x7FFFFFFFLL + 1)
      return false;
    ++pos;
  }
  if (pos == start)
    return false;
  if (negative)
    value = -value;
  return value >= INT32_MIN && value <= INT32_MAX;
}

bool Expect(std::string_view text, std::size_t& pos, std::string_view literal) {
  // No blanks are skipped here: "12 °" fails because a blank stands where the degree sign is
  // expected, while blanks before a number are left to ScanInt.
  if (text.substr(pos, literal.size()) != literal)
    return false;
  pos += literal.size();
  return true;
}

} // namespace

std::int64_t CoordinateParts::Stored() const {
  // Example: 12° 34,567’ is stored as 1234567.
  return static_cast<std::int64_t>(Degrees) * 100000 + static_cast<std::int64_t>(Minutes) * 1000 +
         Thousandths;
}

std::string FitCoordinateText(std::string_view text, int degreeDigits) {
  // The fixed characters in their order; the pieces between "°" and " " and
  // after "’" have no positions.
  const std::array<std::string_view, 4> fixed = {kDegree, " ", ",", kClose};
  std::array<std::string_view, 4> pieces;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    // Once a fixed character is missing, the rest of the text becomes this piece and every later
    // piece comes out empty.
    std::size_t at = pos <= text.size() ? text.find(fixed[i], pos) : std::string_view::npos;
    if (at == std::string_view::npos) {
      pieces[i] = pos < text.size() ? text.substr(pos) : std::string_view();
      pos = text.size() + 1;
    } else {
      pieces[i] = text.substr(pos, at - pos);
      pos = at + fixed[i].size();
    }
  }
  // Example with 2 degree digits: "5° 3,7’" becomes " 5°  3,  7’"; the piece between the degree
  // sign and the blank is dropped.
  return Positions(pieces[0], static_cast<std::size_t>(degreeDigits)) + std::string(kDegree) + " " +
         Positions(pieces[2], 2) + "," + Positions(pieces[3], 3) + std::string(kClose);
}

bool CoordinateFits(std::int32_t stored, int degreeDigits) {
  // Two degree digits give a limit of 10000000, so 99° 59,999’ (9959999) fits and 100° does not;
  // the sign is ignored.
  std::int64_t limit = 100000;
  for (int i = 0; i < degreeDigits; ++i)
    limit *= 10;
  return std::llabs(static_cast<std::int64_t>(stored)) < limit;
}

std::string CoordinateText(std::int32_t stored, int degreeDigits) {
  if (!CoordinateFits(stored, degreeDigits))
    return degreeDigits == kLatitudeDegreeDigits ? kLatitudeTemplate : kLongitudeTemplate;
  const std::int64_t v = std::llabs(static_cast<std::int64_t>(stored));
  // Minutes and thousandths are written without leading zeros, which FitCoordinateText turns into
  // blanks: 503007 shows as " 5°  3,  7’", and ReadCoordinate reads that back as 503007.
  const std::string text = std::to_string(v / 100000) + std::string(kDegree) + " " +
                           std::to_string((v % 100000) / 1000) + "," + std::to_string(v % 1000) +
                           std::string(kClose);
  return FitCoordinateText(text, degreeDigits);
}

std::optional<CoordinateParts> ReadCoordinate(std::string_view text) {
  std::size_t pos = 0;
  std::int64_t degrees = 0, minutes = 0, thousandths = 0;
  if (!ScanInt(text, pos, degrees) || !Expect(text, pos, kDegree))
    return std::nullopt;
  if (!ScanInt(text, pos, minutes) || !Expect(text, pos, ","))
    return std::nullopt;
  if (!ScanInt(text, pos, thousandths))
    return std::nullopt;
  return CoordinateParts{static_cast<std::int32_t>(degrees), static_cast<std::int32_t>(minutes),
                         static_cast<std::int32_t>(thousandths)};
}

std::optional<std::int32_t> ReadNumberField(std::string_view text) {
  return ReadLooseInt32(text);
}

namespace {

// An untouched field of a value it cannot show: the value stays as it was.
bool KeepsStored(const std::string& text, std::int32_t stored, int digits) {
  // A negative value that fits shows as its absolute value, so without this an untouched field
  // would store that positive value; a too-wide value shows as the blank template, which would
  // fail to read and be stored as 0.
  const bool cannotShow = stored < 0 || !CoordinateFits(stored, digits);
  return cannotShow && text == CoordinateText(stored, digits);
}

// A coordinate field read and checked: the limit is on the whole value, so
// 90° 00,001’ is as wrong as 91°.
const char* CoordinateError(std::string_view text, std::int32_t maxDegrees, const char* unreadable,
                            const char* tooBig) {
  std::optional<CoordinateParts> parts = ReadCoordinate(text);
  if (!parts || parts->Degrees < 0 || parts->Minutes < 0 || parts->Minutes > 59 ||
      parts->Thousandths < 0)
    return TrLasting(unreadable);
  // For latitude the limit is 90 × 100000 = 9000000, so 90° 00,001’ (9000001) fails.
  if (parts->Stored() > static_cast<std::int64_t>(maxDegrees) * 100000)
    return TrLasting(tooBig);
  return nullptr;
}

// 12345678 as "123° 45,678’", the sign kept: the user sees what the project holds.
std::string StoredText(std::int32_t stored) {
  const std::int64_t v = std::llabs(static_cast<std::int64_t>(stored));
  const std::string minutes = std::to_string((v % 100000) / 1000);
  const std::string thousandths = std::to_string(v % 1000);
  // Minutes never exceed 99 and thousandths 999, so the padding lengths 2 and 3 never go negative.
  return std::string(stored < 0 ? "-" : "") + std::to_string(v / 100000) + std::string(kDegree) +
         " " + std::string(2 - minutes.size(), '0') + minutes + "," +
         std::string(3 - thousandths.size(), '0') + thousandths + std::string(kClose);
}

} // namespace

std::optional<FieldError> ValidateStation(const StationFieldTexts& fields, const TStation& shown) {
  auto number = [](std::string_view text, std::int32_t low, std::int32_t high) {
    std::optional<std::int32_t> value = ReadNumberField(text);
    return value && *value >= low && *value <= high;
  };
  // A blank field standing for a value too wide to show is not the user's
  // entry: it passes, and StoreStationTexts keeps the value.
  auto untouchedWide = [](const std::string& text, std::int32_t stored, int digits) {
    // Only values too wide for the field pass untouched; a negative value that fits still shows as
    // its absolute value and is checked like typed text.
    return !CoordinateFits(stored, digits) && KeepsStored(text, stored, digits);
  };
  if (!untouchedWide(fields.Latitude, shown.Latitude, kLatitudeDegreeDigits)) {
    if (const char* error =
            CoordinateError(fields.Latitude, 90, kMsgBadLatitude, kMsgLatitudeAbove90))
      return FieldError{StationField::Latitude, error};
  }
  if (!untouchedWide(fields.Longitude, shown.Longitude, kLongitudeDegreeDigits)) {
    if (const char* error =
            CoordinateError(fields.Longitude, 180, kMsgBadLongitude, kMsgLongitudeAbove180))
      return FieldError{StationField::Longitude, error};
  }
  // Radius must be 1 to 100000, Azimut 0 to 360 and DeltaAzimut 0 to 90; a text that does not read
  // as a number fails like one out of range.
  if (!number(fields.Radius, 1, 100000))
    return FieldError{StationField::Radius, TrLasting(KX_TEXT("kx::Core", "Неверный радиус"))};
  if (!number(fields.Azimut, 0, 360))
    return FieldError{StationField::Azimut, TrLasting(KX_TEXT("kx::Core", "Неверный азимут"))};
  if (!number(fields.DeltaAzimut, 0, 90))
    return FieldError{StationField::DeltaAzimut,
                      TrLasting(KX_TEXT("kx::Core", "Неверный угол захвата"))};
  return std::nullopt;
}

std::optional<FieldNote> UnshowableNote(const TStation& station) {
  std::optional<FieldNote> note;
  auto add = [&note](StationField field, const char* text, std::int32_t stored) {
    // Each line shows the value in full with its sign through StoredText; a second coordinate adds
    // its line below the first and keeps the first field.
    const std::string line = Fill(Tr(text), {StoredText(stored)});
    if (note)
      note->Message += "\n" + line;
    else
      note = FieldNote{field, line};
  };
  if (!CoordinateFits(station.Latitude, kLatitudeDegreeDigits))
    add(StationField::Latitude,
        KX_TEXT("kx::Core", "Широта %1 не помещается в поле и сохранится без изменений"),
        station.Latitude);
  if (!CoordinateFits(station.Longitude, kLongitudeDegreeDigits))
    add(StationField::Longitude,
        KX_TEXT("kx::Core", "Долгота %1 не помещается в поле и сохранится без изменений"),
        station.Longitude);
  return note;
}

StationFieldTexts StationTexts(const TStation& station) {
  return StationFieldTexts{CoordinateText(station.Latitude, kLatitudeDegreeDigits),
                           CoordinateText(station.Longitude, kLongitudeDegreeDigits),
                           std::to_string(station.Radius), std::to_string(station.Azimut),
                           std::to_string(station.DeltaAzimut)};
}

void StoreStationTexts(const StationFieldTexts& fields, TStation& station) {
  auto coordinate = [](const std::string& text, std::int32_t& stored, int digits) {
    if (KeepsStored(text, stored, digits))
      return; // a value we cannot show is kept while nobody edits it
    std::optional<CoordinateParts> parts = ReadCoordinate(text);
    // An unreadable text stores 0, and so does a sum outside the 32-bit range, such as 30000°
    // (3000000000).
    const std::int64_t value = parts ? parts->Stored() : 0;
    stored = value >= INT32_MIN && value <= INT32_MAX ? static_cast<std::int32_t>(value) : 0;
  };
  coordinate(fields.Latitude, station.Latitude, kLatitudeDegreeDigits);
  coordinate(fields.Longitude, station.Longitude, kLongitudeDegreeDigits);
  // An unreadable radius falls back to 50, the radius of a new station, and the angles to 0.
  station.Radius = ReadNumberField(fields.Radius).value_or(50);
  station.Azimut = ReadNumberField(fields.Azimut).value_or(0);
  station.DeltaAzimut = ReadNumberField(fields.DeltaAzimut).value_or(0);
}

} // namespace kx
