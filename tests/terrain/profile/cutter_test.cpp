// ztexsec, the profile cutter: prompts, the edge file zttin.asc and its
// marker, messages, and the profile file bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "casenames.h"
#include "fakehost.h"
#include "profile.h"

namespace {

using testcases::PrintTo;

using fake::poly_vertex;

// Together with the next three strings these make up, in this order, the transcript of a cut that
// reaches the file dialog; the fake host records each prompt in brackets with the call that asked
// it.
const char* const select_prompt = "[entsel \nSelect a polyline to cut a section: ]";
const char* const station_prompt = "[getreal \nEnter starting station: ]";
const char* const reading = "\nGetting elevations ........ Done!";
const char* const dialog = "[getfiled Name of PROFILE file to create||pfl|5]";

// Line, arcs of bulge 1, -0.5 and 2, then two lines, from (0,0) to (50,0), each span ten units
// long in plan.
std::vector<poly_vertex> mixed_alignment() {
  return {{0, 0, 0}, {10, 0, 1}, {20, 0, -0.5}, {30, 0, 2}, {40, 0, 0}, {50, 0, 0}};
}

// Vertical edges (x, -20, 0)-(x, 20, 40) at the middle of each span, moved
// by (sx, sy); with repeats, some are listed again, one of them reversed.
std::string edgefile(double sx, double sy, bool repeats) {
  // Seventeen significant digits let every coordinate read back as the same double, so edges moved
  // to survey coordinates stay exactly where the shifted polyline expects them.
  std::ostringstream out;
  out.precision(17);
  // One edge per text line: start x y z, then end x y z; reversed swaps the two ends, so the edge
  // runs from elevation 40 down to 0.
  auto line = [&](double x, bool reverse) {
    if (reverse)
      out << x + sx << " " << 20 + sy << " 40 " << x + sx << " " << -20 + sy << " 0\n";
    else
      out << x + sx << " " << -20 + sy << " 0 " << x + sx << " " << 20 + sy << " 40\n";
  };
  for (double x : {5, 15, 25, 35, 45}) {
    line(x, false);
    // With repeats, the edge at 5 follows the edge at 15 reversed, and the edge at 25 follows the
    // edge at 35 as is; the RepeatedEdges golden case expects the same profile bytes, so these
    // duplicates must change nothing.
    if (repeats && x == 15) line(5, true);
    if (repeats && x == 35) line(25, false);
  }
  return out.str();
}

// DWGPREFIX points the cutter at a fresh temporary folder, where it looks for zttin.asc; the
// queued answers below are handed out in order, one per prompt.
struct cutter {
  fake::host host;
  std::string folder = fake::temp_folder();
  std::string edges() const { return folder + "zttin.asc"; }
  std::string profilefile() const { return folder + "cut.pfl"; }

