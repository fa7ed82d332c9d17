// ASCII DXF: what is saved opens again exactly, files of other writers are
// read, and files that are not DXF are refused without touching the drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "casenames.h"
#include "drawing.h"
#include "sampledrawing.h"

namespace cadhost {
namespace {

using testcases::PrintTo;

namespace fs = std::filesystem;

// Fixture that gives each test its own empty folder under the system temp directory and removes it
// afterwards, plus byte-exact file helpers and two read and write helpers that the tests below
// build on.
class DxfFile : public ::testing::Test {
 protected:
  // Builds the folder name from the suite and test names plus the process id, so runs in parallel
  // processes do not share a folder. For example, "Dxf/DxfRefusal" and
  // "LeavesTheDrawingUntouched/missing" become
  // "host_dxf_Dxf_DxfRefusal_LeavesTheDrawingUntouched_missing_" followed by the pid.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized names contain '/', which would otherwise create nested folders, so every
    // non-alphanumeric character becomes '_'. The cast to unsigned char keeps std::isalnum defined
    // for bytes above 127.
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("host_dxf_" + name + "_" + std::to_string(::getpid()));
    // Clears anything left by an earlier run with the same pid. The file count in
    // FailedSavesSayWhyAndKeepTheEarlierFile relies on the folder starting empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs even when a test fails, so failed tests leave no folders behind.
  void TearDown() override { fs::remove_all(dir_); }

  // Every file a test touches lies inside dir_.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes in binary mode so line ends reach the file exactly as given, which the CRLF cases need.
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before anything reads it.
  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // Reads the whole file in binary, so comparisons see the exact bytes, including CR and code-page
  // bytes.
  static std::string get(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Reads a file of the given text, which must succeed.
  drawing open_text(const std::string& name, const std::string& text) {
    put(path(name), text);
    drawing d;
    std::string error;
    // Uses EXPECT rather than ASSERT because ASSERT cannot return from a function that returns a
    // value. On failure the caller gets a possibly empty drawing, and its own size assertions stop
    // it.
    EXPECT_TRUE(dxf_read(path(name), d, error)) << error;
    return d;
  }

  // Writes d and reads it into a fresh drawing, so only what the file carries comes back. The
  // default name makes the written text available afterwards as path("trip.dxf").
  drawing round_trip(const drawing& d, const std::string& name = "trip.dxf") {
    std::string error;
    EXPECT_TRUE(dxf_write(path(name), d, error)) << error;
    drawing back;
    EXPECT_TRUE(dxf_read(path(name), back, error)) << error;
    return back;
  }

  // Set in SetUp before any helper uses it.
  fs::path dir_;
};

// Equal only when both lists have the same length and each position matches in code and value. The
// overloads for grouplist convert to a vector, so any mix of the two forms compares the same way.
bool same_groups(const std::vector<group>& a, const std::vector<group>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].code != b[k].code || a[k].value != b[k].value) return false;
  return true;
}
bool same_groups(const grouplist& a, const std::vector<group>& b) {
  return same_groups(a.to_vector(), b);
}
bool same_groups(const grouplist& a, const grouplist& b) { return same_groups(a, b.to_vector()); }

// Leaves handle and owner at their defaults, so drawing::append, or the reader, decides them.
entity make(const std::string& type, std::vector<group> groups) {
  entity e;
  e.type = type;
  e.groups = std::move(groups);
  return e;
}

// Shorthands for string and point groups. P's z defaults to 0, so P(10, 0, 0) and P(10, 0, 0, 0)
// are the same point.
group S(int code, const std::wstring& s) { return group{code, s}; }
group P(int code, double x, double y, double z = 0) { return group{code, hostpoint{x, y, z}}; }

TEST_F(DxfFile, SampleOpensAgainWithEveryEntityExactly) {
  drawing d = testing::sample_drawing();
  drawing back = round_trip(d);
  // The drawing that was read remembers the file it came from.
  EXPECT_EQ(back.path, path("trip.dxf"));
  // Every variable comes back as it was; the writer adds those that
  // describe the file ($ACADVER, $HANDSEED, the extents).
  for (const header_variable& v : d.header) {
    // Header variables are looked up by name rather than by position, because the writer adds and
    // reorders some of them.
    const header_variable* got = back.find_header(v.name);
    ASSERT_NE(got, nullptr) << v.name;
    EXPECT_EQ(*got, v);
  }
  // Layers must come back in their original order, not just as a set.
  ASSERT_EQ(back.layers.size(), d.layers.size());
  for (size_t k = 0; k < d.layers.size(); ++k) {
    SCOPED_TRACE(d.layers[k].name);
    EXPECT_EQ(back.layers[k].name, d.layers[k].name);
    EXPECT_EQ(back.layers[k].color, d.layers[k].color);
    EXPECT_EQ(back.layers[k].linetype, d.layers[k].linetype);
    EXPECT_EQ(back.layers[k].flags, d.layers[k].flags);
  }
  // Model space: handles, owners and groups in their order.
  ASSERT_EQ(back.entities.size(), d.entities.size());
  for (size_t k = 0; k < d.entities.size(); ++k) {
    const entity& a = d.entities[k];
    const entity& b = back.entities[k];
    SCOPED_TRACE(a.type + " #" + std::to_string(k));
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.handle, a.handle);
    EXPECT_EQ(b.owner, a.owner);
    EXPECT_TRUE(same_groups(b.groups, a.groups));
    // The handle index of the drawing that was read maps each handle to its position in entities.
    EXPECT_EQ(back.index.at(b.handle), k);
  }
  // Keeping nexthandle means appends made after reopening continue exactly where the saved drawing
  // left off.
  EXPECT_EQ(back.nexthandle, d.nexthandle);
  // The block: its entities had no handles and get new ones that no model
  // entity holds.
  ASSERT_EQ(back.blocks.size(), 1u);
  const block& a = d.blocks[0];
  const block& b = back.blocks[0];
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.base, a.base);
  EXPECT_EQ(b.flags, a.flags);
  ASSERT_EQ(b.entities.size(), a.entities.size());
  std::set<int64_t> handles;
  // Collects the model handles first, so each block entity's new handle can be checked against
  // them and against the other block entities.
  for (const entity& e : back.entities) handles.insert(e.handle);
  for (size_t k = 0; k < a.entities.size(); ++k) {
    EXPECT_EQ(b.entities[k].type, a.entities[k].type);
    EXPECT_TRUE(same_groups(b.entities[k].groups, a.entities[k].groups));
    EXPECT_NE(b.entities[k].handle, 0);
    EXPECT_TRUE(handles.insert(b.entities[k].handle).second) << "handle shared";
    // A handle below nexthandle ensures no later append can hand out the same handle again.
    EXPECT_LT(b.entities[k].handle, back.nexthandle);
  }
}

