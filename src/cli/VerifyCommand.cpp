// kxroute verify: reads an exported disk back and compares it with the
// export of the project.
#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "cli/Commands.h"
#include "export/ExportVerifier.h"
#include "text/Translation.h"

namespace kx::cli {

// Exits done only when the disk matches and the confirmation line was flushed.
int RunVerify(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: kxroute verify PROJECT.kxrtp DEST_DIR\n", stderr);
    return kExitUsage;
  }
  pugi::xml_document document;
  if (!LoadProject(args[0], document))
    return kExitFailed;
  const VerifyResult result = VerifyExport(document, args[1]);
  if (result.Matches()) {
    PrintLine(stdout, Fill(Tr(KX_TEXT("kx::Core", "Диск совпадает с проектом, проверено файлов: %1")),
                           {std::to_string(result.FilesChecked)}));
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  // Each difference is one line on standard output. The exit code is failed whether or not the
  // flush succeeds.
  for (const std::string& line : result.Differences)
    PrintLine(stdout, line);
  std::fflush(stdout);
  return kExitFailed;
}

} // namespace kx::cli
