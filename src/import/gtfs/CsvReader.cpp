#include "import/gtfs/CsvReader.h"

#include <algorithm>
#include <cstring>

namespace kx::gtfs {

std::ptrdiff_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min({size, chunk_, bytes_.size()});
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return static_cast<std::ptrdiff_t>(n);
}

CsvReader::CsvReader(ByteSource& source, std::size_t blockSize)
    : source_(source), capacity_(std::max<std::size_t>(blockSize, 1)) {
  buffer_.reset(new char[capacity_]);
}

// Moves the bytes from begin_ on to the front of the buffer, grows it when
// they fill it, and reads more after them. False when the row cannot grow or
// the source failed; at the end of the source atEnd_ is set.
bool CsvReader::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) {
    if (capacity_ >= kMaxRowBytes) {
      status_ = Status::TooLong;
      return false;
    }
    capacity_ = std::min(capacity_ * 2, kMaxRowBytes);
    std::unique_ptr<char[]> larger(new char[capacity_]);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
  }
  const std::ptrdiff_t n = source_.Read(buffer_.get() + end_, capacity_ - end_);
  if (n < 0) {
    status_ = Status::ReadFailed;
    return false;
  }
  if (n == 0)
    atEnd_ = true;
  end_ += static_cast<std::size_t>(n);
  return true;
}

void CsvReader::SkipByteOrderMark() {
  started_ = true;
  while (end_ - begin_ < 3 && !atEnd_)
    if (!Fill())
      return;
  if (end_ - begin_ >= 3 && std::memcmp(buffer_.get() + begin_, "\xEF\xBB\xBF", 3) == 0)
    begin_ += 3;
}

// Parses one row from begin_ into fields_. Quoted fields are unquoted in
// place: a field's text never grows, so it is written over its own bytes.
bool CsvReader::ParseRow() {
  enum class State { FieldStart, Plain, Quoted, QuoteSeen };
  line_ = nextLine_;
  fields_.clear();
  rowQuoted_ = false;
  std::size_t pos = begin_;        // the next byte to read
  std::size_t out = begin_;        // where the current field's next byte goes
  std::size_t fieldStart = begin_; // where the current field's text starts
  std::size_t plainFrom = begin_;  // where its unquoted tail starts (a CR there is text)
  State state = State::FieldStart;
  char* data = buffer_.get();
  for (;;) {
    if (pos == end_) {
      if (!atEnd_) {
        const std::size_t shift = begin_;
        if (!Fill()) {
          if (status_ == Status::TooLong && (state == State::Quoted))
            status_ = Status::Unclosed;
          return false;
        }
        data = buffer_.get();
        pos -= shift;
        out -= shift;
        fieldStart -= shift;
        plainFrom -= shift;
        for (auto& field : fields_) {
          field.first -= shift;
          field.second -= shift;
        }
        continue;
      }
      if (pos == begin_) {
        status_ = Status::End;
        return false;
      }
      if (state == State::Quoted) {
        status_ = Status::Unclosed;
        return false;
      }
      if (state == State::Plain && out > plainFrom && data[out - 1] == '\r')
        --out;
      fields_.emplace_back(fieldStart, out);
      begin_ = pos;
      return true;
    }
    const char c = data[pos++];
    switch (state) {
    case State::FieldStart:
      if (c == '"') {
        state = State::Quoted;
        rowQuoted_ = true;
        break;
      }
      state = State::Plain;
      plainFrom = out;
      [[fallthrough]];
    case State::Plain:
      if (c == ',') {
        fields_.emplace_back(fieldStart, out);
        fieldStart = out;
        state = State::FieldStart;
      } else if (c == '\n') {
        ++nextLine_;
        if (out > plainFrom && data[out - 1] == '\r')
          --out;
        fields_.emplace_back(fieldStart, out);
        begin_ = pos;
        return true;
      } else {
        data[out++] = c;
      }
      break;
    case State::Quoted:
      if (c == '"') {
        state = State::QuoteSeen;
      } else {
        if (c == '\n')
          ++nextLine_;
        data[out++] = c;
      }
      break;
    case State::QuoteSeen:
      if (c == '"') {
        data[out++] = '"';
        state = State::Quoted;
      } else {
        // Text after the closing quote is taken as it stands.
        state = State::Plain;
        plainFrom = out;
        --pos;
      }
      break;
    }
  }
}

bool CsvReader::Next() {
  if (status_ != Status::Row)
    return false;
  if (!started_)
    SkipByteOrderMark();
  while (status_ == Status::Row && ParseRow()) {
    const bool blank = fields_.size() == 1 && fields_[0].first == fields_[0].second && !rowQuoted_;
    if (!blank)
      return true;
  }
  fields_.clear();
  return false;
}

bool CsvReader::ReadHeader() {
  header_.clear();
  if (!Next())
    return false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    std::string_view name = Field(static_cast<int>(i));
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
      name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
      name.remove_suffix(1);
    header_.emplace_back(name);
  }
  return true;
}

int CsvReader::Column(std::string_view name) const {
  const auto found = std::find(header_.begin(), header_.end(), name);
  return found == header_.end() ? -1 : static_cast<int>(found - header_.begin());
}

} // namespace kx::gtfs
