// The plan index of the TIN kernel: which items (triangles, edges, boundary
// segments) lie near a point, a box or a segment in plan, without scanning
// every one.
//
// A uniform grid of cells, about one item a cell, over the extent of the
// items' finite plan boxes. The cell of a coordinate is a monotone function
// of it (clamped to the grid), so an item listed in every cell its box
// touches is listed in the cell of every point of its box. Items are listed
// in one array (cell by cell, each cell's list ascending) with the cells'
// starts beside it. An item whose box would fill many cells (a sliver across
// the site) or is not a box at all (NaN) sits in the "wide" list instead,
// which every query merges in.
//
// Queries answer candidates in ascending item order, each once: the items of
// the cells the query touches, and the wide items whose box meets the query's
// own box (all wide items without a box). The index only narrows the search:
// the caller applies its exact test to the candidates in that order, so
// "first" and "last" rules give the answers of the plain scan.
//
// Items may be appended after the build (in the grid of the build, listed
// beside the cells' own lists) and marked removed; removed items are never
// answered.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace terrain {

// A closed plan box.
struct plan_box {
  double x0, y0, x1, y1;
  static plan_box none() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan, nan};
  }
  bool valid() const { return x0 <= x1 && y0 <= y1; }  // false for NaN
  // Closed overlap; true when either holds a NaN (nothing can be ruled out).
  bool meets(const plan_box& o) const {
    return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0);
  }
};

// A plan segment and the distance around it that counts as "on" it.
struct plan_segment {
  double x1, y1, x2, y2;
  double margin = 0;
};

struct plan_index_options {
  static constexpr std::size_t default_wide_cells = 64;
  // An item whose box touches more cells than this goes to the wide list...
  std::size_t wide_cells = default_wide_cells;
  // ...unless, taken smallest first, its cells fit in this many entries.
  std::size_t wide_budget = 0;
};

class plan_index {
 public:
  using options = plan_index_options;
  static constexpr std::size_t default_wide_cells = options::default_wide_cells;

  // Item i has the box box_of(i), for i < n; a box that is not valid makes a
  // wide item.
  template <class BoxOf>
  void build(std::size_t n, BoxOf box_of, options o = {});
  void build(const std::vector<plan_box>& boxes, options o = {}) {
    build(boxes.size(), [&](std::size_t i) { return boxes[i]; }, o);
  }
  // Item i is the segment segments[i], listed in the cells along it (within
  // its margin) however many they are; one with a coordinate that is not
  // finite is a wide item without box.
  void build(const std::vector<plan_segment>& segments);

  // Appends an item after the build; its number is the next one.
  std::uint32_t append(const plan_box& b);
  void remove(std::uint32_t item);
  bool removed(std::uint32_t item) const { return !removed_.empty() && removed_[item] != 0; }
  std::size_t size() const { return count_; }
  std::size_t wide_count() const { return wide_.size(); }

  // Candidates for a box (NaN coordinates: every item).
  void query(const plan_box& b, std::vector<std::uint32_t>& out) const;
  // Candidates for the points within margin of the segment.
  void query(const plan_segment& s, std::vector<std::uint32_t>& out) const;

  // The first / last candidate for the point (x, y) that accept(item) takes,
  // or -1 (a NaN coordinate: every item is a candidate).
  template <class Accept>
  std::ptrdiff_t first_at(double x, double y, Accept accept) const {
    return find_at<false>(x, y, accept);
  }
  template <class Accept>
  std::ptrdiff_t last_at(double x, double y, Accept accept) const {
    return find_at<true>(x, y, accept);
  }

 private:
  struct cell_range {
    std::size_t c0, c1, r0, r1;
  };
  // Sizes the grid over the extent of n finite boxes.
  void set_grid(const plan_box& extent, std::size_t n);
  static plan_box box_of_segment(const plan_segment& s);
  static bool finite(const plan_box& b);
  // Items that box_of and cells_of give; kind(i) is listed, wide or large
  // (the wide list unless the budget takes it).
  template <class BoxOf, class RowsOf>
  void build_items(std::size_t n, BoxOf box_of, RowsOf rows_of, options o);
  std::size_t col_lo(double x) const { return cell_of(x, x0_, cw_, nx_, 0); }
  std::size_t col_hi(double x) const { return cell_of(x, x0_, cw_, nx_, nx_ - 1); }
  std::size_t row_lo(double y) const { return cell_of(y, y0_, ch_, ny_, 0); }
  std::size_t row_hi(double y) const { return cell_of(y, y0_, ch_, ny_, ny_ - 1); }
  static std::size_t cell_of(double v, double origin, double size, std::size_t count,
                             std::size_t ifnan);
  cell_range cells_of(const plan_box& b) const {
    return {col_lo(b.x0), col_hi(b.x1), row_lo(b.y0), row_hi(b.y1)};
  }
  // Calls f(first column, last column, row) for the cells along the segment.
  template <class F>
  void segment_rows(const plan_segment& s, F f) const;
  void add_wide(std::uint32_t item, const plan_box& b);
  // Every listing of the cells in the range (base and appended), unsorted.
  void gather(std::size_t c0, std::size_t c1, std::size_t r,
              std::vector<std::uint32_t>& out) const;
  // Sorts the listings (unless they come from one cell) and merges in the
  // wide items whose box meets b, leaving out removed items.
  void finish(const plan_box& b, bool sorted, std::vector<std::uint32_t>& out) const;

