#include "point_sort.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "status.h"
#include "number_file.h"
#include "record_check.h"

namespace terrain {

namespace {

constexpr const char* kPointFileAlert =
    "Could not open point file for reading.  Command terminates.\n";
constexpr const char* kWorkOutputAlert =
    "Could not open sort work file #1 for output.  Command terminates.\n";
constexpr const char* kSortedOutputAlert =
    "Could not open sorted point file for output.  Command terminates.\n";
constexpr const char* kWorkReadAlert =
    "Could not open sort work file #1 for reading.  Command terminates.\n";
constexpr const char* kSortedInputAlert =
    "Could not open sorted point file for input.  Command terminates.\n";
constexpr const char* kDuplicatesWorkAlert =
    "Could not open sort work file #1 file for reading.  Command terminates.\n";
constexpr const char* kDuplicatesSortedAlert =
    "Could not open sorted point file for writing.  Program will abend.\n";
constexpr const char* kDuplicatesFailedAlert =
    "Error eliminating duplicate points.  Command terminates.\n";
constexpr const char* kWorkFile = "sort work file #1";
constexpr const char* kSortedFile = "sorted point file";

// compare3d as an ordering the sorts inline.
constexpr auto before3d = [](const point3& a, const point3& b) { return compare3d(a, b) < 0; };

// A point as a work file's "%lf" line reads back.
point3 printed(const point3& p) { return {through_lf(p.x), through_lf(p.y), through_lf(p.z)}; }

// Why the records cannot be sorted (the alert), or empty: the first bad
// line, a field the number reader takes for text, no record at all.
std::string unusable(const point_records& r) {
  if (!r.fault.empty()) return r.fault + "\n";
  if (r.number_text) return kNotNumbersAlert;
  if (r.points.empty()) return kNoPointsAlert;
  return "";
}

}  // namespace

status elevationrange(terrain_host& host, const std::string& point_file, std::string& mine,
                   std::string& maxe, point_records* read) {
  point_records own;
  point_records& r = read ? *read : own;
  if (!read_point_records(point_file, r)) {
    host.alert(kPointFileAlert);
    return status::error;
  }
  if (const std::string bad = unusable(r); !bad.empty()) {
    r = point_records{};
    host.alert(bad);
    return status::error;
  }
  // Every record counts, a last one without its line end included.
  mine = preset_text(host, r.lowest.z, -1);
  maxe = preset_text(host, r.highest.z, 1);
  return status::ok;
}

std::string preset_text(terrain_host& host, double value, int outward) {
  std::string text = host.format_real(value);
  const double shown = text_to_real(text);
  if (outward < 0 ? !(shown > value) : !(shown < value)) return text;
  // Rounded inward: one unit of the shown precision further out, which the
  // host's rounding then shows exactly.
  const std::size_t dot = text.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  const double unit = std::pow(10.0, -decimals);
  std::string wider = host.format_real(outward < 0 ? shown - unit : shown + unit);
  return wider.empty() ? text : wider;
}

namespace {

// One run of the sort. The point file is read once into records; the file's
// first record starts the points sorted so far, the records after it are
// taken in chunks of consecutive records, each sorted and merged with the
// points sorted so far. Given `memory`, the work file and the sorted point
// file are vectors of the values their text would read back as, and the
// result goes there instead of to the files.
class point_sorter {
 public:
  point_sorter(terrain_host& host, const terrain_variant& variant, const sort_settings& settings,
         sorted_points* memory = nullptr, point_records* read = nullptr)
      : host_(host), variant_(variant), settings_(settings),
        files_(sort_work_files_of(settings.temp_folder)), memory_(memory), read_(read) {}

  status run();

 private:
  bool take_records();
  void sort_one_chunk();
  bool merge_chunk(const point3* chunk, std::size_t count);
  bool filter();
  void merge_in_memory(const point3* chunk, std::size_t count);
  void eliminate_in_memory(large_vector<point3>& points);
  bool keep(const point3& p) const {
    return !settings_.use_elevation || (!(p.z < mine_) && !(p.z > maxe_));
  }
  // The file's first record goes before the first point of the chunk that
  // it does not rank after: srf ties on plan position (compare2d), so the
  // points sorted so far win it; SRFsrf2000 ties only on equal x, y and z
  // (compare3d), so the lower z comes first.
  bool work_first(const point3& u, const point3& c) const {
    return (variant_.merge_order_value == merge_order::plan ? compare2d(u, c) : compare3d(u, c)) <= 0;
  }
  status fail(const std::string& alert) {
    host_.alert(alert);
    return status::error;
  }
  bool failed(const std::string& alert) {
    host_.alert(alert);
    return false;
  }

