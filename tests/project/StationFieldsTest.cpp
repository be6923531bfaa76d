/*
 * Checks the text form of station fields. Coordinates are fitted into a fixed degree-minute
 * template, then read back into parts whose Stored value is degrees*100000 + minutes*1000 +
 * thousandths; for example, 55° 12,  5’ gives 5512005. StationTexts and StoreStationTexts convert
 * between a TStation and its texts. ValidateStation reports only the first bad field. A value too
 * wide for the template shows as the blank template, gets a note from UnshowableNote, and survives
 * a store until new text is typed.
 */
#include <gtest/gtest.h>

#include "project/StationFields.h"

namespace kx {
namespace {

// digits is the number of degree positions, 2 for latitude and 3 for longitude in the cases.
// fitted is the exact expected text.
struct FitCase {
  const char* text;
  int digits;
  const char* fitted;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class FitCoordinate : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCoordinate, FillsTheTemplate) {
  EXPECT_EQ(FitCoordinateText(GetParam().text, GetParam().digits), GetParam().fitted);
}

// Each number is right-aligned in its slot: a 5 in the thousandths becomes "  5", and a one-digit
// degree or minute gets a leading blank. Text after the closing sign goes, a missing sign is
// added, and non-digits leave blank slots.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitCoordinate,
    ::testing::Values(FitCase{"55° 12,5’", 2, "55° 12,  5’"},
                      FitCase{"55° 45,349’ N", 2, "55° 45,349’"}, // a picked point's letter goes
                      FitCase{"37° 37,033’ E", 3, " 37° 37,033’"},
                      FitCase{"5° 3,7’", 2, " 5°  3,  7’"},
                      FitCase{"155° 12,345’", 2, "55° 12,345’"}, // rightmost digits kept
                      FitCase{"55° 12,345", 2, "55° 12,345’"},   // closing sign added
                      FitCase{"", 2, "  °   ,   ’"}, FitCase{"", 3, "   °   ,   ’"},
                      FitCase{"ab° cd,ef’", 2, "  °   ,   ’"}));

// stored is the expected Stored() value, or nullopt where ReadCoordinate must fail.
struct ReadCase {
  const char* text;
  std::optional<std::int64_t> stored;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class ReadCoordinateTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCoordinateTest, ReadsAllThreeNumbersOrFails) {
  std::optional<CoordinateParts> parts = ReadCoordinate(GetParam().text);
  ASSERT_EQ(parts.has_value(), GetParam().stored.has_value());
  if (parts) {
    EXPECT_EQ(parts->Stored(), *GetParam().stored);
  }
}

// The thousandths read the same right- or left-aligned ("  5" and "5  " both give 5). The signs
// need no blanks around them. All three numbers must be present.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCoordinateTest,
    ::testing::Values(ReadCase{"55° 12,  5’", 5512005}, ReadCase{"55° 12,5  ’", 5512005},
                      ReadCase{" 5°  3,  7’", 503007}, ReadCase{"90° 59,999’", 9059999},
                      ReadCase{"5 ° 12,345’", std::nullopt}, // blank before the sign
                      ReadCase{"55° 12,   ’", std::nullopt}, // no thousandths
                      ReadCase{"  °   ,   ’", std::nullopt}, ReadCase{"55°12,345", 5512345}));

// 5512005 shows as "55° 12,  5’" and 3700500 as " 37°  0,500’", and both store back unchanged. A
// default TStation shows its radius as "50".
TEST(StationFields, StoredValueShowsAndStoresBack) {
  TStation station;
  station.Latitude = 5512005;
  station.Longitude = 3700500;
  StationFieldTexts texts = StationTexts(station);
  EXPECT_EQ(texts.Latitude, "55° 12,  5’");
  EXPECT_EQ(texts.Longitude, " 37°  0,500’");
  EXPECT_EQ(texts.Radius, "50");
  TStation back;
  StoreStationTexts(texts, back);
  EXPECT_EQ(back.Latitude, 5512005);
  EXPECT_EQ(back.Longitude, 3700500);
}

