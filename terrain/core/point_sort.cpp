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

bool finite(const point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A point record that is text, or a number no survey holds (inf, nan), makes
// the file unusable.
bool bad_record(number_read_status s, const point3& p, int got) {
  if (s == number_read_status::bad_text) return true;
  return got == 3 && !finite(p);
}

bool stable_before(const point3& a, const point3& b) { return compare3d(a, b) < 0; }

// A point as a work file's "%lf" line reads back.
point3 printed(const point3& p) { return {through_lf(p.x), through_lf(p.y), through_lf(p.z)}; }

}  // namespace

status elevationrange(terrain_host& host, const std::string& point_file, std::string& mine,
                   std::string& maxe) {
  number_reader in;
  if (!in.open(point_file)) {
    host.alert(kPointFileAlert);
    return status::error;
  }
  if (std::string bad = check_record_file(point_file, kPointRecords); !bad.empty()) {
    host.alert(bad + "\n");
    return status::error;
  }
  point3 p;
  int got = 0;
  number_read_status s = in.read_point(p, &got);
  if (bad_record(s, p, got)) {
    host.alert(kNotNumbersAlert);
    return status::error;
  }
  if (got < 3) {
    host.alert(kNoPointsAlert);
    return status::error;
  }
  double lowest = p.z, highest = p.z;
  // Every read counts, the one that meets the end of the file included: a
  // read that finds no further number leaves z as it was.
  while (!in.at_eof()) {
    s = in.read_point(p, &got);
    if (bad_record(s, p, got)) {
      host.alert(kNotNumbersAlert);
      return status::error;
    }
    lowest = std::min(lowest, p.z);
    highest = std::max(highest, p.z);
  }
  mine = preset_text(host, lowest, -1);
  maxe = preset_text(host, highest, 1);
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

// One run of the sort, holding its open files. Given `memory`, the work file
// and the sorted point file are vectors of the values their text would read
// back as, and the result goes there instead of to the files.
class point_sorter {
 public:
  point_sorter(terrain_host& host, const terrain_variant& variant, const sort_settings& settings,
         sorted_points* memory = nullptr)
      : host_(host), variant_(variant), settings_(settings),
        files_(sort_work_files_of(settings.temp_folder)), memory_(memory) {}

  status run();

 private:
  bool bounding_box();
  bool merge_chunk();
  bool filter();
  void merge_in_memory();
  void eliminate_in_memory();
  bool keep(const point3& p) const {
    return !settings_.use_elevation || (!(p.z < mine_) && !(p.z > maxe_));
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
  number_reader points_;
  text_writer sorted_;  // sortedpointfile, open for writing between cycles
  std::vector<point3> chunk_;
  point3 lowest_, highest_;
  std::size_t kept_ = 1;  // points in the work file after the last filter
  sorted_points* memory_;
  std::vector<point3> work_points_, sorted_points_;  // the two files, in memory
};

status point_sorter::run() {
  mine_ = text_to_real(settings_.mine);
  maxe_ = text_to_real(settings_.maxe);

  if (!points_.open(settings_.point_file)) return fail(kPointFileAlert);
  if (std::string bad = check_record_file(settings_.point_file, kPointRecords); !bad.empty())
    return fail((bad + "\n").c_str());
  text_writer work;
  if (!memory_ && !work.open(files_.work)) return fail(kWorkOutputAlert);
  if (!memory_ && !sorted_.open(files_.sorted)) return fail(kSortedOutputAlert);

  // The chunk buffer grows with the chunk; srf sized it from a counting pass
  // over the file, so its one chunk takes every record.
  const std::size_t chunk_limit = variant_.sort_chunk ? variant_.sort_chunk : SIZE_MAX;

  if (!bounding_box()) return status::error;
  points_.rewind();

  // The file's first record starts the points sorted so far, even when its
  // read met the end of the file.
  point3 p;
  int got = 0;
  points_.read_point(p, &got);
  if (memory_) {
    work_points_.assign(1, printed(p));
  } else {
    work.point(p);
    if (!work.close()) return fail(write_failed_alert(kWorkFile, work.failure()));
  }

  // Every later record counts only when its read ended before the end of the
  // file. The chunk holding only the second record is merged like any other
  // (a file of two records keeps its second point).
  number_read_status s = points_.read_point(p, &got);
  if (s == number_read_status::complete) chunk_.push_back(p);
  if (variant_.print_optimizing) host_.print("Optimizing\n");
  if (s == number_read_status::complete) s = points_.read_point(p, &got);

  for (;;) {
    while (s == number_read_status::complete && chunk_.size() < chunk_limit) {
      chunk_.push_back(p);
      s = points_.read_point(p, &got);
    }
    if (!chunk_.empty()) {
      // Any stable sort by compare3d gives the order of the builds' merge and
      // bubble sorts.
      std::stable_sort(chunk_.begin(), chunk_.end(), stable_before);
      if (memory_) {
        merge_in_memory();
      } else {
        if (!merge_chunk()) return status::error;
        if (!filter()) return status::error;
        if (!sorted_.open(files_.sorted)) return fail(kSortedOutputAlert);
      }
      chunk_.clear();
    }
    if (s != number_read_status::complete) break;
  }

  points_.close();
  if (memory_) {
    if (kept_ == 0) return fail(kAllFilteredAlert);
    eliminate_in_memory();
    return status::normal;
  }
  if (!sorted_.close()) return fail(write_failed_alert(kSortedFile, sorted_.failure()));
  if (kept_ == 0) return fail(kAllFilteredAlert);
  if (eliminateduplicates(host_, files_, lowest_, highest_) == status::error) {
    return fail(kDuplicatesFailedAlert);
  }
  return status::normal;
}

bool point_sorter::bounding_box() {
  point3 p;
  int got = 0;
  number_read_status s = points_.read_point(p, &got);
  if (bad_record(s, p, got)) return failed(kNotNumbersAlert);
  if (got < 3) return failed(kNoPointsAlert);
  lowest_ = highest_ = p;
  for (;;) {
    s = points_.read_point(p, &got);
    if (bad_record(s, p, got)) return failed(kNotNumbersAlert);
    if (s != number_read_status::complete) break;
    lowest_.x = std::min(lowest_.x, p.x);
    lowest_.y = std::min(lowest_.y, p.y);
    lowest_.z = std::min(lowest_.z, p.z);
    highest_.x = std::max(highest_.x, p.x);
    highest_.y = std::max(highest_.y, p.y);
    highest_.z = std::max(highest_.z, p.z);
  }
  return true;
}

// The work file merged with the sorted chunk into the sorted point file. On a
// tie the point of the work file goes first: srf ties on plan position
// (compare2d), so the points sorted so far win it; SRFsrf2000 ties only on
// equal x, y and z (compare3d), so the lower z comes first.
bool point_sorter::merge_chunk() {
  number_reader work;
  if (!work.open(files_.work)) {
    sorted_.close();
    return failed(kWorkReadAlert);
  }
  const bool plan = variant_.merge_order_value == merge_order::plan;
  point3 u;
  bool u_left = work.read_point(u) == number_read_status::complete;
  std::size_t c = 0;
  while (u_left || c < chunk_.size()) {
    bool take_u = u_left;
    if (u_left && c < chunk_.size()) {
      take_u = (plan ? compare2d(u, chunk_[c]) : compare3d(u, chunk_[c])) <= 0;
    }
    if (take_u) {
      sorted_.point(u);
      u_left = work.read_point(u) == number_read_status::complete;
    } else {
      sorted_.point(chunk_[c++]);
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
void point_sorter::merge_in_memory() {
  const bool plan = variant_.merge_order_value == merge_order::plan;
  sorted_points_.clear();
  sorted_points_.reserve(work_points_.size() + chunk_.size());
  std::size_t w = 0, c = 0;
  while (w < work_points_.size() || c < chunk_.size()) {
    bool take_u = w < work_points_.size();
    if (take_u && c < chunk_.size()) {
      const point3& u = work_points_[w];
      take_u = (plan ? compare2d(u, chunk_[c]) : compare3d(u, chunk_[c])) <= 0;
    }
    if (take_u) {
      sorted_points_.push_back(work_points_[w++]);
    } else {
      sorted_points_.push_back(printed(chunk_[c++]));
    }
  }
  work_points_.clear();
  for (const point3& q : sorted_points_)
    if (keep(q)) work_points_.push_back(q);
  kept_ = work_points_.size();
  sorted_points_ = {};
}

// eliminateduplicates on the vectors.
void point_sorter::eliminate_in_memory() {
  sorted_points& out = *memory_;
  out.lowest = printed(lowest_);
  out.highest = printed(highest_);
  out.points.clear();
  out.points.reserve(work_points_.size());
  for (std::size_t i = 0; i < work_points_.size(); ++i)
    if (i == 0 || compare2d(work_points_[i], work_points_[i - 1]) != 0)
      out.points.push_back(work_points_[i]);
  work_points_ = {};
}

}  // namespace

status sort_points_in_memory(terrain_host& host, const terrain_variant& variant,
                          const sort_settings& settings, sorted_points& out) {
  point_sorter sorter(host, variant, settings, &out);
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