// Writing, reading and writing again must produce byte-identical files. The writer's output
// therefore depends only on the drawing, and reading loses nothing that the writer emits.
TEST_F(DxfFile, SavingAnOpenedDrawingWritesTheSameFile) {
  std::string error;
  ASSERT_TRUE(dxf_write(path("one.dxf"), testing::sample_drawing(), error)) << error;
  drawing back;
  ASSERT_TRUE(dxf_read(path("one.dxf"), back, error)) << error;
  ASSERT_TRUE(dxf_write(path("two.dxf"), back, error)) << error;
  EXPECT_EQ(get(path("one.dxf")), get(path("two.dxf")));
  // The temporary name is the target name plus ".part". After a successful save it must be gone.
  EXPECT_FALSE(fs::exists(path("one.dxf.part")));
}

// The file is written beside its place and renamed into it: a save that
// cannot write says why and leaves what was there; a good one leaves no
// temporary file behind.
TEST_F(DxfFile, FailedSavesSayWhyAndKeepTheEarlierFile) {
  std::string error;
  const drawing d = testing::sample_drawing();
  ASSERT_TRUE(dxf_write(path("kept.dxf"), d, error)) << error;
  const std::string before = get(path("kept.dxf"));
  size_t files = 0;
  // Only regular files are counted, so exactly one means the save left no temporary file beside
  // kept.dxf.
  for (const auto& f : fs::directory_iterator(dir_)) files += f.is_regular_file();
  EXPECT_EQ(files, 1u);

  // The parent folder does not exist, so the failure comes from creating the file. The message is
  // "cannot write", then the path, then the system's error text.
  const std::string missing = path("no such folder/site.dxf");
  EXPECT_FALSE(dxf_write(missing, d, error));
  EXPECT_EQ(error, "cannot write " + missing + ": No such file or directory");

  // A name that leads to a full device: every write is checked.
  if (fs::exists("/dev/full")) {
    // full.dxf points at /dev/full, where every write fails with "No space left on device". The
    // expected message shows that failures during writing are caught, not only failures to open.
    // On systems without /dev/full this part is skipped.
    fs::create_symlink("/dev/full", path("full.dxf"));
    // Clearing first ensures the message compared comes from this call and not from the one above.
    error.clear();
    EXPECT_FALSE(dxf_write(path("full.dxf"), d, error));
    EXPECT_EQ(error, "cannot write " + path("full.dxf") + ": No space left on device");
  }
  // The earlier file is untouched by a save that failed.
  EXPECT_FALSE(dxf_write(path("kept.dxf/x.dxf"), d, error));
  EXPECT_EQ(get(path("kept.dxf")), before);
}