// Unparsable number texts fall back on store: "abc" as radius gives 50, "12 " as azimuth and "" as
// DeltaAzimut give 0. ReadNumberField takes a leading blank and a sign, but refuses trailing
// blanks and 99999999999.
TEST(StationFields, NumberFieldsFallBackWhenNotNumbers) {
  TStation station;
  station.Radius = 7;
  station.Azimut = 9;
  StoreStationTexts({"55° 12,345’", " 37° 37,033’", "abc", "12 ", ""}, station);
  EXPECT_EQ(station.Radius, 50);
  EXPECT_EQ(station.Azimut, 0);
  EXPECT_EQ(station.DeltaAzimut, 0);
  EXPECT_EQ(ReadNumberField(" -5"), -5);
  EXPECT_EQ(ReadNumberField("+7"), 7);
  EXPECT_EQ(ReadNumberField("7 "), std::nullopt);
  EXPECT_EQ(ReadNumberField("99999999999"), std::nullopt);
}

// Texts carry no sign, so -3330000 shows as its magnitude. Storing the unchanged text keeps the
// sign. An edited latitude is stored positive, and the untouched longitude stays negative.
TEST(StationFields, NegativeCoordinatesSurviveUntilEdited) {
  TStation station;
  station.Latitude = -3330000; // written by another program: 33° 30' S
  station.Longitude = -7359259;
  StationFieldTexts texts = StationTexts(station);
  EXPECT_EQ(texts.Latitude, "33° 30,  0’");
  StoreStationTexts(texts, station);
  EXPECT_EQ(station.Latitude, -3330000);
  EXPECT_EQ(station.Longitude, -7359259);
  texts.Latitude = "34° 30,  0’";
  StoreStationTexts(texts, station);
  EXPECT_EQ(station.Latitude, 3430000);
  EXPECT_EQ(station.Longitude, -7359259);
}

struct ValidationCase {
  StationFieldTexts fields;
  const char* message; // nullptr: passes
};

void PrintTo(const ValidationCase& c, std::ostream* out) {
  *out << c.fields.Latitude << " | " << c.fields.Longitude << " | " << c.fields.Radius << " | "
       << c.fields.Azimut << " | " << c.fields.DeltaAzimut;
}

class ValidateStationTest : public ::testing::TestWithParam<ValidationCase> {};

// gtest evaluates the streamed message only when EXPECT_FALSE fails, that is when error holds a
// value, so error->Message is never read from an empty optional.
TEST_P(ValidateStationTest, ReportsTheFirstBadField) {
  std::optional<FieldError> error = ValidateStation(GetParam().fields);
  if (!GetParam().message) {
    EXPECT_FALSE(error) << error->Message;
  } else {
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->Message, GetParam().message);
  }
}

// A set that passes; each case changes one field through With, so any error comes from that field
// alone.
const StationFieldTexts kGood{"55° 45,349’", " 37° 37,033’", "50", "0", "0"};

StationFieldTexts With(StationField field, const char* text) {
  StationFieldTexts f = kGood;
  switch (field) {
  case StationField::Latitude:
    f.Latitude = text;
    break;
  case StationField::Longitude:
    f.Longitude = text;
    break;
  case StationField::Radius:
    f.Radius = text;
    break;
  case StationField::Azimut:
    f.Azimut = text;
    break;
  case StationField::DeltaAzimut:
    f.DeltaAzimut = text;
    break;
  }
  return f;
}

using F = StationField;
constexpr const char* kLatTooBig = "Широта не может быть больше 90°";
constexpr const char* kLonTooBig = "Долгота не может быть больше 180°";

// Minutes of 60 or more fail as unreadable before the degree limit is looked at. Radius passes
// from 1 to 100000, Azimut up to 360 and DeltaAzimut up to 90, and the next value up fails.
// Latitude is checked before longitude and radius.
INSTANTIATE_TEST_SUITE_P(
    Fields, ValidateStationTest,
    ::testing::Values(ValidationCase{kGood, nullptr},
                      ValidationCase{With(F::Latitude, "  °   ,   ’"), "Неверная широта"},
                      ValidationCase{With(F::Latitude, "55° 60,  0’"), "Неверная широта"},
                      ValidationCase{With(F::Latitude, "95° 60,  0’"),
                                     "Неверная широта"}, // unreadable minutes first
                      ValidationCase{With(F::Longitude, "181°  0,  0’"), kLonTooBig},
                      ValidationCase{With(F::Radius, "0"), "Неверный радиус"},
                      ValidationCase{With(F::Radius, "100001"), "Неверный радиус"},
                      ValidationCase{With(F::Radius, "-5"), "Неверный радиус"},
                      ValidationCase{With(F::Radius, "abc"), "Неверный радиус"},
                      ValidationCase{With(F::Radius, "1"), nullptr},
                      ValidationCase{With(F::Radius, "100000"), nullptr},
                      ValidationCase{With(F::Azimut, "360"), nullptr},
                      ValidationCase{With(F::Azimut, "361"), "Неверный азимут"},
                      ValidationCase{With(F::DeltaAzimut, "90"), nullptr},
                      ValidationCase{With(F::DeltaAzimut, "91"), "Неверный угол захвата"},
                      // two bad fields: only the first is told
                      ValidationCase{{"  °   ,   ’", " 37° 37,033’", "0", "0", "0"},
                                     "Неверная широта"},
                      ValidationCase{{"91°  0,  0’", "181°  0,  0’", "50", "0", "0"}, kLatTooBig}));

