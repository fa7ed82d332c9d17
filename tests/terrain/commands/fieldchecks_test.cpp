// Every row of the dialogs' field checks, run through the host's dialog
// engine on srf.dcl: the user leaves a field with a text, and the field and
// the "error" tile show what the check made of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialog_tables.h"
#include "session.h"
#include "srf_host.h"

namespace cadhost {
void set_stdin_input(bool on);
}

namespace fs = std::filesystem;
using namespace terrain;

namespace {

struct Row {
  const char* dialog;
  const char* tile;
  std::string input;
  std::string error;  // the "error" tile afterwards
  std::string field;  // the field afterwards
};

class FieldChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    cadhost::set_stdin_input(false);
    fs::create_directories(dir);
    std::ofstream(dir + "/site.dat") << "1 2 3\n";
    std::ofstream(dir + "/real.tin") << "";
    p.settings.dpoints = dir + "/site.dat";
    set_defaults(p.settings);
    p.settings.open = "Y";
    p.settings.dfaults = "faults.flt";
    p.settings.dbndry = "bound.bnd";
    t.contour_start = "100.0000";
    t.contour_end = "200.0000";
    t.mine = "10";
    t.maxe = "20";
    t.tin_layer = "ZT_TIN";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Leaves `row.tile` with `row.input`, then reads the field and the error
  // line before the dialog is cancelled.
  void run(const Row& row, std::string& error, std::string& field) {
    run_lines(row.dialog, row.tile, {std::string(row.tile) + "=" + row.input}, error, field);
  }

  // Runs the dialog on `lines`, then reads `tile` and the error line.
  void run_lines(const std::string& dialog, const std::string& tile,
                std::vector<std::string> lines, std::string& error, std::string& field) {
    Row row{dialog.c_str(), tile.c_str(), "", "", ""};
    srf::irx_dialogs& h = srf::dialogs();
    dialog_action no_accept = [](const dialog_packet&) {};
    int flag = 0;
    auto record = [&](const dialog_packet& pk) {
      field = h.get_tile(pk.dialog, row.tile, 512);
      error = h.get_tile(pk.dialog, "error", 512);
      h.done(pk.dialog, 0);
    };
    auto bindings = [&](void*) {
      std::string d = row.dialog;
      std::vector<tile_action> b = d == "srfopen"       ? p.srfopen_bindings(h)
                                  : d == "triangulate" ? triangulate_bindings(h, p, t, no_accept)
                                  : d == "contours"    ? contours_bindings(h, p, t, no_accept)
                                  : d == "mesh"        ? mesh_bindings(h, p, no_accept)
                                  : d == "showtin"     ? showtin_bindings(h, p, t, no_accept)
                                                       : volumes_bindings(h, p, no_accept);
      for (auto& x : b)
        if (x.key == "cancel") x.act = record;
      return b;
    };
    auto preset = [&](void* d) {
      if (!enable_all) return;
      for (const char* k : {"mine", "maxe", "fault_file", "bound_file", "dbe"}) h.mode_tile(d, k, 0);
    };
    lines.push_back("cancel");
    cadhost::push_input_front(lines);
    run_dialog(h, row.dialog, flag, preset, bindings);
  }

  std::string dir = (fs::temp_directory_path() / ("srfchecks-" + std::to_string(::getpid()))).string();
  terrain_project p;
  dialog_texts t;
  bool enable_all = true;
};

// A toggle enables its dependent tiles when it is exactly "1" and disables
// them otherwise: a disabled field refuses what is typed into it.
TEST_F(FieldChecks, TogglesEnableTheirDependentTiles) {
  struct Case {
    const char* dialog;
    std::vector<std::string> lines;
    const char* tile;
    const char* field;
  };
  const Case cases[] = {
      {"triangulate", {"uelev=0", "mine=55"}, "mine", ""},
      {"triangulate", {"uelev=0", "uelev=1", "maxe=55"}, "maxe", "55"},
      {"triangulate", {"ufaults=0", "fault_file=x.flt"}, "fault_file", ""},
      {"triangulate", {"ufaults=1", "dim2"}, "dim2", "1"},
      {"triangulate", {"ubound=0", "bound_file=x.bnd"}, "bound_file", ""},
      {"mesh", {"dsk=0", "dbe=3"}, "dbe", ""},
      {"mesh", {"dsk=1", "dbe=3"}, "dbe", "3"},
  };
  for (const auto& c : cases) {
    enable_all = false;
    std::string error, field;
    run_lines(c.dialog, c.tile, c.lines, error, field);
    EXPECT_EQ(field, c.field) << c.dialog << " " << c.lines[0];
  }
}

