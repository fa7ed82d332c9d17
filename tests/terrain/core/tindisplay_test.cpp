// The TIN display: one 3DFACE a triangle record, in file order, the fourth
// corner repeating the first; the layer; the zoom; the messages.
#include "tin_display.h"

#include <gtest/gtest.h>

#include "status.h"
#include "meshsupport.h"

namespace terrain::test {
namespace {

// The fake host collects alerts and printed text, and the fake sink collects the lists offered,
// the erased layers and the zooms.
struct TinRun {
  RecordingHost host;
  RecordingSink sink;
  status rc = status::ok;
};

TEST(TinDisplay, LayerNameFallsBackToZtTin) {
  // An empty layer name gives ZT_Tin, and any other name is used as given.
  EXPECT_EQ(tin_display_layer(""), "ZT_Tin");
  EXPECT_EQ(tin_display_layer("Faces"), "Faces");
}

TEST(TinDisplay, DrawsEveryRecordAsAFaceInFileOrder) {
  TempFolder folder("tin_faces");
  // Blank lines are skipped; the last line is used without its line end.
  write_file(folder.file("site.tin"),
            "0 0 5 0 10 6 10 10 7\n\n0 0 5 10 10 7 10 0 8\r\n1 1 1 1 2 1 2 2 1");
  TinRun run;
  // The command is given site.txt and reads site.tin beside it.
  run.rc = draw_tin_faces(run.host, run.sink, folder.file("site.txt"), "ZT_Tin");
  EXPECT_EQ(run.rc, status::normal);
  // The layer list comes first, then one 3DFACE per record. Group code 13 repeats the first
  // corner, so each face has four corners.
  EXPECT_EQ(render(run.sink.lists),
            (std::vector<std::string>{
                "LAYER 6=CONTINUOUS 2=ZT_Tin 62=5",
                "3DFACE 8=ZT_Tin 10=0,0,5 11=0,10,6 12=10,10,7 13=0,0,5",
                "3DFACE 8=ZT_Tin 10=0,0,5 11=10,10,7 12=10,0,8 13=0,0,5",
                "3DFACE 8=ZT_Tin 10=1,1,1 11=1,2,1 12=2,2,1 13=1,1,1",
            }));
  // The layer is erased once before it is drawn on, and the view is zoomed once.
  EXPECT_EQ(run.sink.erased, std::vector<std::string>{"ZT_Tin"});
  EXPECT_EQ(run.sink.zooms, 1);
  EXPECT_TRUE(run.host.alerts.empty());
  EXPECT_EQ(run.host.printed, "");
}

TEST(TinDisplay, ALineThatIsNoTriangleLeavesTheDrawingAlone) {
  TempFolder folder("tin_badline");
  write_file(folder.file("site.tin"), "0 0 5 0 10 6 10 10 7\n0 0 5 10 10 7 10 0\n");
  TinRun run;
  run.rc = draw_tin_faces(run.host, run.sink, folder.file("site.txt"), "ZT_Tin");
  EXPECT_EQ(run.rc, status::error);
  EXPECT_TRUE(run.sink.lists.empty());
  EXPECT_TRUE(run.sink.erased.empty());
  // The message names the triangle file by its file name, not its full path.
  EXPECT_EQ(run.host.alerts, std::vector<std::string>{
                                 "Triangle file site.tin line 2 holds 8 numbers, 9 expected.  "
                                 "Command terminates.\n"});
}

TEST(TinDisplay, EmptyFileClearsTheLayerAndZooms) {
  TempFolder folder("tin_empty");
  write_file(folder.file("site.tin"), "");
  TinRun run;
  run.rc = draw_tin_faces(run.host, run.sink, folder.file("site.txt"), "Faces");
  EXPECT_EQ(run.rc, status::normal);
  // An empty file still makes the layer, erases it and zooms.
  EXPECT_EQ(render(run.sink.lists),
            std::vector<std::string>{"LAYER 6=CONTINUOUS 2=Faces 62=5"});
  EXPECT_EQ(run.sink.erased, std::vector<std::string>{"Faces"});
  EXPECT_EQ(run.sink.zooms, 1);
}

TEST(TinDisplay, FailuresEndTheCommandWithAnAlert) {
  struct Case {
    const char* what;
    bool missing;
    // The index of the list at which the sink fails.
    std::size_t failat;
    make_status status;
    const char* alert;  // empty: the failure is not looked at
    // The count includes the list that fails. A failure at list 0 gives 1, and a failure at list 2
    // gives 3.
    std::size_t made;   // lists offered
  } cases[] = {
      {"missing file", true, 99, make_status::made,
       "Could not open tin file.  Command terminates.\n", 0},
      {"layer list", false, 0, make_status::no_list,
       "SRF: Unable to make result buffer list for tin layer.\n", 1},
      {"layer not made", false, 0, make_status::not_made, "", 3},
      {"face list", false, 2, make_status::no_list,
       "Could not build list for triangle.  Command terminates.\n", 3},
      {"face not made", false, 1, make_status::not_made,
       "Could not add triangle to drawing.  Command terminates.\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("tin_failures");
    // Every case except the missing file draws the same fixture.
    if (!c.missing) write_file(folder.file("site.tin"), read_file(fixture("flat.tin")));
    TinRun run;
    run.sink.failat = c.failat;
    run.sink.fail_with = c.status;
    run.rc = draw_tin_faces(run.host, run.sink, folder.file("site.txt"), "ZT_Tin");
    EXPECT_EQ(run.sink.lists.size(), c.made);
    // An empty alert means the failure is ignored and the run ends normally with all lists
    // offered.
    if (*c.alert == 0) {
      EXPECT_EQ(run.rc, status::normal);
      EXPECT_TRUE(run.host.alerts.empty());
      continue;
    }
    EXPECT_EQ(run.rc, status::error);
    EXPECT_EQ(run.host.alerts, std::vector<std::string>{c.alert});
    // No failure that ends the command zooms the view.
    EXPECT_EQ(run.sink.zooms, 0);
  }
}

}  // namespace
}  // namespace terrain::test