TEST_F(DxfFile, DeletedEntitiesAndTheirPartsAreNotSaved) {
  drawing d = testing::sample_drawing();
  size_t polylines = 0;
  for (entity& e : d.entities) {
    // Only the head is flagged: its vertices and end go with it.
    if (e.type == "POLYLINE" && polylines++ == 0) e.deleted = true;
    // Every LINE is flagged as well, so no LINE may appear after reading.
    if (e.type == "LINE") e.deleted = true;
  }
  drawing back = round_trip(d);
  // Counts the VERTEX records left. Only those of the polyline that was not flagged should remain.
  size_t vertices = 0;
  for (const entity& e : back.entities) {
    EXPECT_NE(e.type, "LINE");
    vertices += e.type == "VERTEX";
  }
  EXPECT_EQ(vertices, 2u);  // the 3D polyline's
}

// The LINE names a layer and the INSERT names a block, neither of which the drawing defines. The
// writer must add both, the layer with colour 7 and the block with no entities, so the file it
// writes refers only to names it also defines.
TEST_F(DxfFile, NamesThatEntitiesUseAreDefined) {
  drawing d;
  d.append(make("LINE", {S(8, L"Breaklines"), P(10, 0, 0), P(11, 1, 1)}));
  d.append(make("INSERT", {S(8, L"0"), S(2, L"NOTDEFINED"), P(10, 5, 5)}));
  drawing back = round_trip(d);
  ASSERT_NE(back.findlayer("Breaklines"), nullptr);
  EXPECT_EQ(back.findlayer("Breaklines")->color, 7);
  ASSERT_NE(back.findblock("NOTDEFINED"), nullptr);
  EXPECT_TRUE(back.findblock("NOTDEFINED")->entities.empty());
}

TEST_F(DxfFile, TextKeepsEveryCharacter) {
  // The texts cover characters inside and beyond code page 1252, typed carets, control characters,
  // a backslash escape typed by hand, leading and trailing spaces, and the empty text.
  const std::wstring texts[] = {
      L"H\u00f6he 12\u00b0 \u2013 \u4e2d\u6587 \U0001F600", L"caret ^ and ^J as typed",
      L"line\nbreak\ttab", L"back\\slash \\U+0041 kept", L"  spaces around  ", L""};
  drawing d;
  for (const std::wstring& t : texts)
    d.append(make("TEXT", {S(8, L"0"), P(10, 0, 0), group{40, 1.0}, S(1, t)}));
  drawing back = round_trip(d);
  ASSERT_EQ(back.entities.size(), std::size(texts));
  for (size_t k = 0; k < std::size(texts); ++k) {
    // \U+0041 in a value is the file's escape for "A": the one text that
    // cannot survive as typed.
    std::wstring want = k == 3 ? L"back\\slash A kept" : texts[k];
    // find(1) returns the first group with code 1, which is the text in these entities.
    EXPECT_EQ(std::get<std::wstring>(back.entities[k].find(1)->value), want) << k;
  }
  // The file holds its declared code page, ANSI_1252, and \U+XXXX for
  // characters beyond it.
  const std::string file = get(path("trip.dxf"));
  // ö and ° are single 1252 bytes, and the en dash is 0x96. The CJK characters become one escape
  // each, and the character above the BMP becomes two escapes, the halves of its UTF-16 surrogate
  // pair.
  EXPECT_NE(file.find("H\xF6he 12\xB0 \x96 \\U+4E2D\\U+6587 \\U+D83D\\U+DE00"), std::string::npos);
  // Control characters are written in caret form: newline as ^J and tab as ^I.
  EXPECT_NE(file.find("line^Jbreak^Itab"), std::string::npos);
  // A typed caret is written as "^ ", so the typed "^J" becomes "^ J" and reads back as caret and
  // J rather than as a newline.
  EXPECT_NE(file.find("caret ^  and ^ J as typed"), std::string::npos);
}

// Each value must come back with exactly the same bits. The set includes the smallest subnormal
// 5e-324, the largest double, -0.0, and 123456789012345678, which is above 2^53 and so holds only
// its nearest double.
TEST_F(DxfFile, RealsSurviveToTheLastBit) {
  const double values[] = {0.1, 1.0 / 3.0, 4567890.123456789, 512345.6789012345, 1e-300,
                           5e-324, 1.7976931348623157e308, -0.0, 123456789012345678.0, -2.5};
  drawing d;
  for (double v : values)
    d.append(make("CIRCLE", {S(8, L"0"), P(10, v, -v, v / 7), group{40, v}}));
  drawing back = round_trip(d);
  ASSERT_EQ(back.entities.size(), std::size(values));
  for (size_t k = 0; k < std::size(values); ++k) {
    const hostpoint p = std::get<hostpoint>(back.entities[k].find(10)->value);
    const double r = std::get<double>(back.entities[k].find(40)->value);
    // Comparing bit patterns tells -0.0 from +0.0, which operator== would treat as equal.
    EXPECT_EQ(std::bit_cast<uint64_t>(p[0]), std::bit_cast<uint64_t>(values[k])) << k;
    EXPECT_EQ(std::bit_cast<uint64_t>(p[1]), std::bit_cast<uint64_t>(-values[k])) << k;
    EXPECT_EQ(std::bit_cast<uint64_t>(p[2]), std::bit_cast<uint64_t>(values[k] / 7)) << k;
    EXPECT_EQ(std::bit_cast<uint64_t>(r), std::bit_cast<uint64_t>(values[k])) << k;
  }
}

