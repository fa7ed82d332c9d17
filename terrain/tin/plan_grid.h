// A uniform plan grid of item lists, used to find the edges a segment may
// cross and the triangles that may hold a point without scanning every one.
// It only narrows the search: the callers still apply the exact test to each
// candidate, in store order, so the answers are those of the plain scan.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace terrain {

// A closed plan box.
struct plan_box {
  double x0, y0, x1, y1;
  static plan_box none() {
    double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan, nan};
  }
  bool valid() const { return x0 <= x1 && y0 <= y1; }  // false for NaN
};

class plan_grid {
 public:
  // Covers the valid boxes with about one cell per item.
  void setup(const std::vector<plan_box>& boxes) {
    size_t n = 0;
    minx_ = miny_ = std::numeric_limits<double>::infinity();
    double& maxx = maxx_;
    double& maxy = maxy_;
    maxx = maxy = -minx_;
    for (const plan_box& b : boxes) {
      if (!b.valid()) continue;
      ++n;
      minx_ = std::min(minx_, b.x0);
      miny_ = std::min(miny_, b.y0);
      maxx = std::max(maxx, b.x1);
      maxy = std::max(maxy, b.y1);
    }
    nx_ = ny_ = 1;
    cw_ = ch_ = 0;
    if (n == 0) {
      minx_ = miny_ = maxx_ = maxy_ = 0;
      cells_.assign(1, {});
      return;
    }
    double w = maxx - minx_, h = maxy - miny_;
    // Square cells of about one item each; a long thin extent (a single
    // edge, a corridor) is cut along its length only.
    double cell = std::max(std::sqrt(w * h / double(n)), std::max(w, h) / double(n));
    if (cell > 0 && std::isfinite(cell)) {
      nx_ = cell_count(w / cell);
      ny_ = cell_count(h / cell);
    }
    cw_ = w > 0 ? w / double(nx_) : 0;
    ch_ = h > 0 ? h / double(ny_) : 0;
    cells_.assign(size_t(nx_) * size_t(ny_), {});
  }

  // The step at which a segment is cut into pieces that each cover a few
  // cells: the cell size along the axes cut into more than one cell; 0 when
  // there is a single cell.
  double cell_size() const {
    if (nx_ > 1 && ny_ > 1) return std::min(cw_, ch_);
    if (nx_ > 1) return cw_;
    if (ny_ > 1) return ch_;
    return 0;
  }

  // The grid's extent; every box listed lies within it.
  plan_box extent() const {
    return {minx_, miny_, maxx_, maxy_};
  }

  // Number of cells a box covers.
  size_t cells_of(const plan_box& b) const {
    return size_t(col(b.x1) - col(b.x0) + 1) * size_t(row(b.y1) - row(b.y0) + 1);
  }

  // Lists item in every cell the box touches. Items must be added in
  // ascending order so that each cell's list stays ascending.
  void add(uint32_t item, const plan_box& b) {
    long c0 = col(b.x0), c1 = col(b.x1), r0 = row(b.y0), r1 = row(b.y1);
    for (long r = r0; r <= r1; ++r)
      for (long c = c0; c <= c1; ++c) {
        std::vector<uint32_t>& list = cells_[size_t(r) * size_t(nx_) + size_t(c)];
        if (list.empty() || list.back() != item) list.push_back(item);
      }
  }

  // Calls f(item) for every item listed in a cell that the box touches; an
  // item listed in several of them comes once per cell.
  template <class F>
  void visit(const plan_box& b, F f) const {
    long c0 = col(b.x0), c1 = col(b.x1), r0 = row(b.y0), r1 = row(b.y1);
    for (long r = r0; r <= r1; ++r)
      for (long c = c0; c <= c1; ++c)
        for (uint32_t item : cells_[size_t(r) * size_t(nx_) + size_t(c)]) f(item);
  }

  // The ascending list of the cell holding a point.
  const std::vector<uint32_t>& at(double x, double y) const {
    return cells_[size_t(row(y)) * size_t(nx_) + size_t(col(x))];
  }

 private:
  static long cell_count(double v) {
    if (!(v >= 1)) return 1;
    return long(std::min(std::ceil(v), 4096.0));
  }
  // Cell of a coordinate: monotone in the coordinate, so a value between two
  // others lies in a cell between theirs.
  long col(double x) const { return index(x, minx_, cw_, nx_); }
  long row(double y) const { return index(y, miny_, ch_, ny_); }
  static long index(double v, double origin, double size, long count) {
    if (!(size > 0)) return 0;
    double k = std::floor((v - origin) / size);
    if (!(k >= 0)) return 0;  // also NaN
    if (k >= double(count - 1)) return count - 1;
    return long(k);
  }

  double minx_ = 0, miny_ = 0, maxx_ = 0, maxy_ = 0, cw_ = 0, ch_ = 0;
  long nx_ = 1, ny_ = 1;
  std::vector<std::vector<uint32_t>> cells_;
};

}  // namespace terrain
