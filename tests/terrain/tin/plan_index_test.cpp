// The plan index against a brute-force scan of the items' boxes: every item
// whose box meets a query must be answered, in ascending order, each once,
// removed items never; the first and last item holding a point are those of
// the scan. Cases: random boxes, slivers, NaN and infinite coordinates, no
// item, one item, every item at one point, items appended after the build.
#include "plan_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "casenames.h"

namespace terrain {
namespace {

using testcases::PrintTo;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using boxes = std::vector<plan_box>;

// A box of up to `size` at a random place of the square [0, side]^2, at
// survey coordinates.
plan_box some_box(std::mt19937& rng, double side, double size) {
  std::uniform_real_distribution<double> at(0, side), len(0, size);
  const double x = 500000 + at(rng), y = 4500000 + at(rng);
  return {x, y, x + len(rng), y + len(rng)};
}

boxes random_boxes(std::mt19937& rng, std::size_t n) {
  boxes b;
  for (std::size_t i = 0; i < n; ++i) b.push_back(some_box(rng, 1000, 20));
  return b;
}

struct index_case {
  const char* name;
  std::function<boxes(std::mt19937&)> make;
  plan_index::options options{};
};

const index_case cases[] = {
    {"Empty", [](std::mt19937&) { return boxes{}; }},
    {"OneItem", [](std::mt19937&) { return boxes{{500010, 4500010, 500012, 4500013}}; }},
    {"OnePointItem", [](std::mt19937&) { return boxes{{500010, 4500010, 500010, 4500010}}; }},
    {"AllAtOnePoint",
     [](std::mt19937&) { return boxes(50, plan_box{500010, 4500010, 500010, 4500010}); }},
    {"RandomBoxes", [](std::mt19937& rng) { return random_boxes(rng, 600); }},
    {"Slivers",
     [](std::mt19937& rng) {
       boxes b = random_boxes(rng, 400);
       // Long thin boxes across the site among the small ones.
       for (std::size_t i = 0; i < b.size(); i += 7) {
         b[i].x0 = 500000;
         b[i].x1 = 501000;
       }
       for (std::size_t i = 3; i < b.size(); i += 11) b[i].y1 = b[i].y0 + 1000;
       return b;
     }},
    {"SliversWithinBudget",
     [](std::mt19937& rng) {
       boxes b = random_boxes(rng, 400);
       for (std::size_t i = 0; i < b.size(); i += 5) b[i].x1 = b[i].x0 + 100.0 * double(i % 9);
       return b;
     },
     {64, 2000}},
    {"NotFinite",
     [](std::mt19937& rng) {
       boxes b = random_boxes(rng, 300);
       b[0] = plan_box::none();
       b[5].x0 = nan;
       b[9].y1 = nan;
       b[17].x1 = inf;
       b[18].y0 = -inf;
       b[30] = {-inf, -inf, inf, inf};
       b[40] = {b[40].x1, b[40].y0, b[40].x0, b[40].y1};  // turned inside out
       return b;
     }},
    {"LineOfItems",
     [](std::mt19937&) {
       boxes b;
       for (int i = 0; i < 300; ++i) b.push_back({500000.0 + i, 4500000, 500001.5 + i, 4500000});
       return b;
     }},
    {"HugeCoordinates",
     [](std::mt19937& rng) {
       boxes b = random_boxes(rng, 200);
       b[3] = {-1e308, -1e308, -1e308, -1e308};
       b[4] = {1e308, 1e308, 1e308, 1e308};
       return b;
     }},
};

// Brute force: the items whose box meets the query, or that have no box.
std::vector<std::uint32_t> scan(const boxes& b, const std::vector<char>& gone, const plan_box& q) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (!gone[i] && (!b[i].valid() || b[i].meets(q))) out.push_back(std::uint32_t(i));
  return out;
}

// Does the segment come within m (per axis) of the box?
bool segmentmeets(const plan_segment& s, const plan_box& b) {
  if (!b.valid()) return true;
  const plan_box w{b.x0 - s.margin, b.y0 - s.margin, b.x1 + s.margin, b.y1 + s.margin};
  double t0 = 0, t1 = 1;
  const double d[2] = {s.x2 - s.x1, s.y2 - s.y1}, o[2] = {s.x1, s.y1};
  const double lo[2] = {w.x0, w.y0}, hi[2] = {w.x1, w.y1};
  for (int a = 0; a < 2; ++a) {
    if (d[a] == 0) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    double ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  return t0 <= t1;
}

void expect_covers(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want,
                  const std::vector<char>& gone) {
  ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
  ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "an item twice";
  ASSERT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end()))
      << "an item missing: " << got.size() << " answered, " << want.size() << " meet";
  for (std::uint32_t i : got) ASSERT_FALSE(gone[i]) << "removed item " << i;
}

class PlanIndex : public testing::TestWithParam<index_case> {};