  template <bool from_end, class Accept>
  std::ptrdiff_t find_at(double x, double y, Accept& accept) const;

  double x0_ = 0, y0_ = 0, cw_ = 0, ch_ = 0;
  std::size_t nx_ = 1, ny_ = 1;
  std::size_t count_ = 0;
  std::size_t wide_cells_ = default_wide_cells;
  std::vector<std::uint32_t> start_{0, 0};  // cell k lists items_[start_[k] .. start_[k + 1])
  std::vector<std::uint32_t> items_;
  std::vector<std::uint32_t> wide_;         // ascending
  std::vector<plan_box> wide_box_;          // beside wide_
  // Appended items by cell, each cell's a chain from the latest back:
  // added_head_[k] is the first link (none: no_link), a link holds the item
  // and the next link. Empty until an item is appended.
  static constexpr std::uint32_t no_link = 0xffffffffu;
  struct link {
    std::uint32_t item, next;
  };
  std::vector<std::uint32_t> added_head_;
  std::vector<link> added_;
  std::vector<std::uint8_t> removed_;              // empty until an item is removed
};

template <class BoxOf>
void plan_index::build(std::size_t n, BoxOf box_of, options o) {
  build_items(
      n, box_of,
      [this](const plan_box& b, std::size_t, auto f) {
        const cell_range c = cells_of(b);
        for (std::size_t r = c.r0; r <= c.r1; ++r) f(c.c0, c.c1, r);
      },
      o);
}

template <class F>
void plan_index::segment_rows(const plan_segment& s, F f) const {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const plan_box whole = box_of_segment(s);
  if (!finite(whole) || !std::isfinite(dx) || !std::isfinite(dy)) {
    const cell_range c = cells_of(whole);
    for (std::size_t r = c.r0; r <= c.r1; ++r) f(c.c0, c.c1, r);
    return;
  }
  // Rounding allowance of the cell bounds and the crossing points, far
  // above a few units in the last place of the coordinates.
  const double slack =
      1e-10 * (std::fabs(s.x1) + std::fabs(s.y1) + std::fabs(s.x2) + std::fabs(s.y2) +
               std::fabs(x0_) + std::fabs(y0_) + cw_ * double(nx_) + ch_ * double(ny_));
  const double m = s.margin + slack;
  const std::size_t r0 = row_lo(whole.y0 - slack), r1 = row_hi(whole.y1 + slack);
  for (std::size_t r = r0; r <= r1; ++r) {
    // The part of the segment within the row's band of y, widened by m
    // (the edge rows reach out for ever, as the cell function clamps).
    const double lo = r == 0 ? -INFINITY : y0_ + double(r) * ch_ - m;
    const double hi = r + 1 == ny_ ? INFINITY : y0_ + double(r + 1) * ch_ + m;
    double t0 = 0, t1 = 1;
    if (dy == 0) {
      if (!(lo <= s.y1 && s.y1 <= hi)) continue;
    } else {
      t0 = (lo - s.y1) / dy;
      t1 = (hi - s.y1) / dy;
      if (t0 > t1) std::swap(t0, t1);
      t0 = std::max(t0, 0.0);
      t1 = std::min(t1, 1.0);
      if (!(t0 <= t1)) continue;
    }
    const double xa = t0 == 0 ? s.x1 : t0 == 1 ? s.x2 : s.x1 + t0 * dx;
    const double xb = t1 == 0 ? s.x1 : t1 == 1 ? s.x2 : s.x1 + t1 * dx;
    f(col_lo(std::min(xa, xb) - m), col_hi(std::max(xa, xb) + m), r);
  }
}