  terrain_host& host_;
  const terrain_variant& variant_;
  const sort_settings& settings_;
  sort_work_files files_;
  double mine_ = 0;
  double maxe_ = 0;
  point_records records_;
  text_writer sorted_;  // sortedpointfile, open for writing between cycles
  std::size_t kept_ = 1;  // points in the work file after the last filter
  sorted_points* memory_;
  point_records* read_;
  std::vector<point3> work_points_, sorted_points_;  // the two files, in memory
};

// The records of the point file: those elevationrange kept while the file
// is unchanged, else read now. False after the alert when it cannot be
// opened or holds a bad line.
bool point_sorter::take_records() {
  if (read_ && records_still_current(*read_, settings_.point_file)) {
    records_ = std::move(*read_);
    *read_ = point_records{};
  } else if (!read_point_records(settings_.point_file, records_)) {
    return failed(kPointFileAlert);
  }
  if (!records_.fault.empty()) return failed(records_.fault + "\n");
  return true;
}

status point_sorter::run() {
  mine_ = text_to_real(settings_.mine);
  maxe_ = text_to_real(settings_.maxe);

  if (!take_records()) return status::error;
  text_writer work;
  if (!memory_ && !work.open(files_.work)) return fail(kWorkOutputAlert);
  if (!memory_ && !sorted_.open(files_.sorted)) return fail(kSortedOutputAlert);
  if (const std::string bad = unusable(records_); !bad.empty()) return fail(bad);

  large_vector<point3>& points = records_.points;
  const std::size_t n = points.size();
  // srf sized its chunk from a counting pass over the file, so its one chunk
  // takes every record after the first.
  const std::size_t chunk_limit = variant_.sort_chunk ? variant_.sort_chunk : SIZE_MAX;

  if (memory_ && n - 1 <= chunk_limit) {
    if (variant_.print_optimizing) host_.print("Optimizing\n");
    sort_one_chunk();
    if (kept_ == 0) return fail(kAllFilteredAlert);
    eliminate_in_memory(points);
    return status::normal;
  }

  // The file's first record starts the points sorted so far; the chunks
  // follow, consecutive runs of records sorted by compare3d (any stable sort
  // gives the order of the builds' merge and bubble sorts).
  if (memory_) {
    work_points_.assign(1, printed(points[0]));
  } else {
    work.point(points[0]);
    if (!work.close()) return fail(write_failed_alert(kWorkFile, work.failure()));
  }
  if (variant_.print_optimizing) host_.print("Optimizing\n");
  for (std::size_t first = 1; first < n;) {
    const std::size_t count = std::min(chunk_limit, n - first);
    point3* chunk = points.data() + first;
    std::stable_sort(chunk, chunk + count, before3d);
    if (memory_) {
      merge_in_memory(chunk, count);
    } else {
      if (!merge_chunk(chunk, count)) return status::error;
      if (!filter()) return status::error;
      if (!sorted_.open(files_.sorted)) return fail(kSortedOutputAlert);
    }
    first += count;
  }

  if (memory_) {
    if (kept_ == 0) return fail(kAllFilteredAlert);
    points.assign(work_points_.begin(), work_points_.end());
    work_points_ = std::vector<point3>();
    eliminate_in_memory(points);
    return status::normal;
  }
  if (!sorted_.close()) return fail(write_failed_alert(kSortedFile, sorted_.failure()));
  if (kept_ == 0) return fail(kAllFilteredAlert);
  if (eliminateduplicates(host_, files_, records_.lowest, records_.highest) ==
      status::error) {
    return fail(kDuplicatesFailedAlert);
  }
  return status::normal;
}

// The whole sort in place when one chunk takes every record after the
// first: the chunk sorted, the first record put where the merge puts it,
// every point printed, the elevation filter applied. What the merge and the
// filter of the cycle give, without the copies.
void point_sorter::sort_one_chunk() {
  large_vector<point3>& points = records_.points;
  const std::size_t n = points.size();
  const point3 first = records_.as_printed ? points[0] : printed(points[0]);
  points[0] = first;
  if (n < 2) return;  // no chunk: nothing is merged or filtered
  // Records equal by compare3d have the same values, unless one holds a
  // negative zero where the other a zero: only then does the order among
  // equals show, and the sort must keep the file's.
  if (records_.negative_zero) {
    std::stable_sort(points.begin() + 1, points.end(), before3d);
  } else {
    std::sort(points.begin() + 1, points.end(), before3d);
  }
  // The merge writes the first record before the first chunk point it does
  // not rank after; the chunk is in compare3d order, so those it ranks
  // after come first.
  const auto place = std::partition_point(points.begin() + 1, points.end(),
                                          [&](const point3& c) { return !work_first(first, c); });
  std::rotate(points.begin(), points.begin() + 1, place);
  if (!records_.as_printed) {
    const auto at = static_cast<std::size_t>(place - points.begin()) - 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (i != at) points[i] = printed(points[i]);
    }
  }
  if (settings_.use_elevation) {
    points.erase(std::remove_if(points.begin(), points.end(), [&](const point3& p) { return !keep(p); }),
                 points.end());
  }
  kept_ = points.size();
}

// The work file merged with the sorted chunk into the sorted point file.
bool point_sorter::merge_chunk(const point3* chunk, std::size_t count) {
  number_reader work;
  if (!work.open(files_.work)) {
    sorted_.close();
    return failed(kWorkReadAlert);
  }
  point3 u;
  bool u_left = work.read_point(u) == number_read_status::complete;
  std::size_t c = 0;
  while (u_left || c < count) {
    bool take_u = u_left;
    if (u_left && c < count) take_u = work_first(u, chunk[c]);
    if (take_u) {
      sorted_.point(u);
      u_left = work.read_point(u) == number_read_status::complete;
    } else {
      sorted_.point(chunk[c++]);
    }
  }
  work.close();
  if (!sorted_.close()) return failed(write_failed_alert(kSortedFile, sorted_.failure()));
  return true;
}

// The merged points back into the work file, less those outside the
// elevation range when the filter is on.
bool point_sorter::filter() {
  text_writer work;
  if (!work.open(files_.work)) return failed(kWorkOutputAlert);
  number_reader sorted;
  if (!sorted.open(files_.sorted)) return failed(kSortedInputAlert);
  point3 p;
  kept_ = 0;
  while (sorted.read_point(p) == number_read_status::complete) {
    if (!keep(p)) continue;
    work.point(p);
    ++kept_;
  }
  if (!work.close()) return failed(write_failed_alert(kWorkFile, work.failure()));
  return true;
}

// merge_chunk and filter on the vectors: the points sorted so far (as read
// back) merged with the chunk (as read from the point file, each printed on
// its way out), then those the elevation filter keeps back into the work.
void point_sorter::merge_in_memory(const point3* chunk, std::size_t count) {
  sorted_points_.clear();
  sorted_points_.reserve(work_points_.size() + count);
  std::size_t w = 0, c = 0;
  while (w < work_points_.size() || c < count) {
    bool take_u = w < work_points_.size();
    if (take_u && c < count) take_u = work_first(work_points_[w], chunk[c]);
    if (take_u) {
      sorted_points_.push_back(work_points_[w++]);
    } else {
      sorted_points_.push_back(printed(chunk[c++]));
    }
  }
  work_points_.clear();
  for (const point3& q : sorted_points_)
    if (keep(q)) work_points_.push_back(q);
  kept_ = work_points_.size();
  sorted_points_ = std::vector<point3>();
}

// eliminateduplicates on the vector, in place: a point stays unless it
// repeats the plan position of the point before it.
void point_sorter::eliminate_in_memory(large_vector<point3>& points) {
  sorted_points& out = *memory_;
  out.lowest = printed(records_.lowest);
  out.highest = printed(records_.highest);
  std::size_t kept = 0;
  point3 before;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const point3 p = points[i];
    if (i == 0 || compare2d(p, before) != 0) points[kept++] = p;
    before = p;
  }
  points.resize(kept);
  out.points = std::move(points);
}

}  // namespace