// RAY has no special handling, so its groups must pass through reading and writing in the same
// order with the same values.
TEST_F(DxfFile, UnknownEntityTypesAreWrittenBackAsTheyCame) {
  drawing d;
  d.append(make("RAY", {S(8, L"0"), P(10, 1, 2, 3), P(11, 0.6, 0.8, 0)}));
  drawing back = round_trip(d);
  ASSERT_EQ(back.entities.size(), 1u);
  EXPECT_EQ(back.entities[0].type, "RAY");
  EXPECT_TRUE(same_groups(back.entities[0].groups, d.entities[0].groups));
}

// ---- files of other writers ----------------------------------------------

// An R12 file as older programs write it: no handles, no subclass markers,
// attributes in the R12 order and blocks named $MODEL_SPACE.
const char* const r12_file = R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1009
  9
$LUPREC
 70
     3
  9
$EXTMIN
 10
0.0
 20
0.0
 30
0.0
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
LAYER
 70
     2
  0
LAYER
  2
0
 70
     0
 62
     7
  6
CONTINUOUS
  0
LAYER
  2
PTS
 70
     0
 62
     1
  6
DASHED
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
BLOCKS
  0
BLOCK
  8
0
  2
$MODEL_SPACE
 70
     0
 10
0.0
 20
0.0
 30
0.0
  3
$MODEL_SPACE
  0
ENDBLK
  8
0
  0
BLOCK
  8
0
  2
ZTNODE
 70
     2
 10
1.5
 20
2.5
 30
0.0
  3
ZTNODE
  0
ATTDEF
  8
0
 10
0.0
 20
0.0
 30
0.0
 40
0.2
  1

  3
Number
  2
PNT
 70
     0
  0
ENDBLK
  8
0
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
INSERT
  8
PTS
 66
     1
  2
ZTNODE
 10
500000.5
 20
4500000.25
 30
12.5
  0
ATTRIB
  8
PTS
 10
500001.0
 20
4500000.0
 30
12.5
 40
0.2
  1
17
  2
PNT
 70
     0
 50
15.0
 72
     1
 11
500001.0
 21
4500000.0
 31
12.5
  0
SEQEND
  8
PTS
  0
POLYLINE
  8
0
 66
     1
 10
0.0
 20
0.0
 30
0.0
 70
     8
  0
VERTEX
  8
0
 10
1.0
 20
2.0
 30
3.0
 70
    32
  0
VERTEX
  8
0
 10
4.0
 20
5.0
 30
6.0
 70
    32
  0
SEQEND
  8
0
  0
LINE
  8
0
 10
0.0
 20
0.0
 30
0.0
 11
1.0
 21
1.0
 31
0.0
  0
ENDSEC
  0
EOF
)";

// Replaces each '\n' with end; with "\r\n", "  0\nEOF\n" becomes "  0\r\nEOF\r\n". The raw string
// r12_file starts right after its "(" delimiter, so its first line is "  0".
std::string with_line_ends(std::string text, const std::string& end) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += end;
    else out.push_back(c);
  }
  return out;
}

// Runs the same R12 test once with LF and once with CRLF line ends.
class DxfLineEnds : public DxfFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(DxfLineEnds, R12FileIsReadWithNewHandlesAndOwners) {
  drawing d = open_text("r12.dxf", with_line_ends(r12_file, GetParam()));
  EXPECT_EQ(d.header_int("$LUPREC"), 3);
  ASSERT_NE(d.findlayer("PTS"), nullptr);
  EXPECT_EQ(d.findlayer("PTS")->color, 1);
  EXPECT_EQ(d.findlayer("PTS")->linetype, "DASHED");
  ASSERT_EQ(d.blocks.size(), 1u);  // $MODEL_SPACE is no definition
  EXPECT_EQ(d.blocks[0].name, "ZTNODE");
  // Extra parentheses keep the braced initializer's comma from splitting the macro arguments.
  EXPECT_EQ(d.blocks[0].base, (hostpoint{1.5, 2.5, 0}));
  ASSERT_EQ(d.blocks[0].entities.size(), 1u);
  EXPECT_EQ(std::get<std::wstring>(d.blocks[0].entities[0].find(2)->value), L"PNT");

