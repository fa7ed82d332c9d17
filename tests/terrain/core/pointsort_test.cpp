// Point sort: the sorted point file of both builds, the elevation filter, the
// duplicate removal, the chunked sort, and every alert.
#include "point_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fakehost.h"
#include "status.h"
#include "number_file.h"

namespace terrain {
namespace {

using test::RecordingHost;
using test::TempFolder;

struct SortRun {
  terrain::status status;
  std::string sorted;  // content of the sorted point file
  RecordingHost host;
};

SortRun sort(const TempFolder& dir, const std::string& points, const terrain_variant& v,
             bool use_elevation = false, std::string mine = "", std::string maxe = "",
             bool also_in_memory = true) {
  test::write_file(dir.file("site.dat"), points);
  SortRun run;
  sort_settings s{dir.file("site.dat"), use_elevation, mine, maxe, dir.path()};
  run.status = sortpoints(run.host, v, s);
  run.sorted = test::read_file(sort_work_files_of(dir.path()).sorted);
  // The sort in memory says and gives the same: the values of the sorted
  // point file, each as its text reads back.
  if (!also_in_memory) return run;
  RecordingHost memory_host;
  sorted_points memory;
  EXPECT_EQ(sort_points_in_memory(memory_host, v, s, memory), run.status);
  EXPECT_EQ(memory_host.alerts, run.host.alerts);
  EXPECT_EQ(memory_host.printed, run.host.printed);
  if (run.status == status::normal) {
    std::string text;
    for (const point3* p : {&memory.lowest, &memory.highest})
      text += format_lf(p->x) + " " + format_lf(p->y) + " " + format_lf(p->z) + "\n";
    for (const point3& p : memory.points)
      text += format_lf(p.x) + " " + format_lf(p.y) + " " + format_lf(p.z) + "\n";
    EXPECT_EQ(text, run.sorted);
  }
  return run;
}

TEST(PointSort, SortsByPlanWithTheBoundingBoxFirst) {
  TempFolder dir("sort_basic");
  const SortRun run = sort(dir, "5 1 10\n2 7 11\n2 3 12\n9 0 9.5\n", srf_variant);
  EXPECT_EQ(run.status, status::normal);
  EXPECT_EQ(run.sorted,
            "2.000000 0.000000 9.500000\n9.000000 7.000000 12.000000\n"
            "2.000000 3.000000 12.000000\n2.000000 7.000000 11.000000\n"
            "5.000000 1.000000 10.000000\n9.000000 0.000000 9.500000\n");
  EXPECT_EQ(run.host.printed, "Optimizing\n");
  EXPECT_TRUE(run.host.alerts.empty());
}

// Which point survives at a repeated plan position: srf keeps the file's first
// record when it is among them (the points sorted so far win the merge's
// ties), otherwise the lowest z; SRFsrf2000 always keeps the lowest z.
TEST(PointSort, RepeatedPlanPositionKeepsOnePoint) {
  struct Case {
    const char* name;
    const char* points;
    const char* srf_kept;
    const char* srf2000_kept;
  } cases[] = {
      {"first record among them", "1 1 5\n1 1 3\n1 1 4\n0 0 0\n", "1.000000 1.000000 5.000000\n",
       "1.000000 1.000000 3.000000\n"},
      {"first record elsewhere", "0 0 0\n1 1 5\n1 1 3\n1 1 4\n", "1.000000 1.000000 3.000000\n",
       "1.000000 1.000000 3.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir("sort_repeat");
    const std::string box = "0.000000 0.000000 0.000000\n1.000000 1.000000 5.000000\n";
    EXPECT_EQ(sort(dir, c.points, srf_variant).sorted,
              box + "0.000000 0.000000 0.000000\n" + c.srf_kept);
    EXPECT_EQ(sort(dir, c.points, srf2000_variant).sorted,
              box + "0.000000 0.000000 0.000000\n" + c.srf2000_kept);
  }
}

TEST(PointSort, PlanPositionsThatPrintAlikeAreOne) {
  TempFolder dir("sort_printed");
  const SortRun run = sort(dir, "1.0000001 2 3\n1.0000002 2 4\n", srf_variant);
  EXPECT_EQ(run.sorted,
            "1.000000 2.000000 3.000000\n1.000000 2.000000 4.000000\n"
            "1.000000 2.000000 3.000000\n");
}

TEST(PointSort, ElevationFilterKeepsTheRangeAndTheWholeBox) {
  TempFolder dir("sort_filter");
  const std::string points = "0 0 5\n1 0 4.999\n2 0 7\n3 0 9\n4 0 9.001\n";
  const std::string box = "0.000000 0.000000 4.999000\n4.000000 0.000000 9.001000\n";
  const SortRun on = sort(dir, points, srf_variant, true, "5", "9");
  EXPECT_EQ(on.sorted, box +
                           "0.000000 0.000000 5.000000\n2.000000 0.000000 7.000000\n"
                           "3.000000 0.000000 9.000000\n");
  const SortRun off = sort(dir, points, srf_variant, false, "5", "9");
  EXPECT_EQ(std::count(off.sorted.begin(), off.sorted.end(), '\n'), 7);
  // A range text without a leading number counts as 0.
  const SortRun zero = sort(dir, "0 0 -1\n1 0 0\n2 0 3\n", srf_variant, true, "low", "0.0m");
  EXPECT_EQ(zero.sorted,
            "0.000000 0.000000 -1.000000\n2.000000 0.000000 3.000000\n1.000000 0.000000 0.000000\n");
}

// A last record counts without its line end as well. A file of two records
// keeps its second.
TEST(PointSort, LastRecordWithoutLineEnd) {
  TempFolder dir("sort_lastline");
  struct Case {
    const char* points;
    const char* sorted;
  } cases[] = {
      {"1 1 1\n2 2 2\n",
       "1.000000 1.000000 1.000000\n2.000000 2.000000 2.000000\n"
       "1.000000 1.000000 1.000000\n2.000000 2.000000 2.000000\n"},
      {"1 1 1\n2 2 2\n3 3 3",
       "1.000000 1.000000 1.000000\n3.000000 3.000000 3.000000\n"
       "1.000000 1.000000 1.000000\n2.000000 2.000000 2.000000\n3.000000 3.000000 3.000000\n"},
      {"1 1 1", "1.000000 1.000000 1.000000\n1.000000 1.000000 1.000000\n"
                "1.000000 1.000000 1.000000\n"},
      {"3 3 3\n1 1 1\n2 2 2\n4 4 4",
       "1.000000 1.000000 1.000000\n4.000000 4.000000 4.000000\n"
       "1.000000 1.000000 1.000000\n2.000000 2.000000 2.000000\n3.000000 3.000000 3.000000\n"
       "4.000000 4.000000 4.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      const SortRun run = sort(dir, c.points, v);
      EXPECT_EQ(run.status, status::normal);
      EXPECT_EQ(run.sorted, c.sorted);
    }
  }
}

TEST(PointSort, ElevationRangeCountsEveryRead) {
  TempFolder dir("sort_range");
  test::write_file(dir.file("site.dat"), "1 1 10\n2 2 12.5\n3 3 7.25");
  RecordingHost host;
  std::string mine, maxe;
  ASSERT_EQ(elevationrange(host, dir.file("site.dat"), mine, maxe), status::ok);
  EXPECT_EQ(mine, "7.2500");
  EXPECT_EQ(maxe, "12.5000");
}

// The presets are shown at the drawing's precision (4 places here): the
// lowest rounds down and the highest up, so that unchanged they keep every
// point of the file.
TEST(PointSort, ElevationPresetsRoundOutward) {
  struct Case {
    const char* points;
    const char* mine;
    const char* maxe;
  } cases[] = {
      {"1 1 1.23456\n2 2 9.87654\n3 3 5", "1.2345", "9.8766"},
      {"1 1 -1.23456\n2 2 -0.5\n", "-1.2346", "-0.5000"},
      {"1 1 -0.00004\n2 2 0.00004\n", "-0.0001", "0.0001"},
      {"1 1 2.00005\n2 2 2.00005\n", "2.0000", "2.0001"},
      {"1 1 7.25\n2 2 12.5\n", "7.2500", "12.5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    TempFolder dir("sort_presets");
    test::write_file(dir.file("site.dat"), c.points);
    RecordingHost host;
    std::string mine, maxe;
    ASSERT_EQ(elevationrange(host, dir.file("site.dat"), mine, maxe), status::ok);
    EXPECT_EQ(mine, c.mine);
    EXPECT_EQ(maxe, c.maxe);
  }
  // Accepted unchanged, the presets filter out no point.
  TempFolder dir("sort_presets_kept");
  const char* points = "1 1 1.23456\n2 2 9.87654\n3 3 5\n";
  const SortRun all = sort(dir, points, srf_variant);
  const SortRun kept = sort(dir, points, srf_variant, true, "1.2345", "9.8766");
  EXPECT_EQ(kept.status, status::normal);
  EXPECT_EQ(kept.sorted, all.sorted);
}

// A bad line's alert names the point file by its path as given (here
// DIR/site.dat).
TEST(PointSort, UnusablePointFilesAlert) {
  struct Case {
    const char* name;
    const char* points;
    std::string alert;
  } cases[] = {
      {"empty", "", kNoPointsAlert},
      {"no complete record", "1 2\n",
       "Point file DIR/site.dat line 1 holds 2 numbers, 3 expected.  Command terminates.\n"},
      {"text", "1 2 3\n4 five 6\n",
       "Point file DIR/site.dat line 2 holds \"five\", which is not a number.  Command "
       "terminates.\n"},
      {"not a finite number", "1 2 3\n4 nan 6\n",
       "Point file DIR/site.dat line 2 holds \"nan\", which is not a finite number.  Command "
       "terminates.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir("sort_unusable");
    std::string alert = c.alert;
    if (const std::size_t at = alert.find("DIR"); at != std::string::npos)
      alert.replace(at, 3, dir.path());
    const SortRun run = sort(dir, c.points, srf_variant);
    EXPECT_EQ(run.status, status::error);
    EXPECT_EQ(run.host.alerts, std::vector<std::string>{alert});
    RecordingHost host;
    std::string mine = "old", maxe = "old";
    EXPECT_EQ(elevationrange(host, dir.file("site.dat"), mine, maxe), status::error);
    EXPECT_EQ(host.alerts, std::vector<std::string>{alert});
    EXPECT_EQ(mine, "old");
  }
  TempFolder dir("sort_filtered");
  const SortRun run = sort(dir, "1 1 1\n2 2 2\n3 3 3\n", srf_variant, true, "10", "20");
  EXPECT_EQ(run.status, status::error);
  EXPECT_EQ(run.host.alerts, std::vector<std::string>{kAllFilteredAlert});
}

TEST(PointSort, RunningTwiceOverwritesBothWorkFiles) {
  TempFolder dir("sort_twice");
  sort(dir, "1 1 1\n2 2 2\n3 3 3\n4 4 4\n", srf_variant);
  const SortRun second = sort(dir, "7 7 7\n6 6 6\n", srf_variant);
  EXPECT_EQ(second.sorted,
            "6.000000 6.000000 6.000000\n7.000000 7.000000 7.000000\n"
            "6.000000 6.000000 6.000000\n7.000000 7.000000 7.000000\n");
  EXPECT_EQ(test::read_file(sort_work_files_of(dir.path()).work),
            "6.000000 6.000000 6.000000\n7.000000 7.000000 7.000000\n");
}

std::string many_points(int n) {
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> d(0, 40000);
  std::string text;
  char line[96];
  for (int i = 0; i < n; ++i) {
    // Coarse values repeat plan positions with differing elevations.
    std::snprintf(line, sizeof line, "%.3f %.2f %.3f\n", d(gen) / 8.0, d(gen) / 100.0,
                  d(gen) / 1000.0);
    text += line;
  }
  return text;
}

// SRFsrf2000 sorted in chunks of 59,999 records; its sort here takes one
// chunk, which must give the same file.
TEST(PointSort, ChunkedSortGivesTheFileOfOneChunk) {
  TempFolder dir("sort_chunks");
  const std::string points = many_points(130001);  // three chunks of 59,999 and more
  terrain_variant chunks = srf2000_variant;
  chunks.sort_chunk = kSrf2000Chunk;
  const SortRun chunked = sort(dir, points, chunks, true, "2", "38");
  const SortRun whole = sort(dir, points, srf2000_variant, true, "2", "38");
  EXPECT_EQ(whole.status, status::normal);
  EXPECT_EQ(whole.sorted, chunked.sorted);
  EXPECT_TRUE(whole.host.printed.empty());
  EXPECT_TRUE(chunked.host.printed.empty());
}

// Values that print alike at six decimals but differ in the file: the order
// of the sort (by the file's values) and the merge, filter and duplicate
// removal (by the printed ones) agree between the files and memory.
TEST(PointSort, InMemoryMatchesTheFilesOnValuesThatRound) {
  std::mt19937 gen(23);
  std::uniform_int_distribution<int> cell(0, 6), fine(-9, 9), lift(0, 40);
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    for (int round = 0; round < 4; ++round) {
      TempFolder dir("sort_rounding");
      std::string points;
      char line[160];
      for (int i = 0; i < 400; ++i) {
        std::snprintf(line, sizeof line, "%.9f %.9f %.9f\n", 500000 + cell(gen) + fine(gen) * 1e-7,
                      4000000 + cell(gen) + fine(gen) * 1e-7, 100 + lift(gen) * 0.25 + fine(gen) * 1e-7);
        points += line;
      }
      const SortRun run = sort(dir, points, v, round % 2 == 1, "102.4999999", "108");
      EXPECT_EQ(run.status, status::normal);
    }
  }
}

// Files mixing the forms a value may take (plain, more than six decimals,
// exponent, plus sign, negative zero) and many repeated positions: the sort
// in memory, in place, gives what the work files give.
TEST(PointSort, InMemoryMatchesTheFilesOnMixedForms) {
  std::mt19937 gen(31);
  std::uniform_int_distribution<int> cell(0, 9), form(0, 9), count(1, 400);
  const auto value = [&](int v) -> std::string {
    switch (form(gen)) {
      case 0: return v == 0 ? "-0" : std::to_string(v) + ".0000004";
      case 1: return std::to_string(v) + "e0";
      case 2: return "+" + std::to_string(v);
      case 3: return std::to_string(v) + ".25";
      default: return std::to_string(v);
    }
  };
  for (int round = 0; round < 40; ++round) {
    std::string points;
    for (int i = count(gen); i > 0; --i)
      points += value(cell(gen)) + " " + value(cell(gen)) + " " + value(cell(gen)) + "\n";
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      TempFolder dir("sort_mixed");
      const SortRun run = sort(dir, points, v, round % 2 == 1, "2", "7.25");
      EXPECT_NE(run.status, status::error) << points;
    }
  }
}

TEST(PointSort, ChunkSortsAgree) {
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> d(0, 5);
  std::vector<point3> pts;
  for (int i = 0; i < 300; ++i) pts.push_back({d(gen) * 1.0, d(gen) * 1.0, d(gen) * 1.0});
  std::vector<point3> a = pts, b = pts, c = pts;
  mergesort(a.data(), 0, static_cast<int>(a.size()) - 1);
  bubblesort(b.data(), static_cast<int>(b.size()) - 1);
  std::stable_sort(c.begin(), c.end(),
                   [](const point3& p, const point3& q) { return compare3d(p, q) < 0; });
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(compare3d(a[i], c[i]), 0);
    EXPECT_EQ(compare3d(b[i], c[i]), 0);
  }
}

// Equal points that print apart, a zero and a negative zero: the one first
// in the file survives, as the stable sort of the chunk keeps it.
TEST(PointSort, ZeroAndNegativeZeroKeepTheFileOrder) {
  std::mt19937 gen(4);
  std::uniform_int_distribution<int> d(0, 3);
  for (const char* first : {"0", "-0"}) {
    std::string points = "9 9 9\n";
    points += std::string(first) + " 1 " + first + "\n";
    for (int i = 0; i < 300; ++i) {
      const char* z[] = {"0", "-0"};
      points += std::to_string(d(gen)) + " " + std::to_string(d(gen)) + " " + z[d(gen) % 2] + "\n";
      points += std::string(z[d(gen) % 2]) + " 1 " + z[d(gen) % 2] + "\n";
    }
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      SCOPED_TRACE(first);
      TempFolder dir("sort_zeros");
      const SortRun run = sort(dir, points, v);
      EXPECT_EQ(run.status, status::normal);
      const std::string kept = std::string(first[0] == '-' ? "-" : "") + "0.000000 1.000000 " +
                               (first[0] == '-' ? "-" : "") + "0.000000\n";
      EXPECT_NE(run.sorted.find(kept), std::string::npos);
    }
  }
}

// The records elevationrange keeps serve the sort while the point file is
// the one read; a file changed since is read again, with its own alerts.
TEST(PointSort, KeptRecordsServeTheSortWhileTheFileIsUnchanged) {
  const std::string first = "5 1 10\n2 7 11\n2 3 12\n9 0 9.5\n5 1 4\n";
  struct Case {
    const char* name;
    const char* then;  // the file written after the presets; null: unchanged
  } cases[] = {
      {"unchanged", nullptr},
      {"rewritten", "1 1 5\n3 3 6\n2 2 7\n"},
      {"rewritten with a bad line", "1 1 1\n3 x 3\n"},
  };
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      TempFolder dir("sort_kept");
      const std::string path = dir.file("site.dat");
      test::write_file(path, first);
      RecordingHost host;
      point_records read;
      std::string mine, maxe;
      ASSERT_EQ(elevationrange(host, path, mine, maxe, &read), status::ok);
      EXPECT_EQ(read.points.size(), 5u);
      if (c.then) test::write_file(path, c.then);
      const sort_settings s{path, true, "4", "11", dir.path()};
      sorted_points kept, fresh;
      RecordingHost fresh_host;
      const status got = sort_points_in_memory(host, v, s, kept, &read);
      EXPECT_EQ(got, sort_points_in_memory(fresh_host, v, s, fresh));
      EXPECT_EQ(host.alerts, fresh_host.alerts);
      EXPECT_EQ(read.points.empty(), c.then == nullptr);  // taken only when current
      ASSERT_EQ(kept.points.size(), fresh.points.size());
      for (std::size_t i = 0; i < kept.points.size(); ++i)
        EXPECT_EQ(compare3d(kept.points[i], fresh.points[i]), 0);
      EXPECT_EQ(compare3d(kept.lowest, fresh.lowest), 0);
      EXPECT_EQ(compare3d(kept.highest, fresh.highest), 0);
    }
  }
}