template <class BoxOf, class RowsOf>
void plan_index::build_items(std::size_t n, BoxOf box_of, RowsOf rows_of, options o) {
  *this = plan_index();
  count_ = n;
  wide_cells_ = o.wide_cells;
  plan_box extent{INFINITY, INFINITY, -INFINITY, -INFINITY};
  std::size_t listed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const plan_box b = box_of(i);
    if (!b.valid() || !finite(b)) continue;
    ++listed;
    extent = {std::min(extent.x0, b.x0), std::min(extent.y0, b.y0), std::max(extent.x1, b.x1),
              std::max(extent.y1, b.y1)};
  }
  set_grid(extent, listed);

  enum : std::uint8_t { in_cells, in_wide };
  std::vector<std::uint8_t> kind(n, in_cells);
  std::vector<std::pair<std::size_t, std::uint32_t>> large;  // cells touched, item
  const std::size_t cells = nx_ * ny_;
  start_.assign(cells + 1, 0);
  // Counts each cell's entries in start_[k].
  auto count = [&](std::size_t c0, std::size_t c1, std::size_t r) {
    for (std::size_t c = c0; c <= c1; ++c) ++start_[r * nx_ + c];
  };
  for (std::size_t i = 0; i < n; ++i) {
    const plan_box b = box_of(i);
    if (!b.valid()) {
      kind[i] = in_wide;
      continue;
    }
    const cell_range c = cells_of(b);
    const std::size_t touched = (c.c1 - c.c0 + 1) * (c.r1 - c.r0 + 1);
    if (touched > o.wide_cells) {
      kind[i] = in_wide;
      if (o.wide_budget > 0) large.emplace_back(touched, std::uint32_t(i));
      continue;
    }
    rows_of(b, i, count);
  }
  if (!large.empty()) {
    std::sort(large.begin(), large.end());
    std::size_t budget = o.wide_budget;
    for (const auto& [touched, i] : large) {
      if (touched > budget) break;
      budget -= touched;
      kind[i] = in_cells;
      rows_of(box_of(i), i, count);
    }
  }
  // start_[k] becomes the end of cell k's list...
  for (std::size_t k = 1; k < cells; ++k) start_[k] += start_[k - 1];
  start_[cells] = start_[cells - 1];
  items_.resize(start_[cells]);
  // ...and, filled from the last item down and each list from its end, the
  // start of an ascending list.
  for (std::size_t i = n; i-- > 0;) {
    if (kind[i] != in_cells) continue;
    rows_of(box_of(i), i, [&](std::size_t c0, std::size_t c1, std::size_t r) {
      for (std::size_t c = c0; c <= c1; ++c) items_[--start_[r * nx_ + c]] = std::uint32_t(i);
    });
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (kind[i] == in_wide) add_wide(std::uint32_t(i), box_of(i));
  }
}

// The point's cell (its own list, then the appended items, all later) merged
// with the wide list, from the front or from the end.
template <bool from_end, class Accept>
std::ptrdiff_t plan_index::find_at(double x, double y, Accept& accept) const {
  if (std::isnan(x) || std::isnan(y)) {  // no cell: every item is a candidate
    for (std::size_t j = 0; j < count_; ++j) {
      const auto i = std::uint32_t(from_end ? count_ - 1 - j : j);
      if (!removed(i) && accept(i)) return std::ptrdiff_t(i);
    }
    return -1;
  }
  const std::size_t k = row_lo(y) * nx_ + col_lo(x);
  const std::uint32_t* lo = items_.data() + start_[k];
  const std::uint32_t* hi = items_.data() + start_[k + 1];
  std::vector<std::uint32_t> cell;  // with appended items: the whole cell, ascending
  if (!added_head_.empty() && added_head_[k] != no_link) {
    cell.assign(lo, hi);
    const std::size_t own = cell.size();
    for (std::uint32_t l = added_head_[k]; l != no_link; l = added_[l].next)
      cell.push_back(added_[l].item);
    std::reverse(cell.begin() + std::ptrdiff_t(own), cell.end());
    lo = cell.data();
    hi = lo + cell.size();
  }
  const std::uint32_t* wlo = wide_.data();
  const std::uint32_t* whi = wlo + wide_.size();
  const plan_box at{x, y, x, y};
  for (;;) {
    bool in_cell;
    if (lo == hi) {
      if (wlo == whi) return -1;
      in_cell = false;
    } else if (wlo == whi) {
      in_cell = true;
    } else {
      in_cell = from_end ? hi[-1] > whi[-1] : *lo < *wlo;
    }
    std::uint32_t i;
    if (in_cell) {
      i = from_end ? *--hi : *lo++;
    } else {
      const std::uint32_t* w = from_end ? --whi : wlo++;
      if (!wide_box_[std::size_t(w - wide_.data())].meets(at)) continue;
      i = *w;
    }
    if (removed(i)) continue;
    if (accept(i)) return std::ptrdiff_t(i);
  }
}

}  // namespace terrain
