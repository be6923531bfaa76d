#include "text/Translation.h"

namespace kx {

namespace {

TextTranslator& Installed() {
  static TextTranslator translator;
  return translator;
}

} // namespace

void SetTextTranslator(TextTranslator translator) { Installed() = std::move(translator); }

std::string Tr(const char* source) {
  if (const TextTranslator& translator = Installed()) {
    std::string translated = translator(kCoreContext, source);
    if (!translated.empty())
      return translated;
  }
  return source;
}

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(format.size() + 32);
  // Runs of plain text are copied whole: some callers fill a text per line of
  // a list of a hundred thousand.
  std::size_t done = 0;
  for (std::size_t at = format.find('%'); at != std::string_view::npos;
       at = format.find('%', at + 1)) {
    if (at + 1 >= format.size() || format[at + 1] < '1' || format[at + 1] > '9')
      continue;
    const auto n = static_cast<std::size_t>(format[at + 1] - '1');
    if (n >= values.size())
      continue;
    out.append(format.substr(done, at - done));
    out.append(values.begin()[n]);
    done = at + 2;
    ++at;
  }
  out.append(format.substr(done));
  return out;
}

} // namespace kx