// Fails the nth open (from 1) of the file ending in name, for reading or writing.
class OpenFault {
 public:
  OpenFault(std::string name, bool for_writing, int nth) {
    set_file_open_hook([=, count = 0](const std::string& path, bool writing) mutable {
      if (writing != for_writing || path.size() < name.size() ||
          path.compare(path.size() - name.size(), name.size(), name) != 0) {
        return true;
      }
      return ++count != nth;
    });
  }
  ~OpenFault() { set_file_open_hook(nullptr); }
};

TEST(PointSort, EveryOpenFailureAlerts) {
  const std::string eliminate = "Error eliminating duplicate points.  Command terminates.\n";
  struct Case {
    const char* file;
    bool writing;
    int nth;
    std::vector<std::string> alerts;
  } cases[] = {
      {"site.dat", false, 1, {"Could not open point file for reading.  Command terminates.\n"}},
      {"sortwk1.txt", true, 1, {"Could not open sort work file #1 for output.  Command terminates.\n"}},
      {"sortwk2.txt", true, 1, {"Could not open sorted point file for output.  Command terminates.\n"}},
      {"sortwk1.txt", false, 1, {"Could not open sort work file #1 for reading.  Command terminates.\n"}},
      {"sortwk1.txt", true, 2, {"Could not open sort work file #1 for output.  Command terminates.\n"}},
      {"sortwk2.txt", false, 1, {"Could not open sorted point file for input.  Command terminates.\n"}},
      {"sortwk2.txt", true, 2, {"Could not open sorted point file for output.  Command terminates.\n"}},
      {"sortwk1.txt", false, 2,
       {"Could not open sort work file #1 file for reading.  Command terminates.\n", eliminate}},
      {"sortwk2.txt", true, 3,
       {"Could not open sorted point file for writing.  Program will abend.\n", eliminate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.writing ? " write " : " read ") + std::to_string(c.nth));
    TempFolder dir("sort_openfail");
    OpenFault fault(c.file, c.writing, c.nth);
    // The failures are of the files' opens: the sort in memory has none.
    const SortRun run = sort(dir, "3 3 3\n1 1 1\n2 2 2\n", srf_variant, false, "", "", false);
    EXPECT_EQ(run.status, status::error);
    EXPECT_EQ(run.host.alerts, c.alerts);
  }
}

}  // namespace
}  // namespace terrain