status sort_points_in_memory(terrain_host& host, const terrain_variant& variant,
                          const sort_settings& settings, sorted_points& out, point_records* read) {
  point_sorter sorter(host, variant, settings, &out, read);
  return sorter.run();
}

status sortpoints(terrain_host& host, const terrain_variant& variant, const sort_settings& settings) {
  point_sorter sorter(host, variant, settings);
  return sorter.run();
}

status eliminateduplicates(terrain_host& host, const sort_work_files& files, const point3& lowest,
                        const point3& highest) {
  number_reader work;
  if (!work.open(files.work)) {
    host.alert(kDuplicatesWorkAlert);
    return status::error;
  }
  text_writer sorted;
  if (!sorted.open(files.sorted)) {
    host.alert(kDuplicatesSortedAlert);
    return status::error;
  }
  sorted.point(lowest);
  sorted.point(highest);
  // The work file went through "%lf" text, so the plan test compares the
  // values as printed.
  point3 before, p;
  if (work.read_point(before) == number_read_status::complete) {
    sorted.point(before);
    while (work.read_point(p) == number_read_status::complete) {
      if (compare2d(p, before) != 0) sorted.point(p);
      before = p;
    }
  }
  if (!sorted.close()) {
    host.alert(write_failed_alert(kSortedFile, sorted.failure()));
    return status::error;
  }
  return status::ok;
}

void mergeruns(point3* records, int first, int middle, int last) {
  std::vector<point3> merged;
  merged.reserve(static_cast<std::size_t>(last - first + 1));
  int left = first, right = middle + 1;
  while (left <= middle && right <= last) {
    // The right run's record goes first only when the left one ranks after it.
    if (compare3d(records[left], records[right]) > 0) {
      merged.push_back(records[right++]);
    } else {
      merged.push_back(records[left++]);
    }
  }
  while (left <= middle) merged.push_back(records[left++]);
  while (right <= last) merged.push_back(records[right++]);
  std::copy(merged.begin(), merged.end(), records + first);
}

void mergesort(point3* records, int first, int last) {
  if (first >= last) return;
  const int middle = (first + last) / 2;
  mergesort(records, first, middle);
  mergesort(records, middle + 1, last);
  mergeruns(records, first, middle, last);
}

void bubblesort(point3* records, int last) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i < last; ++i) {
      if (compare3d(records[i], records[i + 1]) > 0) {
        std::swap(records[i], records[i + 1]);
        swapped = true;
      }
    }
  }
}

}  // namespace terrain
