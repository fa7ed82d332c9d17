/*
 * Builds and queries the grid that narrows plan searches. set_grid sizes the cells from the extent
 * of the finite boxes, and build lists each segment in the cells along it. append and remove
 * change the index after a build. Each query gathers cell listings row by row, then finish sorts
 * them, drops removed items and merges in the wide list. removed_ stays empty until the first
 * remove and must then grow with every append.
 */
#include "plan_index.h"

namespace terrain {

namespace {

// Cells along one side of the grid at the most.
constexpr double most_side = 8192;

std::size_t side_count(double v) {
  // NaN or anything below one gives a single cell; otherwise round up and cap, so 3.2 gives 4.
  if (!(v >= 1)) return 1;
  return std::size_t(std::min(std::ceil(v), most_side));
}

}  // namespace

std::size_t plan_index::cell_of(double v, double origin, double size, std::size_t count,
                                std::size_t ifnan) {
  // A zero cell size, from an extent with no width, puts every value in cell 0.
  if (!(size > 0)) return 0;
  const double k = std::floor((v - origin) / size);
  // With ifnan, a NaN lower bound takes the first cell and a NaN upper bound the last, so the
  // range spans the whole axis.
  if (std::isnan(k)) return ifnan;
  if (!(k >= 0)) return 0;
  // The comparison is done in double before the conversion, so a huge quotient clamps instead of
  // overflowing size_t.
  if (k >= double(count - 1)) return count - 1;
  return std::size_t(k);
}

bool plan_index::finite(const plan_box& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

plan_box plan_index::box_of_segment(const plan_segment& s) {
  if (!(std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) &&
        std::isfinite(s.y2) && std::isfinite(s.margin)))
    return plan_box::none();
  return {std::min(s.x1, s.x2) - s.margin, std::min(s.y1, s.y2) - s.margin,
          std::max(s.x1, s.x2) + s.margin, std::max(s.y1, s.y2) + s.margin};
}

void plan_index::set_grid(const plan_box& extent, std::size_t n) {
  x0_ = y0_ = cw_ = ch_ = 0;
  nx_ = ny_ = 1;
  if (n == 0) return;
  const double w = extent.x1 - extent.x0, h = extent.y1 - extent.y0;
  if (!(std::isfinite(w) && std::isfinite(h))) return;  // one cell
  // Square cells of about one item each; a long thin extent (a single edge,
  // a corridor) is cut along its length only.
  const double cell =
      std::max(std::sqrt(w / double(n)) * std::sqrt(h), std::max(w, h) / double(n));
  // For example, w = 100, h = 1, n = 10 gives max(3.16, 10) = 10, so nx = 10 and ny = 1.
  if (cell > 0 && std::isfinite(cell)) {
    nx_ = side_count(w / cell);
    ny_ = side_count(h / cell);
  }
  x0_ = extent.x0;
  y0_ = extent.y0;
  cw_ = w > 0 ? w / double(nx_) : 0;
  ch_ = h > 0 ? h / double(ny_) : 0;
}

void plan_index::build(const std::vector<plan_segment>& segments) {
  // With no wide threshold, every finite segment is listed in its cells however many it crosses.
  build_items(
      segments.size(), [&](std::size_t i) { return box_of_segment(segments[i]); },
      [&](const plan_box&, std::size_t i, auto f) { segment_rows(segments[i], f); },
      options{std::numeric_limits<std::size_t>::max(), 0});
}

void plan_index::add_wide(std::uint32_t item, const plan_box& b) {
  wide_.push_back(item);
  wide_box_.push_back(b.valid() ? b : plan_box::none());  // no box: meets every query
}

std::uint32_t plan_index::append(const plan_box& b) {
  const auto item = std::uint32_t(count_++);
  // Once removal flags exist they must also cover the new item number.
  if (!removed_.empty()) removed_.push_back(0);
  if (!b.valid()) {
    add_wide(item, b);
    return item;
  }
  const cell_range c = cells_of(b);
  // The build's threshold applies but without the budget, so a large appended box always goes
  // wide.
  if ((c.c1 - c.c0 + 1) * (c.r1 - c.r0 + 1) > wide_cells_) {
    add_wide(item, b);
    return item;
  }
  if (added_head_.empty()) added_head_.assign(nx_ * ny_, no_link);
  for (std::size_t r = c.r0; r <= c.r1; ++r)
    for (std::size_t k = r * nx_ + c.c0; k <= r * nx_ + c.c1; ++k) {
      added_.push_back({item, added_head_[k]});
      // The new link becomes the head, so each chain runs from the latest item back.
      added_head_[k] = std::uint32_t(added_.size() - 1);
    }
  return item;
}

void plan_index::remove(std::uint32_t item) {
  if (removed_.empty()) removed_.assign(count_, 0);
  removed_[item] = 1;
}

void plan_index::gather(std::size_t c0, std::size_t c1, std::size_t r,
                        std::vector<std::uint32_t>& out) const {
  const std::size_t k0 = r * nx_ + c0, k1 = r * nx_ + c1;
  // start_ holds cells + 1 entries, so k1 + 1 is always in range.
  out.insert(out.end(), items_.begin() + start_[k0], items_.begin() + start_[k1 + 1]);
  if (added_head_.empty()) return;
  for (std::size_t k = k0; k <= k1; ++k)
    for (std::uint32_t l = added_head_[k]; l != no_link; l = added_[l].next)
      out.push_back(added_[l].item);
}

void plan_index::finish(const plan_box& b, bool sorted, std::vector<std::uint32_t>& out) const {
  // One cell's base list is already ascending with no repeats; several cells can list an item more
  // than once.
  if (!sorted || !added_head_.empty()) {  // the appended items come latest first
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  if (!removed_.empty())
    out.erase(std::remove_if(out.begin(), out.end(), [&](std::uint32_t i) { return removed_[i] != 0; }),
              out.end());
  // Wide items are never in cell lists and wide_ is ascending, so the merge gives one ascending
  // list without repeats.
  const std::size_t mid = out.size();
  for (std::size_t w = 0; w < wide_.size(); ++w)
    if (wide_box_[w].meets(b) && !removed(wide_[w])) out.push_back(wide_[w]);
  if (mid > 0 && mid < out.size())
    std::inplace_merge(out.begin(), out.begin() + std::ptrdiff_t(mid), out.end());
}

void plan_index::query(const plan_box& b, std::vector<std::uint32_t>& out) const {
  out.clear();
  const cell_range c = cells_of(b);
  for (std::size_t r = c.r0; r <= c.r1; ++r) gather(c.c0, c.c1, r, out);
  finish(b, c.c0 == c.c1 && c.r0 == c.r1, out);
}

void plan_index::query(const plan_segment& s, std::vector<std::uint32_t>& out) const {
  out.clear();
  std::size_t rows = 0;
  bool single = true;
  segment_rows(s, [&](std::size_t c0, std::size_t c1, std::size_t r) {
    ++rows;
    single = single && c0 == c1;
    gather(c0, c1, r, out);
  });
  // The listings count as sorted only when they come from one row and one column.
  finish(box_of_segment(s), rows <= 1 && single, out);
}

}  // namespace terrain
