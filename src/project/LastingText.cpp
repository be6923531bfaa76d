#include "project/LastingText.h"

#include <mutex>
#include <set>
#include <string>

#include "text/Translation.h"

namespace kx {

const char* TrLasting(const char* source) {
  std::string text = Tr(source);
  if (text == source)
    return source;
  static std::mutex mutex;
  // Nodes of a set never move, so the pointers handed out stay valid.
  static std::set<std::string, std::less<>> kept;
  const std::lock_guard lock(mutex);
  return kept.insert(std::move(text)).first->c_str();
}

} // namespace kx
