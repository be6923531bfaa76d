/*
 * Gives the export tests one way to drive TExportThread synchronously. RunExport wires a document,
 * destination, byte total and a fresh ProgressClock into the worker, then runs Execute on the
 * calling thread. At each Synchronize call it snapshots the worker's operation text and byte count
 * before letting the report go on. The xml helpers build project markup by plain string
 * concatenation, nesting File inside Station and Station inside Route.
 */
#pragma once

// Runs the export worker in the test's thread and records every report, and
// builds small projects from XML pieces.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TestSupport.h"
#include "export/ExportThread.h"
#include "project/ProjectDocument.h"

namespace kx::test {

inline pugi::xml_document ProjectFromXml(const std::string& xml) {
  pugi::xml_document document;
  // A parse failure is recorded as a test failure showing the text, and the document is still
  // returned, possibly empty.
  EXPECT_TRUE(ParseDocument(xml, document)) << xml;
  return document;
}

struct Report {
  std::string operation;
  std::uint64_t doneBytes;
};

struct ExportRun {
  int code = 0;
  std::uint64_t doneBytes = 0;
  std::string finalOperation;
  std::vector<Report> reports;
};

inline ExportRun RunExport(ExportFileSystem& files, const pugi::xml_document& document,
                           std::uint64_t totalBytes = 0, const std::string& dest = "/dest/") {
  ExportRun run;
  ProgressClock clock;
  TExportThread worker(files);
  worker.Document = &document;
  worker.TotalBytes = totalBytes;
  worker.DestDir = dest;
  worker.Clock = &clock;
  // The snapshot is taken before report() runs, while the worker is held inside Synchronize, so it
  // shows the state that report carries.
  worker.Synchronize = [&](const std::function<void()>& report) {
    run.reports.push_back({worker.CurrentOperation(), worker.DoneBytes()});
    report();
  };
  // Execute runs to the end on this thread, so the result code and counts read below are final.
  worker.Execute();
  run.code = worker.ResultCode();
  run.doneBytes = worker.DoneBytes();
  run.finalOperation = worker.CurrentOperation();
  return run;
}

// XML pieces of a project.
namespace xml {

inline std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts)
    out += part;
  return out;
}

// values is raw markup placed after the name; name and values go into the text verbatim.
inline std::string File(const std::string& name, const std::string& values = {}) {
  return "<File><FileName>" + name + "</FileName>" + values + "</File>";
}

inline std::string Station(const std::string& name, std::initializer_list<std::string> files = {}) {
  return "<Station><Name>" + name + "</Name><Files>" + Join(files) + "</Files></Station>";
}

inline std::string Route(const std::string& name, const std::string& number,
                         std::initializer_list<std::string> forward = {},
                         std::initializer_list<std::string> reverse = {},
                         std::initializer_list<std::string> shared = {}) {
  // Shared files come first, then forward and reverse stations, each list wrapped in its own
  // element even when empty.
  return "<Route><Name>" + name + "</Name><NumRoute>" + number +
         "</NumRoute><SharedFiles><Files>" + Join(shared) + "</Files></SharedFiles>" +
         "<StationsForward>" + Join(forward) + "</StationsForward><StationsReverse>" +
         Join(reverse) + "</StationsReverse></Route>";
}

inline std::string Project(std::initializer_list<std::string> routes) {
  return "<Project Version=\"KXRouteProjectFile 1.0\">" + Join(routes) + "</Project>";
}

} // namespace xml

} // namespace kx::test