  cutter() { host.vars["DWGPREFIX"] = folder; }
  void write_edges(const std::string& text) const { std::ofstream(edges()) << text; }
  // Answers the entity prompt with RTNORM and the given entity.
  void pick(int64_t ent) { host.entsels.push_back({RTNORM, 0, ent, ""}); }
  void station(double s) { host.reals.push_back({RTNORM, s, 0, ""}); }
  void choose_file() { host.files.push_back({RTNORM, 0, 0, profilefile()}); }
  bool wrote_profile() const { return std::ifstream(profilefile()).good(); }
  // Every fetched entity must be released again, on success and on every failing path alike.
  int run() {
    const int status = profile::cut_profile(host.services());
    EXPECT_EQ(host.gets, host.releases);
    return status;
  }
};

// Expected bytes come from PROFILE_GOLDEN_DIR, fixed at build time.
std::string golden(const char* name) {
  return fake::read_file(std::string(PROFILE_GOLDEN_DIR) + "/" + name);
}

// The same profile, byte for byte, from a LWPOLYLINE or a POLYLINE, from an
// edge file with or without repeated edges, at the origin or moved to survey
// coordinates.
struct golden_case {
  const char* name;
  bool lwpolyline;
  bool repeats;
  double shift_x, shift_y;
};

class CutProfileGolden : public testing::TestWithParam<golden_case> {};

// The host and the edge file are shifted by the same amount, so all five cases cut the same
// crossings.
TEST_P(CutProfileGolden, LinesAndArcsFromTheEdgeFile) {
  const golden_case& g = GetParam();
  cutter c;
  c.host.shift_x = g.shift_x;
  c.host.shift_y = g.shift_y;
  c.write_edges(edgefile(g.shift_x, g.shift_y, g.repeats));
  c.pick(g.lwpolyline ? c.host.addlwpolyline(mixed_alignment())
                      : c.host.addpolyline(mixed_alignment()));
  c.station(10);
  c.choose_file();
  EXPECT_EQ(c.run(), RTNORM);
  EXPECT_EQ(c.host.transcript, std::string(select_prompt) + station_prompt + reading + dialog);
  EXPECT_EQ(fake::read_file(c.profilefile()), golden("mixed.pfl"));
  // A successful cut leaves the edge file overwritten with the marker; a second cut then refuses
  // it, as SecondCallMeetsTheMarker shows.
  EXPECT_EQ(fake::read_file(c.edges()), profile::edge_file_marker);
}

INSTANTIATE_TEST_SUITE_P(
    Mixed, CutProfileGolden,
    testing::Values(golden_case{"Lwpolyline", true, false, 0, 0},
                    golden_case{"RepeatedEdges", true, true, 0, 0},
                    golden_case{"Polyline", false, false, 0, 0},
                    golden_case{"SurveyCoordinates", true, true, 500000, 4500000},
                    golden_case{"PolylineAtSurveyCoordinates", false, false, 500000, 4500000}),
    testcases::ByName());

// RTNONE stands for an empty answer to the station prompt; the one crossing, at plan distance 4
// and elevation 5, is then written at station 4 with six decimals, on two identical lines.
TEST(CutProfile, StartStationNotEnteredCountsFromZero) {
  cutter c;
  c.write_edges("4 -5 0 4 5 10\n");
  c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
  c.host.reals.push_back({RTNONE});
  c.choose_file();
  c.run();
  EXPECT_EQ(fake::read_file(c.profilefile()), "4.000000 5.000000\n4.000000 5.000000\n");
}

// The table of ends without a profile: what is printed after the prompts,
// whether the edge file is replaced by the marker, and the status: a file
// that cannot be read or made fails the command (RTERROR); what the user
// answered or the drawing holds does not (RTNORM). No profile is written.
struct fail_case {
  const char* name;
  // Queues the prompt answers for the case and may rewrite, remove or replace the edge file.
  std::function<void(cutter&)> setup;
  std::string transcript;
  // True when the edge file must end up holding the marker; false when it must stay as setup left
  // it.
  bool marker;
  int status;
};

class CutProfileFails : public testing::TestWithParam<fail_case> {};

TEST_P(CutProfileFails, MessageAndEdgeFile) {
  const fail_case& f = GetParam();
  cutter c;
  const std::string original = "4 -5 0 4 5 10\n";
  c.write_edges(original);
  f.setup(c);
  // Read after setup, because several setups rewrite or remove the edge file.
  std::string before = std::ifstream(c.edges()).good() ? fake::read_file(c.edges()) : "";
  EXPECT_EQ(c.run(), f.status);
  // The drawing's folder, a temporary one, reads FOLDER/.
  std::string transcript = c.host.transcript;
  // The temporary folder differs on every run, so each occurrence in messages is replaced with
  // FOLDER/ before comparing.
  for (std::size_t at; (at = transcript.find(c.folder)) != std::string::npos;)
    transcript.replace(at, c.folder.size(), "FOLDER/");
  EXPECT_EQ(transcript, f.transcript);
  // Checked only when the edge file can still be opened after the run.
  if (std::ifstream(c.edges()).good()) {
    EXPECT_EQ(fake::read_file(c.edges()), f.marker ? profile::edge_file_marker : before);
  }
  EXPECT_FALSE(c.wrote_profile());
}

// Both prompts are answered before the edge file is read, so every message after that point
// follows them.
std::string after(const std::string& s) { return std::string(select_prompt) + station_prompt + s; }

INSTANTIATE_TEST_SUITE_P(
    Table, CutProfileFails,
    testing::Values(
        fail_case{"NothingSelected", [](cutter&) {},
                 std::string(select_prompt) + "\nNothing selected!", false, RTNORM},
        fail_case{"NotAPolyline",
                 [](cutter& c) {
                   // A LINE entity is rejected before the station prompt, and the edge file is
                   // never touched.
                   c.pick(c.host.add({{0, std::wstring(L"LINE")}, {10, hostpoint{0, 0, 0}}}));
                 },
                 std::string(select_prompt) + "\nYou must select a polyline!", false, RTNORM},
        fail_case{"EdgeFileMissing",
                 [](cutter& c) {
                   // With no edge file, both messages are printed, the second with the full path
                   // and the system's reason.
                   std::remove(c.edges().c_str());
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                 },
                 after("\nCan't open point file. Command Terminates.\nCannot open edge file "
                       "FOLDER/zttin.asc: No such file or directory."),
                 false, RTERROR},
        fail_case{"EdgeFileIsAFolder",
                 [](cutter& c) {
                   std::remove(c.edges().c_str());
                   std::filesystem::create_directory(c.edges());
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                 },
                 after("\nEdge file zttin.asc could not be read: Is a directory.  Command "
                       "terminates."),
                 false,
                 RTERROR},
        fail_case{"NoCrossing",
                 [](cutter& c) {
                   // The polyline runs along y = 10, beyond the edge's span of -5 to 5, so nothing
                   // is crossed; the marker is still written, no dialog is shown, and the status
                   // stays RTNORM.
                   c.pick(c.host.addlwpolyline({{0, 10, 0}, {10, 10, 0}}));
                   c.station(0);
                   c.choose_file();
                 },
                 after(std::string(reading) + "\nUnable to extract profile!"), true, RTNORM},
        fail_case{"PolylineWithoutVertex",
                 [](cutter& c) {
                   // Group 66 announces following vertices, yet SEQEND comes straight after the
                   // header, so no vertex exists and nothing is walked.
                   c.pick(c.host.add({{0, std::wstring(L"POLYLINE")}, {66, int32_t(1)}}));
                   c.host.add({{0, std::wstring(L"SEQEND")}});
                   c.station(0);
                   c.choose_file();
                 },
                 after(std::string(reading) + "\nUnable to extract profile!"), true, RTNORM},
        fail_case{"DialogDismissed",
                 [](cutter& c) {
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                   // Dismissing the dialog prints nothing more; by then the edge file has already
                   // been replaced with the marker.
                   c.host.files.push_back({RTCAN});
                 },
                 after(std::string(reading) + dialog), true, RTNORM},
        fail_case{"ProfileFileCannotBeCreated",
                 [](cutter& c) {
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                   // The folder named none does not exist, so the profile file cannot be created,
                   // which fails the command.
                   c.host.files.push_back({RTNORM, 0, 0, c.folder + "none/cut.pfl"});
                 },
                 after(std::string(reading) + dialog +
                       "\nCan't create profile file. Command Terminates.\nCannot create "
                       "profile file FOLDER/none/cut.pfl: No such file or directory."),
                 true, RTERROR},
        fail_case{"SecondCallMeetsTheMarker",
                 [](cutter& c) {
                   c.write_edges(profile::edge_file_marker);
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                 },
                 after("\nThe edge file zttin.asc was used by an earlier cut: write a fresh "
                       "one. Command Terminates."),
                 false, RTERROR},
        fail_case{"TextThatIsNotNumbers",
                 [](cutter& c) {
                   c.write_edges("4 -5 0 4 5 10\n4 -5 0 4 5 ten\n");
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                 },
                 after("\nEdge file zttin.asc line 2 holds \"ten\", which is not a number.  "
                       "Command terminates."),
                 false, RTERROR},
        fail_case{"NotAFiniteNumber",
                 [](cutter& c) {
                   // nan reads as a number but is rejected for not being finite.
                   c.write_edges("nan 0 1 10 0 2\n");
                   c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
                   c.station(0);
                 },
                 after("\nEdge file zttin.asc line 1 holds \"nan\", which is not a finite "
                       "number.  Command terminates."),
                 false, RTERROR}),
    testcases::ByName());

// An empty edge file yields no edges and gives the same outcome as no crossing: the marker is
// written, no dialog is shown, and the status is RTNORM.
TEST(CutProfile, EmptyEdgeFileFindsNoCrossing) {
  cutter c;
  c.write_edges("");
  c.pick(c.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}));
  c.station(0);
  EXPECT_EQ(c.run(), RTNORM);
  EXPECT_EQ(c.host.transcript, after(std::string(reading) + "\nUnable to extract profile!"));
  EXPECT_EQ(fake::read_file(c.edges()), profile::edge_file_marker);
}

}  // namespace