void check_queries(const plan_index& index, const boxes& b, const std::vector<char>& gone,
                  std::mt19937& rng, std::size_t& answered, std::size_t& queries) {
  std::vector<std::uint32_t> got;
  std::vector<plan_box> probes;
  for (int k = 0; k < 150; ++k) probes.push_back(some_box(rng, 1100, k % 3 == 0 ? 0 : 30));
  probes.push_back({nan, 4500000, 500010, 4500010});
  probes.push_back({-inf, -inf, inf, inf});
  probes.push_back({500010, 4500010, 500010, 4500010});
  probes.push_back({-1e308, -1e308, -1e308, -1e308});
  for (const plan_box& q : probes) {
    index.query(q, got);
    expect_covers(got, scan(b, gone, q), gone);
    answered += got.size();
    ++queries;
    // A point: the first and last item whose box holds it.
    const double px = q.x0, py = q.y0;
    const std::vector<std::uint32_t> at = scan(b, gone, {px, py, px, py});
    auto holds = [&](std::uint32_t i) { return b[i].meets({px, py, px, py}); };
    std::vector<std::uint32_t> holding;
    for (std::uint32_t i : at)
      if (holds(i)) holding.push_back(i);
    EXPECT_EQ(index.first_at(px, py, holds), holding.empty() ? -1 : std::ptrdiff_t(holding.front()));
    EXPECT_EQ(index.last_at(px, py, holds), holding.empty() ? -1 : std::ptrdiff_t(holding.back()));
  }
  for (int k = 0; k < 150; ++k) {
    const plan_box e = some_box(rng, 1100, k % 4 == 0 ? 1100 : 40);
    plan_segment s{e.x0, e.y0, e.x1, e.y1, k % 2 == 0 ? 0.0 : 0.01};
    if (k % 5 == 1) std::swap(s.x1, s.x2);
    if (k % 7 == 2) s.y2 = s.y1;  // level
    if (k % 11 == 3) s.x2 = s.x1;  // upright
    if (k % 13 == 4) s.x2 = s.x1, s.y2 = s.y1;  // a point
    index.query(s, got);
    std::vector<std::uint32_t> want;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (!gone[i] && segmentmeets(s, b[i])) want.push_back(std::uint32_t(i));
    expect_covers(got, want, gone);
  }
  for (const plan_segment& s : {plan_segment{nan, 0, 1, 1}, plan_segment{-inf, 4500100, inf, 4500100},
                                plan_segment{-1e308, -1e308, 1e308, 1e308}}) {
    index.query(s, got);
    std::vector<std::uint32_t> all;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (!gone[i] && (segmentmeets(s, b[i]) || std::isnan(s.x1))) all.push_back(std::uint32_t(i));
    expect_covers(got, all, gone);
  }
}

TEST_P(PlanIndex, AnswersEveryItemTheScanFinds) {
  std::mt19937 rng(20261216);
  boxes b = GetParam().make(rng);
  plan_index index;
  index.build(b, GetParam().options);
  ASSERT_EQ(index.size(), b.size());
  std::vector<char> gone(b.size(), 0);
  std::size_t answered = 0, queries = 0;
  check_queries(index, b, gone, rng, answered, queries);
  // It narrows the search on a site of many small boxes.
  if (std::string(GetParam().name) == "RandomBoxes") {
    EXPECT_LT(answered, queries * b.size() / 10);
  }
}

TEST_P(PlanIndex, AppendedAndRemovedItems) {
  std::mt19937 rng(7);
  boxes b = GetParam().make(rng);
  plan_index index;
  index.build(b, GetParam().options);
  std::vector<char> gone(b.size(), 0);
  for (std::size_t i = 0; i < b.size(); i += 3) {
    index.remove(std::uint32_t(i));
    gone[i] = 1;
  }
  boxes more = random_boxes(rng, 200);
  more[0] = plan_box::none();
  more[1] = {499000, 4500500, 502000, 4500501};  // across the whole grid
  more[2] = {600000, 4600000, 600001, 4600001};  // beyond the grid
  for (const plan_box& m : more) {
    EXPECT_EQ(index.append(m), b.size());
    b.push_back(m);
    gone.push_back(0);
  }
  for (std::size_t i = b.size() - 50; i < b.size(); i += 4) {
    index.remove(std::uint32_t(i));
    gone[i] = 1;
  }
  EXPECT_EQ(index.size(), b.size());
  std::size_t answered = 0, queries = 0;
  check_queries(index, b, gone, rng, answered, queries);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PlanIndex, testing::ValuesIn(cases), testcases::ByName());

double turn(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Do the two segments properly cross?
bool crossing(const plan_segment& a, const plan_segment& b) {
  const double d1 = turn(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1);
  const double d2 = turn(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
  const double d3 = turn(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1);
  const double d4 = turn(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
  return ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) && ((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0));
}

// Segments as items: each listed along its length, found by the segments and
// boxes that come within the margins.
TEST(PlanIndexSegments, FindsEverySegmentThatComesNear) {
  std::mt19937 rng(3);
  std::vector<plan_segment> items;
  for (int i = 0; i < 500; ++i) {
    const plan_box e = some_box(rng, 1000, i % 50 == 0 ? 1000 : 15);
    items.push_back({e.x0, e.y0, e.x1, e.y1, 1e-6});
  }
  items[7] = {nan, 0, 1, 1, 0};
  items[8] = {500000, 4500000, inf, 4500000, 0};
  plan_index index;
  index.build(items);
  // Brute force on the segments themselves: every item the query crosses.
  std::vector<std::uint32_t> got;
  std::size_t crossed = 0;
  for (int k = 0; k < 300; ++k) {
    const plan_box e = some_box(rng, 1000, k % 10 == 0 ? 1000 : 30);
    const plan_segment q{e.x0, e.y0, e.x1, e.y1, 1e-6};
    index.query(q, got);
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
    ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const plan_segment& s = items[i];
      const bool near = !std::isfinite(s.x1) || !std::isfinite(s.x2) || crossing(s, q);
      crossed += near;
      if (near) {
        EXPECT_TRUE(std::binary_search(got.begin(), got.end(), std::uint32_t(i)))
            << "segment " << i << " missed by query " << k;
      }
    }
  }
  EXPECT_GT(crossed, 300u);
}

}  // namespace
}  // namespace terrain
