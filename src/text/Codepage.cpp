/*
 * Converts text between UTF-8 and Windows-1251 through ICU, with UTF-16 as the intermediate form,
 * and decodes bytes in any encoding ICU knows into UTF-8. The two Windows-1251 functions share one
 * cached converter per thread, reset before each use, and throw on failure. Utf8Decoder keeps its
 * converter pair and pivot buffer across Append calls, so input can arrive in pieces. ToUtf8 is
 * the one-piece form and returns nullopt instead of throwing. IsValidUtf8 checks only whether
 * bytes are well-formed UTF-8.
 */
#include "text/Codepage.h"

#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace kx {

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(name, &status));
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("cannot open code page converter ") + name);
  return converter;
}

// One converter pair per thread: opening a converter costs far more than a
// typical conversion, and converters must not be shared between threads.
UConverter* Cp1251Converter() {
  thread_local ConverterPtr converter = [] {
    ConverterPtr c = OpenConverter("windows-1251");
    UErrorCode status = U_ZERO_ERROR;
    // Characters with no Windows-1251 byte become '?'; the status of this call is not checked.
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
  }();
  return converter.get();
}

} // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  if (utf8.empty())
    return {};
  UErrorCode status = U_ZERO_ERROR;
  // A UTF-8 sequence of n bytes never gives more than n UTF-16 units, so the input length plus one
  // for a terminator always fits.
  std::vector<UChar> wide(utf8.size() + 1);
  int32_t wideLength = 0;
  // Ill-formed UTF-8 is replaced by '?' instead of failing; the number of substitutions is not
  // asked for.
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &wideLength, utf8.data(),
                       static_cast<int32_t>(utf8.size()), u'?', nullptr, &status);
  if (U_FAILURE(status))
    throw std::runtime_error("malformed text in code page conversion");
  // Windows-1251 is single-byte: one output byte per UTF-16 unit at most.
  std::string out(static_cast<size_t>(wideLength) + 1, '\0');
  UConverter* converter = Cp1251Converter();
  // The per-thread converter may hold state from an earlier call, so it is reset before each
  // conversion.
  ucnv_resetFromUnicode(converter);
  int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), wide.data(),
                              wideLength, &status);
  if (U_FAILURE(status))
    throw std::runtime_error("code page conversion failed");
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  if (cp1251.empty())
    return {};
  UErrorCode status = U_ZERO_ERROR;
  std::vector<UChar> wide(cp1251.size() + 1);
  UConverter* converter = Cp1251Converter();
  ucnv_resetToUnicode(converter);
  int32_t wideLength = ucnv_toUChars(converter, wide.data(), static_cast<int32_t>(wide.size()),
                                     cp1251.data(), static_cast<int32_t>(cp1251.size()), &status);
  if (U_FAILURE(status))
    throw std::runtime_error("code page conversion failed");
  // Each Windows-1251 byte yields one UTF-16 unit, and each unit takes at most 3 UTF-8 bytes: 'a'
  // takes 1, a Cyrillic letter 2.
  std::string out(static_cast<size_t>(wideLength) * 3 + 1, '\0');
  int32_t n = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n, wide.data(), wideLength, &status);
  if (U_FAILURE(status))
    throw std::runtime_error("code page conversion failed");
  out.resize(static_cast<size_t>(n));
  return out;
}

Utf8Decoder::Utf8Decoder(const std::string& encoding) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* source = ucnv_open(encoding.c_str(), &status);
  // On any failure the constructor returns before storing converters.
  if (U_FAILURE(status))
    return;
  // STOP makes an unmappable or illegal input sequence fail the conversion instead of being
  // substituted.
  ucnv_setToUCallBack(source, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  // By ICU's convention a failing status makes this open return at once, so a failure from setting
  // the callback also ends in the cleanup below.
  UConverter* target = ucnv_open("UTF-8", &status);
  if (U_FAILURE(status)) {
    ucnv_close(source);
    if (target)
      ucnv_close(target);
    return;
  }
  source_ = source;
  target_ = target;
}

Utf8Decoder::~Utf8Decoder() {
  if (source_)
    ucnv_close(source_);
  if (target_)
    ucnv_close(target_);
}

bool Utf8Decoder::Append(std::string_view bytes, bool last, std::string& out) {
  if (!source_)
    return false;
  const char* from = bytes.data();
  const char* fromEnd = from + bytes.size();
  char buffer[16384];
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    char* to = buffer;
    // pivot_ and its two pointers live in the object, so UTF-16 already decoded but not yet
    // written carries over to the next call. The reset flag is true only on the first call, and
    // `last` flushes at the end of input.
    ucnv_convertEx(target_, source_, &to, buffer + sizeof buffer, &from, fromEnd, pivot_,
                   &pivotSource_, &pivotTarget_, pivot_ + std::size(pivot_), !started_, last,
                   &status);
    started_ = true;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    // A full output buffer is not an error: the chunk is appended and conversion resumes where
    // `from` stopped.
    if (status == U_BUFFER_OVERFLOW_ERROR)
      continue;
    if (U_FAILURE(status)) {
      // source_ is closed and nulled, so every later Append returns false; target_ stays open
      // until the destructor.
      ucnv_close(source_);
      source_ = nullptr;
      return false;
    }
    return true;
  }
}

// Gives nullopt for an unknown encoding or for input that the STOP callback rejects.
std::optional<std::string> ToUtf8(std::string_view bytes, const std::string& encoding) {
  Utf8Decoder decoder(encoding);
  std::string out;
  if (!decoder.Ok() || !decoder.Append(bytes, true, out))
    return std::nullopt;
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    // U8_NEXT advances i past one sequence and gives a negative c for an ill-formed one; empty
    // input is valid.
    U8_NEXT(s, i, length, c);
    if (c < 0)
      return false;
  }
  return true;
}

} // namespace kx