  std::vector<std::string> types;
  for (const entity& e : d.entities) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<std::string>{"INSERT", "ATTRIB", "SEQEND", "POLYLINE", "VERTEX",
                                             "VERTEX", "SEQEND", "LINE"}));
  // The R12 file carries no handles, so every handle is assigned on reading. Each must be at least
  // 0x100 and distinct from the others.
  std::set<int64_t> handles;
  for (const entity& e : d.entities) {
    EXPECT_GE(e.handle, 0x100);
    EXPECT_TRUE(handles.insert(e.handle).second);
  }
  // The block's ATTDEF also gets a handle, and no model entity may share it.
  EXPECT_FALSE(handles.count(d.blocks[0].entities[0].handle));
  const int64_t insert = d.entities[0].handle, polyline = d.entities[3].handle;
  // ATTRIB and SEQEND after the INSERT belong to the INSERT. VERTEX, VERTEX and SEQEND after the
  // POLYLINE belong to the POLYLINE. Top-level entities have owner 0.
  const int64_t owners[] = {0, insert, insert, 0, polyline, polyline, polyline, 0};
  for (size_t k = 0; k < d.entities.size(); ++k) EXPECT_EQ(d.entities[k].owner, owners[k]) << k;
  // An attribute lists its tag and flags after its text, as entget shows.
  std::vector<int> codes;
  for (const group& g : d.entities[1].groups) codes.push_back(g.code);
  // The file lists 72 before 11, but the entity holds 11 before 72. Both point groups also appear
  // as single codes (10 and 11) rather than separate x, y and z codes.
  EXPECT_EQ(codes, (std::vector<int>{8, 10, 40, 1, 2, 70, 50, 11, 72}));
  EXPECT_EQ(std::get<std::wstring>(d.entities[1].find(1)->value), L"17");
  // Large survey coordinates with fractional parts must be read exactly.
  EXPECT_EQ(std::get<hostpoint>(d.entities[0].find(10)->value),
            (hostpoint{500000.5, 4500000.25, 12.5}));
}

// The name generator turns the parameters into the readable suffixes "LF" and "CRLF".
INSTANTIATE_TEST_SUITE_P(Dxf, DxfLineEnds, ::testing::Values("\n", "\r\n"),
                         [](const auto& p) {
                           return std::string(p.param) == "\n" ? "LF" : "CRLF";
                         });

// The skeleton of an R2000 file around entity records.
std::string r2000_with(const std::string& entities) {
  // Only a BLOCK_RECORD table is present, giving the handles 1F for *Model_Space, 1B for
  // *Paper_Space and 2C for *Paper_Space0. There is also a block *Paper_Space0 holding a LINE
  // owned by 2C. There is no HEADER and no LAYER table, and the given entity records go into
  // ENTITIES.
  return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n"
         "  0\nBLOCK_RECORD\n  5\n1F\n  2\n*Model_Space\n"
         "  0\nBLOCK_RECORD\n  5\n1B\n  2\n*Paper_Space\n"
         "  0\nBLOCK_RECORD\n  5\n2C\n  2\n*Paper_Space0\n  0\nENDTAB\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nBLOCKS\n"
         "  0\nBLOCK\n  5\n20\n  2\n*Paper_Space0\n  0\nLINE\n  5\n2D\n330\n2C\n  8\n0\n"
         "  0\nENDBLK\n  5\n21\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The first LINE is in paper space by its 67 flag and its owner 1B. The second is in paper space
// by its owner alone. Only the third, owned by 1F, is kept. The *Paper_Space0 block also yields no
// block definition.
TEST_F(DxfFile, PaperSpaceIsLeftOut) {
  drawing d = open_text("paper.dxf",
      r2000_with("  0\nLINE\n  5\n30\n330\n1B\n100\nAcDbEntity\n 67\n1\n  8\n0\n"
                 "100\nAcDbLine\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                 "  0\nLINE\n  5\n31\n330\n1B\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
                 " 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                 "  0\nLINE\n  5\n32\n330\n1F\n100\nAcDbEntity\n  8\nKEPT\n100\nAcDbLine\n"
                 " 10\n0\n 20\n0\n 11\n1\n 21\n1\n"));
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.entities[0].layer(), "KEPT");
  EXPECT_EQ(d.entities[0].handle, 0x32);
  // The file has no LAYER table: the layer an entity names is made.
  ASSERT_NE(d.findlayer("KEPT"), nullptr);
  EXPECT_EQ(d.findlayer("KEPT")->color, 7);
  EXPECT_TRUE(d.blocks.empty());
}