// A browse button puts the chosen path into its field; dismissing the file
// dialog leaves the field as it was; the point file browse checks at once.
TEST_F(FieldChecks, BrowseButtonsFillTheirFields) {
  struct Case {
    const char* dialog;
    std::vector<std::string> lines;
    const char* tile;
    std::string field, error;
  };
  const Case cases[] = {
      {"triangulate", {"ffbrowse", "/data/site.flt"}, "fault_file", "/data/site.flt", ""},
      {"triangulate", {"bfbrowse", "*cancel*"}, "bound_file", "", ""},
      {"volumes", {"esbrowse", "/data/old.dat"}, "exist_tin", "/data/old.dat", ""},
      {"volumes", {"psbrowse", "/data/new.dat"}, "proposed_tin", "/data/new.dat", ""},
      {"srfopen", {"pfbrowse", "missing.dat"}, "point_file", "", "File does not exist.\n"},
      {"srfopen", {"pfbrowse", dir + "/site.dat"}, "point_file", dir + "/site.dat", ""},
  };
  for (const auto& c : cases) {
    std::string error, field;
    run_lines(c.dialog, c.tile, c.lines, error, field);
    EXPECT_EQ(field, c.field) << c.dialog << " " << c.lines[0];
    EXPECT_EQ(error, c.error) << c.dialog << " " << c.lines[0];
  }
}

TEST_F(FieldChecks, EveryCheckOfEveryDialog) {
  const std::string numeric = "Value must be numeric.";
  const std::string positive = "Value must be a positive number.";
  const std::string nonneg = "Value must be a nonnegative number.";
  const std::string blank = "Value must be non-blank";
  const std::string chars = "Value must contain A-Z,a-z,0-9,-,_,$ only";
  const std::vector<Row> rows = {
      // numeric checks: the previous value comes back from its own source
      {"contours", "start", "abc", numeric, "100.0000"},
      {"contours", "start", "150", "", "150"},
      {"contours", "end", "x1", numeric, "200.0000"},
      {"triangulate", "mine", "low", numeric, "10"},
      {"triangulate", "maxe", "high", numeric, "20"},
      {"mesh", "dbe", "base", numeric, "0"},
      {"mesh", "dbe", "-12.5", "", "-12.5"},
      {"contours", "interval", "abc", positive, "1"},
      {"contours", "interval", "0", positive, "1"},
      {"contours", "iinterval", "-5", positive, "5"},
      {"contours", "iinterval", "10", "", "10"},
      {"mesh", "dxi", "abc", numeric, "1"},
      {"mesh", "dxi", "0", "Value must be positive", "1"},
      {"mesh", "dzi", "-1", "Value must be positive", "1"},
      {"mesh", "dzi", "2.5", "", "2.5"},
      {"contours", "dcw", "wide", nonneg, "0"},
      {"contours", "dcw", "0", "", "0"},
      {"contours", "diw", "-0.5", nonneg, "0"},
      {"volumes", "vol_intrvl", "-1", nonneg, "1.0000"},
      {"volumes", "vol_intrvl", "x", nonneg, "1.0000"},
      {"volumes", "vol_intrvl", "0", "", "0"},
      {"volumes", "compkt", "-3", nonneg, "1.0000"},
      // layer names
      {"contours", "layer", "", blank, "ZT_Regcontours"},
      {"contours", "layer", "my layer", chars, "ZT_Regcontours"},
      {"contours", "layer", "Top_1-$", "", "Top_1-$"},
      {"contours", "ilayer", "a.b", chars, "ZT_Indxcontours"},
      {"mesh", "dmln", "", blank, "ZT_Mesh"},
      {"showtin", "tinlayer", "tin faces", chars, "ZT_TIN"},
      // files
      {"srfopen", "point_file", "missing.dat", "File does not exist.\n", ""},
      {"srfopen", "point_file", "", "", ""},
      {"triangulate", "fault_file", "nofile.flt", "Fault line file does not exist.\n", "faults.flt"},
      {"triangulate", "bound_file", "none.bnd", "Boundary/void file does not exist.\n", "bound.bnd"},
      {"volumes", "exist_tin", "gone.dat", "Existing surface file does not exist.\n", ""},
      {"volumes", "proposed_tin", "gone.dat", "Proposed surface file does not exist.\n", ""},
      {"volumes", "exist_tin", "noextension", "", "noextension"},
  };
  for (const auto& row : rows) {
    std::string error = "unset", field = "unset";
    run(row, error, field);
    EXPECT_EQ(error, row.error) << row.dialog << " " << row.tile << "=" << row.input;
    EXPECT_EQ(field, row.field) << row.dialog << " " << row.tile << "=" << row.input;
  }
  // Existing files pass and clear the error line; a surface field is
  // checked through its ".tin" file and keeps what was typed.
  const std::vector<Row> passing = {
      {"srfopen", "point_file", dir + "/site.dat", "", dir + "/site.dat"},
      {"volumes", "exist_tin", dir + "/real.dat", "", dir + "/real.dat"},
      {"triangulate", "fault_file", dir + "/site.dat", "", dir + "/site.dat"},
  };
  for (const auto& row : passing) {
    std::string error, field;
    run(row, error, field);
    EXPECT_EQ(error, row.error) << row.tile;
    EXPECT_EQ(field, row.field) << row.tile;
  }
}

}  // namespace
