// Arbitrary bytes as a project file: open, list, open every route in the
// route editor's records, store it back, undo every step back to the bytes
// as opened, redo them all and save the project.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/RouteRecords.h"

namespace {

class NullReporter : public kx::ErrorReporter {
public:
  void ShowError(const std::string&) override {}
};

std::string TempPath(const char* name) {
  return "/tmp/kx_fuzz_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = TempPath("in.kxrtp");
  static const std::string output = TempPath("out.kxrtp");
  if (FILE* f = std::fopen(input.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  NullReporter errors;
  kx::ProjectOperations project(errors);
  if (!project.LoadProject(input))
    return 0;
  const std::string opened = kx::SerializeDocument(project.Document());
  int routes = static_cast<int>(project.Rows().size());
  for (int row = 0; row < routes && row < 16; ++row) {
    project.SetCurrentRow(row);
    pugi::xml_node route = project.CurrentRoute();
    if (!route)
      continue;
    kx::TWorkRoute work;
    work.OpenWorkRoute(route);
    work.ReadSharedFiles();
    work.StoreWorkRoute(work.IsRingRoute(), work.RouteControlOn());
    project.ReplaceRoute(work.Route());
  }
  project.CopyRoute();
  project.SetRouteText(1, 0, "x");
  project.SetCurrentRow(0);
  project.MoveRoute(+1);
  project.RemoveRoute();
  const std::string edited = kx::SerializeDocument(project.Document());
  while (project.History().CanUndo())
    project.Undo();
  if (kx::SerializeDocument(project.Document()) != opened)
    __builtin_trap(); // undo must give back the project as it was
  while (project.History().CanRedo())
    project.Redo();
  if (kx::SerializeDocument(project.Document()) != edited)
    __builtin_trap();
  project.WriteProjectAs(output);
  kx::ProjectOperations reread(errors);
  if (!reread.LoadProject(output))
    __builtin_trap(); // what we saved must always open again
  return 0;
}
