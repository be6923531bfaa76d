#include "text/Translation.h"

#include <vector>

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
  const std::vector<std::string_view> args(values);
  std::string out;
  out.reserve(format.size() + 32);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(format[i + 1] - '1');
      if (n < args.size()) {
        out.append(args[n]);
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

} // namespace kx