// The whole value counts, not its parts one by one: 90° and 180° are the
// last places on the globe.
INSTANTIATE_TEST_SUITE_P(
    CoordinateLimits, ValidateStationTest,
    ::testing::Values(ValidationCase{With(F::Latitude, "90°  0,  0’"), nullptr},
                      ValidationCase{With(F::Latitude, "89° 59,999’"), nullptr},
                      ValidationCase{With(F::Latitude, "90°  0,  1’"), kLatTooBig},
                      ValidationCase{With(F::Latitude, "90° 59,999’"), kLatTooBig},
                      ValidationCase{With(F::Latitude, "91°  0,  0’"), kLatTooBig},
                      ValidationCase{With(F::Latitude, "99° 59,999’"), kLatTooBig},
                      ValidationCase{With(F::Longitude, "180°  0,  0’"), nullptr},
                      ValidationCase{With(F::Longitude, "179° 59,999’"), nullptr},
                      ValidationCase{With(F::Longitude, "180°  0,  1’"), kLonTooBig},
                      ValidationCase{With(F::Longitude, "180° 59,999’"), kLonTooBig},
                      ValidationCase{With(F::Longitude, "999° 59,999’"), kLonTooBig},
                      ValidationCase{With(F::Longitude, "180° 60,  0’"), "Неверная долгота"}));

// 12345678 needs three degree positions and -123456789 needs four, so both show as bare templates.
// UnshowableNote points at the first such field, latitude before longitude, and gives one message
// line per value, with its sign.
TEST(StationFields, ValuesTooWideForTheirFieldShowBlankAndAreKeptUntilTyped) {
  TStation station;
  station.Latitude = 12345678;    // 123° 45,678': no room in two degree positions
  station.Longitude = -123456789; // 1234° 56,789' west
  station.Radius = 40;
  StationFieldTexts texts = StationTexts(station);
  EXPECT_EQ(texts.Latitude, kLatitudeTemplate); // never its rightmost digits
  EXPECT_EQ(texts.Longitude, kLongitudeTemplate);

  std::optional<FieldNote> note = UnshowableNote(station);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->Field, StationField::Latitude);
  EXPECT_EQ(note->Message,
            "Широта 123° 45,678’ не помещается в поле и сохранится без изменений\n"
            "Долгота -1234° 56,789’ не помещается в поле и сохранится без изменений");
  // Once the latitude fits, the note moves to the longitude.
  station.Latitude = 9000000;
  note = UnshowableNote(station);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->Field, StationField::Longitude);
  station.Longitude = 99999999; // 999° 59,999' still has its three positions
  EXPECT_FALSE(UnshowableNote(station));
  // Only width counts: -9999999 is 99° 59,999’, past 90° yet within two degree positions, so no
  // note comes.
  station.Latitude = -9999999;
  EXPECT_FALSE(UnshowableNote(station));

  // Untouched, the blank fields pass and keep what the project holds.
  station.Latitude = 12345678;
  station.Longitude = -123456789;
  // Given the station, a blank template passes wherever the stored value could not be shown. The
  // store then keeps both coordinates, and the radius text "40" stores as 40.
  EXPECT_FALSE(ValidateStation(texts, station));
  StoreStationTexts(texts, station);
  EXPECT_EQ(station.Latitude, 12345678);
  EXPECT_EQ(station.Longitude, -123456789);
  EXPECT_EQ(station.Radius, 40);
  // A blank field of a value that did fit is still an error.
  EXPECT_STREQ(ValidateStation(texts, TStation{})->Message, "Неверная широта");

  // Typed values replace them, each on its own.
  texts.Latitude = "55° 12,345’";
  // Only the typed latitude is replaced; the longitude text is still the template, so -123456789
  // stays.
  StoreStationTexts(texts, station);
  EXPECT_EQ(station.Latitude, 5512345);
  EXPECT_EQ(station.Longitude, -123456789);
}

} // namespace
} // namespace kx
