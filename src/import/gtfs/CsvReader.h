#pragma once

// Comma-separated files (RFC 4180) read row by row from a stream of bytes in
// blocks. Our own rather than Debian's libcsv: that one is a C API calling
// back per field and per row and tells no line numbers, while every message
// about a feed names the line its row starts on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::gtfs {

// A stream of bytes: a file of a folder, a member of a zip, a string.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`: how many, 0 at the end, -1 when reading failed.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

// Bytes held in memory, handed out at most `chunk` at a time.
class MemorySource : public ByteSource {
public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = 1 << 16)
      : bytes_(bytes), chunk_(chunk ? chunk : 1) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
  std::string_view bytes_;
  std::size_t chunk_;
};

class CsvReader {
public:
  enum class Status {
    Row,        // a row was read
    End,        // no more rows
    Unclosed,   // a quoted field runs to the end of the file
    TooLong,    // a row longer than kMaxRowBytes
    ReadFailed, // the source failed
  };
  // A row is kept whole in the buffer; one larger than this is refused
  // rather than growing the buffer without end.
  static constexpr std::size_t kMaxRowBytes = std::size_t(64) << 20;

  explicit CsvReader(ByteSource& source, std::size_t blockSize = std::size_t(1) << 20);

  // Reads the first row as the header. False when the file holds no row or
  // is broken (see status()).
  bool ReadHeader();
  // The position of the named column (blanks around header names ignored),
  // or -1. The first of equal names counts.
  int Column(std::string_view name) const;

  // Reads the next row; false at the end or on an error (see status()).
  // Lines holding nothing are skipped.
  bool Next();
  // A field of the current row, valid until the next call of Next();
  // empty past the last field and for a negative index.
  std::string_view Field(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fields_.size())
      return {};
    const auto [begin, end] = fields_[static_cast<std::size_t>(index)];
    return std::string_view(buffer_.get() + begin, end - begin);
  }
  std::size_t FieldCount() const { return fields_.size(); }
  // The line the current (or the broken) row starts on; the header's is 1.
  std::uint64_t Line() const { return line_; }
  Status status() const { return status_; }

private:
  bool ParseRow();
  bool Fill();
  void SkipByteOrderMark();

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_; // not cleared: only bytes read are ever looked at
  std::size_t capacity_;
  std::size_t begin_ = 0; // the first byte not yet parsed
  std::size_t end_ = 0;   // the end of the bytes read
  bool atEnd_ = false;
  bool started_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> fields_;
  bool rowQuoted_ = false;
  std::uint64_t line_ = 0;
  std::uint64_t nextLine_ = 1;
  Status status_ = Status::Row;
  std::vector<std::string> header_;
};

} // namespace kx::gtfs