// Handles 2A and 300 from the file are kept. The POINT without a handle gets 0x301, one above the
// highest handle in the whole file, even though it comes before 300. So new handles are given only
// after the entire file is read, and the next append continues at 0x302.
TEST_F(DxfFile, FileHandlesStayAndNewOnesComeAboveThem) {
  drawing d = open_text("handles.dxf",
      r2000_with("  0\nPOINT\n  5\n2A\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n"
                 "  0\nPOINT\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n"
                 "  0\nPOINT\n  5\n300\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n"));
  ASSERT_EQ(d.entities.size(), 3u);
  EXPECT_EQ(d.entities[0].handle, 0x2A);
  EXPECT_EQ(d.entities[1].handle, 0x301);
  EXPECT_EQ(d.entities[2].handle, 0x300);
  EXPECT_EQ(d.append(make("LINE", {})), 0x302);
}

// Every header variable comes back as the file wrote it, in its order,
// whether the host knows it or not: numbers as their text, points as their
// groups, strings with their characters (UTF-8 from AC1021 on). Those that
// describe the file written ($ACADVER, $DWGCODEPAGE, $HANDSEED) and its
// extents are written anew. A handle that a variable refers to is taken by
// no new entity and no table record; the current layer, text style and
// dimension style get table records. A name met twice keeps the later value.
TEST_F(DxfFile, HeaderVariablesComeBackAsRead) {
  // $MEASUREMENT appears twice to check the later value wins. $CMATERIAL refers to handle 9A0
  // through group 347. $PROJECTNAME holds UTF-8 bytes and a ^J.
  const std::string header =
      "  0\nSECTION\n  2\nHEADER\n"
      "  9\n$ACADVER\n  1\nAC1027\n"
      "  9\n$DWGCODEPAGE\n  3\nANSI_1251\n"
      "  9\n$INSBASE\n 10\n5.5\n 20\n-2\n 30\n0\n"
      "  9\n$EXTMIN\n 10\n-99\n 20\n-99\n 30\n-99\n"
      "  9\n$INSUNITS\n 70\n     6\n"
      "  9\n$PDSIZE\n 40\n0.0625000000000000\n"
      "  9\n$LIMMAX\n 10\n420\n 20\n297\n"
      "  9\n$CLAYER\n  8\nSURVEY\n"
      "  9\n$TEXTSTYLE\n  7\nRomans\n"
      "  9\n$DIMSTYLE\n  2\nISO-25\n"
      "  9\n$PROJECTNAME\n  1\nH\xc3\xb6he ^J 2\n"
      "  9\n$CMATERIAL\n347\n9A0\n"
      "  9\n$ZZCUSTOM\n 70\n1\n 40\n2.5\n  1\nx\n"
      "  9\n$MEASUREMENT\n 70\n0\n"
      "  9\n$MEASUREMENT\n 70\n1\n"
      "  9\n$HANDSEED\n  5\nFFFF\n"
      "  0\nENDSEC\n";
  drawing d = open_text("header.dxf", header + r2000_with("  0\nPOINT\n  5\n2A\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n"));
  EXPECT_EQ(d.header_int("$INSUNITS"), 6);
  // $PROJECTNAME holds a string, so it has no integer value.
  EXPECT_EQ(d.header_int("$PROJECTNAME"), std::nullopt);
  EXPECT_EQ(d.header_int("$MEASUREMENT"), 1);
  ASSERT_NE(d.find_header("$PROJECTNAME"), nullptr);
  // The UTF-8 bytes decode to ö because the file declares AC1027, and ^J decodes to a newline.
  EXPECT_EQ(d.find_header("$PROJECTNAME")->groups.front().second, L"H\u00f6he \n 2");
  // A new entity takes no handle that the header refers to.
  EXPECT_GT(d.append(make("LINE", {S(8, L"0"), P(10, 0, 0), P(11, 1, 1)})), 0x9A0);
  drawing back = round_trip(d);
  std::vector<std::string> names;
  for (const header_variable& v : back.header) names.push_back(v.name);
  // $EXTMAX, which the file lacks, comes before the variables read.
  EXPECT_EQ(names, (std::vector<std::string>{"$ACADVER", "$DWGCODEPAGE", "$EXTMAX", "$INSBASE",
                                             "$EXTMIN", "$INSUNITS", "$PDSIZE", "$LIMMAX",
                                             "$CLAYER", "$TEXTSTYLE", "$DIMSTYLE", "$PROJECTNAME",
                                             "$CMATERIAL", "$ZZCUSTOM", "$MEASUREMENT",
                                             "$HANDSEED"}));
  for (const header_variable& v : d.header) {
    // These four are rewritten by the writer and checked separately below. Every other variable
    // must be equal, groups included.
    if (v.name == "$ACADVER" || v.name == "$DWGCODEPAGE" || v.name == "$EXTMIN" ||
        v.name == "$HANDSEED")
      continue;
    const header_variable* got = back.find_header(v.name);
    ASSERT_NE(got, nullptr) << v.name;
    EXPECT_EQ(*got, v) << v.name;
  }
  // The file written declares AC1015 and ANSI_1252 whatever the file read declared. The -99 read
  // into $EXTMIN is not carried over.
  EXPECT_EQ(back.find_header("$ACADVER")->groups, (decltype(header_variable::groups){{1, L"AC1015"}}));
  EXPECT_EQ(back.find_header("$DWGCODEPAGE")->groups.front().second, L"ANSI_1252");
  EXPECT_EQ(back.find_header("$EXTMIN")->groups,
            (decltype(header_variable::groups){{10, L"0.0"}, {20, L"0.0"}, {30, L"0.0"}}));
  const std::string text = get(path("trip.dxf"));
  // The integer is written without the padding it was read with. The text goes back to the 1252
  // byte F6 and caret form. An unknown variable keeps all three of its groups in order.
  EXPECT_NE(text.find("  9\n$INSUNITS\n 70\n6\n"), std::string::npos);
  EXPECT_NE(text.find("  9\n$PROJECTNAME\n  1\nH\xf6he ^J 2\n"), std::string::npos);
  EXPECT_NE(text.find("  9\n$ZZCUSTOM\n 70\n1\n 40\n2.5\n  1\nx\n"), std::string::npos);
  // No record of the file takes the handle 9A0; $HANDSEED lies above it.
  EXPECT_EQ(text.find("\n  5\n9A0\n"), std::string::npos);
  EXPECT_EQ(text.find("\n105\n9A0\n"), std::string::npos);
  // $HANDSEED is hex text, and the next handle the file offers must lie above the referenced 9A0.
  EXPECT_GT(std::stoll(narrow(back.find_header("$HANDSEED")->groups.at(0).second), nullptr, 16),
            0x9A0);
  // $CLAYER, $TEXTSTYLE and $DIMSTYLE name records that were not in the file. The writer must
  // create a table record for each.
  EXPECT_NE(text.find("AcDbLayerTableRecord\n  2\nSURVEY\n"), std::string::npos);
  EXPECT_NE(text.find("AcDbTextStyleTableRecord\n  2\nRomans\n"), std::string::npos);
  EXPECT_NE(text.find("AcDbDimStyleTableRecord\n  2\nISO-25\n"), std::string::npos);
}

