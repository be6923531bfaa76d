/*
 * Tests the project document layer over pugixml: new projects and routes, positions counted over
 * element children only, find versus obtain, route copies, and byte-exact save and reload.
 * Malformed or missing files are refused and the document is left as it was. Files in a declared
 * single-byte encoding are converted, and a file size limit is enforced. Saving goes through a
 * temporary file put into place, and the tests check what is left in the folder, including
 * temporaries from earlier runs. The last test measures peak memory of a load in a forked child.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "TestSupport.h"
#include "project/ProjectDocument.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Prints one node with four-space indents and no declaration. SerializeDocument, by contrast,
// starts with the XML declaration.
std::string Serialize(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "    ", pugi::format_indent);
  return out.str();
}

TEST(ProjectDocument, NewProjectIsDeclarationAndVersionedRoot) {
  pugi::xml_document doc;
  InitNewProject(doc);
  EXPECT_EQ(SerializeDocument(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<Project Version=\"KXRouteProjectFile 1.0\" />\n");
}

TEST(ProjectDocument, NewRouteHasTheFixedChildrenInOrder) {
  pugi::xml_document doc;
  InitNewProject(doc);
  AppendNewRoute(ProjectRoot(doc));
  EXPECT_EQ(Serialize(ProjectRoot(doc).first_child()),
            "<Route>\n"
            "    <Name>Маршрут без имени</Name>\n"
            "    <Type>1</Type>\n"
            "    <StationsForward>\n"
            "        <Station>\n"
            "            <Name>Остановка без названия</Name>\n"
            "            <StationType>0</StationType>\n"
            "        </Station>\n"
            "    </StationsForward>\n"
            "    <StationsReverse>\n"
            "        <Station>\n"
            "            <Name>Остановка без названия</Name>\n"
            "            <StationType>0</StationType>\n"
            "        </Station>\n"
            "    </StationsReverse>\n"
            "    <NumRoute>1</NumRoute>\n"
            "</Route>\n");
}

// The comment, the text and the processing instruction are skipped. Index 1 is therefore "Other",
// the fifth child, and index 2 is a null node.
TEST(ProjectDocument, PositionsCountElementChildrenOnly) {
  pugi::xml_document doc;
  pugi::xml_node list = doc.append_child("StationsForward");
  list.append_child(pugi::node_comment).set_value("a comment");
  list.append_child("Station").append_attribute("n") = 0;
  list.append_child(pugi::node_pcdata).set_value("stray text");
  list.append_child(pugi::node_pi).set_name("pi");
  list.append_child("Other").append_attribute("n") = 1;
  EXPECT_EQ(ElementCount(list), 2u);
  EXPECT_EQ(ElementAt(list, 0).attribute("n").as_int(), 0);
  EXPECT_EQ(ElementAt(list, 1).attribute("n").as_int(), 1);
  EXPECT_FALSE(ElementAt(list, 2));
}

// FindChild returns a null node without creating anything. ObtainChild appends a missing element
// at the end and returns the same node on a second call. ChildText gives "" both for an empty
// element and for a missing one.
TEST(ProjectDocument, FindNeverCreatesObtainAppendsAtTheEnd) {
  pugi::xml_document doc;
  pugi::xml_node route = doc.append_child("Route");
  route.append_child("Name");
  EXPECT_FALSE(FindChild(route, "Coordinate"));
  EXPECT_EQ(ElementCount(route), 1u);
  pugi::xml_node made = ObtainChild(route, "Coordinate");
  EXPECT_EQ(ElementAt(route, 1), made);
  EXPECT_EQ(ObtainChild(route, "Coordinate"), made);
  EXPECT_EQ(ElementCount(route), 2u);
  EXPECT_EQ(ChildText(route, "Coordinate"), "");
  EXPECT_EQ(ChildText(route, "Missing"), "");
}

// The copy gets "Копия " before the name and keeps every other child and attribute; the original
// is not changed.
TEST(ProjectDocument, RouteCopyIsNamedCopyAndKeepsEverythingElse) {
  pugi::xml_document doc;
  ASSERT_TRUE(ParseDocument("<Project><Route><Name>Центр</Name><NumRoute>12а</NumRoute>"
                            "<Extra a=\"1\"/></Route></Project>",
                            doc));
  pugi::xml_node root = ProjectRoot(doc);
  pugi::xml_node copy = AppendRouteCopy(root, root.first_child());
  EXPECT_EQ(ChildText(copy, "Name"), "Копия Центр");
  EXPECT_EQ(ChildText(copy, "NumRoute"), "12а");
  EXPECT_EQ(FindChild(copy, "Extra").attribute("a").as_int(), 1);
  EXPECT_EQ(ChildText(root.first_child(), "Name"), "Центр");

  // A route without a name gets one on copying: the prefix alone.
  pugi::xml_node nameless = root.append_child("Route");
  EXPECT_EQ(ChildText(AppendRouteCopy(root, nameless), "Name"), "Копия ");
}

// Setting empty text leaves no text node, so the element prints self-closed rather than as an open
// and close pair.
TEST(ProjectDocument, EmptyTextIsWrittenAsAnEmptyElement) {
  pugi::xml_document doc;
  pugi::xml_node name = doc.append_child("Name");
  SetElementText(name, "x");
  SetElementText(name, "");
  EXPECT_EQ(Serialize(name), "<Name />\n");
}

// The name has leading and trailing spaces, markup characters and non-Latin text, and RouteControl
// is empty. A save, load and second save must give the same bytes, and the spaces must survive.
TEST(ProjectDocument, SaveLoadSaveGivesIdenticalBytes) {
  TempDir dir;
  pugi::xml_document doc;
  InitNewProject(doc);
  pugi::xml_node route = AppendNewRoute(ProjectRoot(doc));
  SetElementText(FindChild(route, "Name"), " <Ring & \"Loop\"> 中文 ");
  SetElementText(ObtainChild(route, "RouteControl"), "");
  AppendRouteCopy(ProjectRoot(doc), route);
  const std::string first = dir.File("a.kxrtp");
  ASSERT_EQ(SaveDocumentFile(doc, first), "");

  pugi::xml_document reread;
  ASSERT_EQ(LoadDocumentFile(first, reread), LoadStatus::Ok);
  const std::string second = dir.File("b.kxrtp");
  ASSERT_EQ(SaveDocumentFile(reread, second), "");
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
  EXPECT_EQ(ChildText(ProjectRoot(reread).first_child(), "Name"), " <Ring & \"Loop\"> 中文 ");
}

// Whitespace and comments between elements are dropped on parse, so only the two Route elements
// remain as children.
TEST(ProjectDocument, ReadingDropsWhitespaceBetweenElements) {
  pugi::xml_document doc;
  ASSERT_TRUE(ParseDocument("<Project>\n  <!-- routes -->\n  <Route>\n    <Name>A</Name>\n  </Route>\n"
                            "  <Route/>\n</Project>",
                            doc));
  pugi::xml_node root = ProjectRoot(doc);
  EXPECT_EQ(ElementCount(root), 2u);
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
    EXPECT_EQ(child.type(), pugi::node_element);
}

struct BadFile {
  const char* label;
  std::string bytes;
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.label; }

class MalformedProjectFile : public ::testing::TestWithParam<BadFile> {};

// The document already holds a route. A failed load must neither clear it nor replace any part of
// it.
TEST_P(MalformedProjectFile, IsRefusedAndLeavesTheDocumentAlone) {
  TempDir dir;
  const std::string path = dir.File("bad.kxrtp");
  WriteFileBytes(path, GetParam().bytes);
  pugi::xml_document doc;
  InitNewProject(doc);
  AppendNewRoute(ProjectRoot(doc));
  const std::string before = SerializeDocument(doc);
  EXPECT_EQ(LoadDocumentFile(path, doc), LoadStatus::Malformed);
  EXPECT_EQ(SerializeDocument(doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedProjectFile,
    ::testing::Values(BadFile{"empty", ""}, BadFile{"blank", "  \n\t"},
                      BadFile{"truncated", "<?xml version=\"1.0\"?>\n<Project><Route><Name>A</Na"},
                      BadFile{"binary", std::string("\x00\x01\xFF\xFE\x89PNG\r\n", 10)},
                      BadFile{"mismatched", "<Project><Route></Project></Route>"},
                      BadFile{"two_roots", "<Project/><Project/>"},
                      BadFile{"text_only", "just some words"},
                      BadFile{"declaration_only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"}),
    [](const auto& info) { return std::string(info.param.label); });

// A missing file and an empty path are NotFound, while a folder that exists is Malformed.
TEST(ProjectDocument, MissingFileAndFolderAreTold) {
  TempDir dir;
  pugi::xml_document doc;
  EXPECT_EQ(LoadDocumentFile(dir.File("none.kxrtp"), doc), LoadStatus::NotFound);
  EXPECT_EQ(LoadDocumentFile("", doc), LoadStatus::NotFound);
  EXPECT_EQ(LoadDocumentFile(dir.path().string(), doc), LoadStatus::Malformed);
}

// Neither the root's name nor a Version attribute is checked on load.
TEST(ProjectDocument, ForeignRootAndNoVersionOpen) {
  TempDir dir;
  const std::string path = dir.File("other.kxrtp");
  WriteFileBytes(path, "<Something><Route><Name>A</Name></Route></Something>");
  pugi::xml_document doc;
  ASSERT_EQ(LoadDocumentFile(path, doc), LoadStatus::Ok);
  EXPECT_EQ(ElementCount(ProjectRoot(doc)), 1u);
}

TEST(ProjectDocument, SingleByteFilesAreReadInTheirDeclaredEncoding) {
  TempDir dir;
  const std::string path = dir.File("cp1251.kxrtp");
  // "Центр" in Windows-1251
  WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"
                       "<Project><Route><Name>\xD6\xE5\xED\xF2\xF0</Name></Route></Project>");
  pugi::xml_document doc;
  ASSERT_EQ(LoadDocumentFile(path, doc), LoadStatus::Ok);
  EXPECT_EQ(ChildText(ProjectRoot(doc).first_child(), "Name"), "Центр");
  // Saved as UTF-8, declared so.
  EXPECT_NE(SerializeDocument(doc).find("encoding=\"UTF-8\"?>\n<Project>\n    <Route>\n        <Name>Центр"),
            std::string::npos);

  // An encoding name that is not recognized is Malformed, not read as UTF-8.
  WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><Project/>");
  EXPECT_EQ(LoadDocumentFile(path, doc), LoadStatus::Malformed);
}

// The subfolder still existing shows the folder in the way was not removed. Afterwards that folder
// is the only entry, so neither failed save left a temporary file behind.
TEST(ProjectDocument, FailedSaveKeepsTheOldFileAndLeavesNoLitter) {
  TempDir dir;
  pugi::xml_document doc;
  InitNewProject(doc);
  // A folder where the file should go: the final rename cannot succeed.
  std::filesystem::create_directory(dir.path() / "taken.kxrtp");
  std::filesystem::create_directory(dir.path() / "taken.kxrtp" / "inside");
  EXPECT_NE(SaveDocumentFile(doc, dir.File("taken.kxrtp")), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.kxrtp" / "inside"));
  // A folder that does not exist.
  EXPECT_NE(SaveDocumentFile(doc, dir.File("missing/p.kxrtp")), "");
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1u);
}

// The replaced file keeps mode 0640 instead of taking a new file's default.
TEST(ProjectDocument, SaveReplacesTheFileAtomicallyAndKeepsItsMode) {
  TempDir dir;
  const std::string path = dir.File("p.kxrtp");
  WriteFileBytes(path, "old");
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  pugi::xml_document doc;
  InitNewProject(doc);
  ASSERT_EQ(SaveDocumentFile(doc, path), "");
  EXPECT_EQ(ReadFileBytes(path), SerializeDocument(doc));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

// The link is still a link afterwards and its target holds the new text, so the save writes
// through the link rather than replacing it.
TEST(ProjectDocument, SaveThroughALinkReplacesTheLinkedFile) {
  TempDir dir;
  const std::string real = dir.File("real.kxrtp");
  const std::string link = dir.File("link.kxrtp");
  WriteFileBytes(real, "old");
  std::filesystem::create_symlink(real, link);
  pugi::xml_document doc;
  InitNewProject(doc);
  ASSERT_EQ(SaveDocumentFile(doc, link), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(real), SerializeDocument(doc));
}

// The third argument is the byte limit. A limit of exactly the file's size loads, and one byte
// less is refused, in both encodings.
TEST(ProjectDocument, FileOverTheLimitIsRefusedWhateverItsEncoding) {
  TempDir dir;
  const std::string utf8 = dir.File("utf8.kxrtp");
  const std::string cp1251 = dir.File("cp1251.kxrtp");
  WriteFileBytes(utf8, "<Project><Route><Name>A</Name></Route></Project>");
  WriteFileBytes(cp1251, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Project/>");
  for (const std::string& path : {utf8, cp1251}) {
    const auto size = std::filesystem::file_size(path);
    pugi::xml_document doc;
    EXPECT_EQ(LoadDocumentFile(path, doc, size - 1), LoadStatus::Malformed) << path;
    EXPECT_EQ(LoadDocumentFile(path, doc, size), LoadStatus::Ok) << path;
  }
}

// A leftover is removed only if it matches on every count: a regular file, named "." plus the
// target's name, a dot and six letters or digits, and older than this program's start. Each other
// entry fails exactly one of these.
TEST(ProjectDocument, SaveClearsOnlyItsOwnTemporariesLeftBeforeThisRun) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string path = dir.File("p.kxrtp");
  struct Leftover {
    const char* name;
    bool old;     // written before this program started
    bool removed; // what the next save of p.kxrtp must do with it
  };
  const Leftover leftovers[] = {
      {".p.kxrtp.a1B2c3", true, true},   // a save of this target that was killed
      {".p.kxrtp.Zz9Yy8", false, false}, // written during this run: perhaps a save under way
      {".q.kxrtp.a1B2c3", true, false},  // another target's
      {".p.kxrtp.a1B2c", true, false},   // names our saves never make
      {".p.kxrtp.a1B2c3.x", true, false}, {".p.kxrtp.a1B-c3", true, false},
      {"p.kxrtp.a1B2c3", true, false},
  };
  // Two hours back is taken to lie before this test process started.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const Leftover& l : leftovers) {
    WriteFileBytes(dir.File(l.name), "half a project");
    if (l.old)
      fs::last_write_time(dir.File(l.name), longAgo);
  }
  // A folder of that name is not a file our saves left.
  fs::create_directory(dir.path() / ".p.kxrtp.D1r000");
  fs::last_write_time(dir.path() / ".p.kxrtp.D1r000", longAgo);

  pugi::xml_document doc;
  InitNewProject(doc);
  ASSERT_EQ(SaveDocumentFile(doc, path), "");
  for (const Leftover& l : leftovers)
    EXPECT_EQ(fs::exists(dir.File(l.name)), !l.removed) << l.name;
  EXPECT_TRUE(fs::is_directory(dir.path() / ".p.kxrtp.D1r000"));
  EXPECT_EQ(ReadFileBytes(path), SerializeDocument(doc));
}

namespace {

// A "Vm..." figure of /proc/self/status, in kB.
long ProcessStatus(const char* key) {
  // Returns the first figure on the line that starts with `key` followed by ':'. stol skips the
  // spaces and stops before " kB". The result is -1 if no line matches; /proc/self/status exists
  // only on Linux.
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0)
      return std::stol(line.substr(prefix.size()));
  return -1;
}

} // namespace

TEST(ProjectDocument, SingleByteFileIsConvertedWithoutExtraCopies) {
  TempDir dir;
  const std::string path = dir.File("big.kxrtp");
  // The file holds 16 MiB of one single-byte letter. Converted, that is 32 MiB of UTF-8, the
  // length the child checks.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr int kLetterMiB = 16;
  {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Project><Route><Name>";
    const std::string letters(kMiB, '\xC6'); // "Ж", two bytes in UTF-8
    for (int i = 0; i < kLetterMiB; ++i)
      out << letters;
    out << "</Name></Route></Project>";
  }
  // Measured in a child process, so that nothing else of the test run counts.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const long before = ProcessStatus("VmRSS");
    pugi::xml_document doc;
    if (LoadDocumentFile(path, doc) != LoadStatus::Ok ||
        ChildText(ProjectRoot(doc).first_child(), "Name").size() != 2 * kLetterMiB * kMiB)
      ::_exit(255);
    // The growth is converted from kB to MiB and clamped to 0..254 for the exit code. 255 is kept
    // for a load that failed or came back short.
    const long grown = (ProcessStatus("VmHWM") - before) / 1024;
    ::_exit(static_cast<int>(std::clamp(grown, 0L, 254L)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The bound is 3 × 16 = 48 MiB of growth at the peak, over the 32 MiB that the converted text
  // itself takes.
  ASSERT_NE(WEXITSTATUS(status), 255) << "the file did not load whole";
  // The UTF-8 text (32 MiB) is the one copy the document needs.
  EXPECT_LT(WEXITSTATUS(status), 3 * kLetterMiB) << "MiB at the peak";
}

} // namespace
} // namespace kx
