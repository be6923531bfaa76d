// The CSV reader on one table of cases, each read through blocks and source
// chunks of several sizes so that rows, quotes and line breaks fall across
// block boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/gtfs/CsvReader.h"

namespace kx::gtfs {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
  const char* name;
  std::string input;
  Rows rows;
  std::vector<std::uint64_t> lines; // the line each row starts on
  CsvReader::Status last = CsvReader::Status::End;
  std::uint64_t lastLine = 0; // the broken row's line; 0: not checked
};

const std::vector<CsvCase>& Cases() {
  static const std::vector<CsvCase> cases = {
      {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CRLF, last line without a break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"byte-order mark", "\xEF\xBB\xBFid,b\n1,2\n", {{"id", "b"}, {"1", "2"}}, {1, 2}},
      {"quoted comma and doubled quotes", "\"x, y\",\"say \"\"hi\"\"\",\"\"\"\"\n",
       {{"x, y", "say \"hi\"", "\""}}, {1}},
      {"line break inside quotes", "h\n\"one\ntwo\",x\nnext\n", {{"h"}, {"one\ntwo", "x"}, {"next"}},
       {1, 2, 4}},
      {"CRLF inside quotes is text", "\"a\r\nb\"\r\nc\r\n", {{"a\r\nb"}, {"c"}}, {1, 3}},
      {"CR before the closing quote is text", "\"a\r\"\r\n", {{"a\r"}}, {1}},
      {"empty fields, short row", "a,b,c\n1,,\n2\n", {{"a", "b", "c"}, {"1", "", ""}, {"2"}},
       {1, 2, 3}},
      {"blank lines skipped, still counted", "a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
      {"a quoted empty field is a row", "\"\"\n\"\"", {{""}, {""}}, {1, 2}},
      {"a quote inside a plain field is text", "a\"b,c\n", {{"a\"b", "c"}}, {1}},
      {"text after the closing quote is kept", "\"a\"b,c\n", {{"ab", "c"}}, {1}},
      {"quoted last field at the end of the file", "x,\"y\"", {{"x", "y"}}, {1}},
      {"trailing comma gives an empty field", "x,\r\n", {{"x", ""}}, {1}},
      {"byte-order mark only", "\xEF\xBB\xBF", {}, {}},
      {"nothing", "", {}, {}},
      {"unclosed quote names its row's first line", "a\n\"b\nc\",d\n\"open,\nmore\n",
       {{"a"}, {"b\nc", "d"}}, {1, 2}, CsvReader::Status::Unclosed, 4},
  };
  return cases;
}

TEST(CsvReaderTest, ReadsEveryCaseAlikeWhateverTheBlockSize) {
  for (const CsvCase& c : Cases()) {
    for (const std::size_t block : {1u, 2u, 3u, 7u, 65536u}) {
      for (const std::size_t chunk : {1u, 5u, 65536u}) {
        SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block) + ", chunk " +
                     std::to_string(chunk));
        MemorySource source(c.input, chunk);
        CsvReader reader(source, block);
        Rows rows;
        std::vector<std::uint64_t> lines;
        while (reader.Next()) {
          rows.emplace_back();
          for (std::size_t i = 0; i < reader.FieldCount(); ++i)
            rows.back().emplace_back(reader.Field(static_cast<int>(i)));
          lines.push_back(reader.Line());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.status(), c.last);
        if (c.lastLine != 0) {
          EXPECT_EQ(reader.Line(), c.lastLine);
        }
        EXPECT_FALSE(reader.Next()) << "a finished reader stays finished";
      }
    }
  }
}

TEST(CsvReaderTest, FindsColumnsByHeaderNameAndReadsMissingFieldsEmpty) {
  MemorySource source("\xEF\xBB\xBF stop_id ,stop_name,stop_id\r\nA,Вокзал\r\n");
  CsvReader reader(source);
  ASSERT_TRUE(reader.ReadHeader());
  EXPECT_EQ(reader.Column("stop_id"), 0);
  EXPECT_EQ(reader.Column("stop_name"), 1);
  EXPECT_EQ(reader.Column("stop_lat"), -1);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Line(), 2u);
  EXPECT_EQ(reader.Field(reader.Column("stop_name")), "Вокзал");
  EXPECT_EQ(reader.Field(2), "");
  EXPECT_EQ(reader.Field(reader.Column("stop_lat")), "");
}

// Gives its bytes, then fails.
class BreakingSource : public ByteSource {
public:
  explicit BreakingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (given_)
      return -1;
    given_ = true;
    const std::size_t n = std::min(size, bytes_.size());
    bytes_.copy(buffer, n);
    return static_cast<std::ptrdiff_t>(n);
  }

private:
  std::string bytes_;
  bool given_ = false;
};

TEST(CsvReaderTest, AFailingSourceEndsTheReadAsAFailureNotAsTheEnd) {
  BreakingSource source("a,b\n1,2\n3");
  CsvReader reader(source, 64);
  ASSERT_TRUE(reader.Next());
  ASSERT_TRUE(reader.Next());
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.status(), CsvReader::Status::ReadFailed);
}

} // namespace
} // namespace kx::gtfs