// The handle (5), the owner (330) and the reactor group (102 braces with the 330 inside) are not
// kept among the entity's groups. The subclass markers (100) stay, and x, y, z codes become single
// point groups.
TEST_F(DxfFile, UnknownTypesKeepTheirGroupsAndMarkers) {
  drawing d = open_text("unknown.dxf",
      r2000_with("  0\nXLINE\n  5\n40\n330\n1F\n102\n{ACAD_REACTORS\n330\n99\n102\n}\n"
                 "100\nAcDbEntity\n  8\n0\n100\nAcDbXline\n 10\n1\n 20\n2\n 30\n3\n"
                 " 11\n1\n 21\n0\n 31\n0\n"));
  ASSERT_EQ(d.entities.size(), 1u);
  const std::vector<group> want = {S(100, L"AcDbEntity"), S(8, L"0"), S(100, L"AcDbXline"),
                                   P(10, 1, 2, 3), P(11, 1, 0, 0)};
  EXPECT_TRUE(same_groups(d.entities[0].groups, want));
  drawing back = round_trip(d);
  EXPECT_TRUE(same_groups(back.entities[0].groups, want));
}

// In these cases, eight hex digits form one character when they give a value up to 10FFFF.
// Otherwise only four are taken: 0041F600 reads as A followed by the text F600, and 0011ffff reads
// as U+0011 followed by ffff. Two escapes forming a surrogate pair join into one character.
TEST_F(DxfFile, EscapesOfCharactersBeyondTheBmpInEightDigitsAreOneCharacter) {
  // ezdxf writes such a character as \U+ and eight digits; four digits are
  // the escape of a BMP character, whatever hex text follows them.
  const struct {
    const char* file;
    const wchar_t* text;
  } cases[] = {
      {"a \\U+0001f600 b", L"a \U0001F600 b"},
      {"\\U+0010FFFF", L"\U0010FFFF"},
      {"\\U+00020000x", L"\U00020000x"},
      {"\\U+20AC1", L"\u20AC1"},
      {"\\U+00411", L"A1"},
      {"\\U+0041F600", L"AF600"},
      {"\\U+0011ffff", L"\x11" L"ffff"},
      {"\\U+D83D\\U+DE00", L"\U0001F600"},
  };
  for (const auto& c : cases) {
    drawing d = open_text("wide.dxf",
        r2000_with(std::string("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n") + c.file + "\n"));
    ASSERT_EQ(d.entities.size(), 1u) << c.file;
    EXPECT_EQ(std::get<std::wstring>(d.entities[0].find(1)->value), c.text) << c.file;
  }
}

// ---- refusals ----------------------------------------------------------------

struct refusal {
  // Identifies the case.
  const char* name;
  std::string text;  // file content; "(none)" for no file at all
  const char* says;  // part of the error text
};

// A file with only an ENTITIES section holding one LINE whose x coordinate (group 10) is the given
// text. With "1.5" it reads cleanly, as ALineWithAGoodNumberIsRead shows.
std::string line_with(const std::string& x) {
  return "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n" + x +
         "\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
}

class DxfRefusal : public DxfFile, public ::testing::WithParamInterface<refusal> {};

// The drawing starts with a path and one entity. A refused read must report false, name the file
// and the reason, and leave both the path and the entity as they were.
TEST_P(DxfRefusal, LeavesTheDrawingUntouched) {
  const refusal& r = GetParam();
  const std::string file = path("bad.dxf");
  // No file is created for "(none)", which gives the missing-file case.
  if (r.text != "(none)") put(file, r.text);
  drawing d;
  d.path = "keep.dxf";
  d.append(make("LINE", {S(8, L"KEEP")}));
  std::string error;
  EXPECT_FALSE(dxf_read(file, d, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find(r.says), std::string::npos) << error;
  EXPECT_EQ(d.path, "keep.dxf");
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.entities[0].layer(), "KEEP");
}

// Built once per process on first call, through the function-local static. The pid in the file
// name keeps processes that start at the same time from reading each other's file. The file is
// removed once its text is held.
std::string sample_text() {
  static const std::string text = [] {
    // Every test process makes this text when it starts, several at a time
    // under CTest: each writes its own file.
    const std::string p = (fs::temp_directory_path() /
                           ("host_dxf_sample_text_" + std::to_string(::getpid()) + ".dxf"))
                              .string();
    std::string error;
    dxf_write(p, testing::sample_drawing(), error);
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    fs::remove(p);
    return s.str();
  }();
  return text;
}

// The binary case passes 22 as the length so the string keeps its NUL byte. The cuts end the
// sample text halfway, before its final "  0\nEOF", and just after the first " 10\n" code line (4
// characters), so a group code has no value. The name of each case labels the generated test.
INSTANTIATE_TEST_SUITE_P(
    Dxf, DxfRefusal,
    ::testing::Values(
        refusal{"missing", "(none)", "cannot open"},
        refusal{"empty", "", "not a DXF file"},
        refusal{"plain_text", "Survey notes\nPoint 1 at 500000,4500000\n", "not a DXF file"},
        refusal{"point_file", "1,500000.0,4500000.0,12.5,IP\n", "not a DXF file"},
        refusal{"binary_dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary"},
        refusal{"cut_in_half", sample_text().substr(0, sample_text().size() / 2), "truncated"},
        refusal{"cut_before_eof", sample_text().substr(0, sample_text().rfind("  0\nEOF")),
                "truncated"},
        refusal{"cut_after_a_code", sample_text().substr(0, sample_text().find(" 10\n") + 4),
                "truncated"},
        refusal{"real_with_two_points", line_with("12.5.3"), "bad number \"12.5.3\""},
        refusal{"real_of_letters", line_with("east"), "bad number"},
        refusal{"real_left_empty", line_with(""), "bad number"},
        refusal{"real_with_comma", line_with("12,5"), "bad number"},
        refusal{"integer_with_fraction",
                "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 90\n1.5\n"
                "  0\nENDSEC\n  0\nEOF\n",
                "bad number \"1.5\" for group 90"},
        refusal{"handle_not_hex",
                "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  5\nXYZ\n  0\nENDSEC\n  0\nEOF\n",
                "bad number"},
        refusal{"layer_colour",
                "  0\nSECTION\n  2\nTABLES\n  0\nLAYER\n  2\nX\n 62\nred\n  0\nENDSEC\n  0\nEOF\n",
                "bad number"},
        refusal{"group_code_of_letters",
                "  0\nSECTION\n  2\nENTITIES\nten\n1.0\n  0\nENDSEC\n  0\nEOF\n",
                "bad group code"},
        refusal{"junk_between_sections",
                "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nLINE\n  0\nEOF\n",
                "expected a SECTION"}),
    testcases::ByName());

TEST_F(DxfFile, ALineWithAGoodNumberIsRead) {
  // The file the refusals above spoil, whole.
  drawing d = open_text("good.dxf", line_with("1.5"));
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(std::get<hostpoint>(d.entities[0].find(10)->value), (hostpoint{1.5, 2, 0}));
}

TEST_F(DxfFile, SaveIntoAMissingFolderFails) {
  std::string error;
  // Several missing levels of folders. The error must name the file that could not be written.
  const std::string file = path("no/such/folder/x.dxf");
  EXPECT_FALSE(dxf_write(file, testing::sample_drawing(), error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
}  // namespace cadhost
