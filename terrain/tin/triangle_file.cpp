/*
 * Reads and writes triangle files and TIN edge files through a record_reader and a text_writer.
 * tin_record_reader chooses its record rule (the file kind's name and its count of numbers) by the
 * record type, and builds each record from one line's numbers. read_triangle_file collects every
 * triangle, emptying the vector on a break or a bad line. write_triangle_file writes through
 * replace and close. copy_triangle_file streams the source to the target, either byte for byte or
 * filtered by keep, and returns before close on each early exit.
 */
#include "triangle_file.h"

#include <filesystem>

namespace terrain {

namespace {

// The file as messages name it: the kind, then the name without its folder.
std::string file_label(const record_rule& rule, const std::string& path) {
  // For example, "Triangle file p.tin" for the path "/data/p.tin".
  return std::string(rule.name) + " " + std::filesystem::path(path).filename().string();
}

// Each record's rule, and its numbers in file order.
const record_rule& rule_of(const triangle*) { return kTriangleRecords; }
const record_rule& rule_of(const edge*) { return kEdgeRecords; }
// v holds x y z of each vertex in file order: nine numbers for a triangle, six for an edge.
void assign(triangle& t, const double* v) {
  t = {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}};
}
void assign(edge& e, const double* v) { e = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}}; }

}  // namespace

template <class Record>
bool tin_record_reader<Record>::open(const std::string& path) {
  const record_rule& rule = rule_of(static_cast<const Record*>(nullptr));
  return in_.open(path, rule, file_label(rule, path));
}

template <class Record>
std::string tin_record_reader<Record>::open_fault(const std::string& path) const {
  return record_file_failure(rule_of(static_cast<const Record*>(nullptr)), "open", path,
                             in_.open_error());
}

template <class Record>
bool tin_record_reader<Record>::next(Record& r) {
  // Sized for the larger record; assign for an edge reads only the first six.
  double v[9];
  if (!in_.next(v)) return false;
  assign(r, v);
  return true;
}

// The members are defined only here, so both record kinds are instantiated here for other files to
// link against.
template class tin_record_reader<triangle>;
template class tin_record_reader<edge>;

tin_read read_triangle_file(const std::string& path, std::vector<triangle>& triangles,
                         std::string* fault, const std::function<bool()>& userbreak) {
  triangle_reader in;
  if (!in.open(path)) {
    if (fault) *fault = in.open_fault(path);
    return tin_read::cannot_open;
  }
  triangle t;
  while (in.next(t)) {
    // Polled before each triangle is stored; a break discards everything read so far.
    if (userbreak && userbreak()) {
      triangles.clear();
      return tin_read::userbreak;
    }
    triangles.push_back(t);
  }
  // next gives false both at the end of the file and at a bad line; failed() tells the two apart.
  if (in.failed()) {
    triangles.clear();
    if (fault) *fault = in.fault();
    return tin_read::bad_record;
  }
  return tin_read::read;
}

bool write_triangle_file(const std::string& path, const std::vector<triangle>& triangles) {
  text_writer out;
  if (!out.replace(path)) return false;
  for (const triangle& t : triangles) out.tri(t);
  return out.close();
}

copy_result copy_triangle_file(const std::string& source, const std::string& target,
                            const std::function<bool(const triangle&)>& keep,
                            fileio::write_mode mode, std::string* failure,
                            const std::function<bool()>& userbreak) {
  // Given up unclosed, the writer leaves the target as it was.
  text_writer out;
  // start is called only after the source has opened, so a missing source never touches the
  // target.
  const auto start = [&] {
    return mode == fileio::write_mode::replace ? out.replace(target) : out.open(target);
  };
  const auto target_failed = [&] {
    if (failure) *failure = out.failure();
    return copy_result::target_failed;
  };
  if (!keep) {
    // A file of this run's own, every value printed "%lf" from a finite
    // number below 2^32 in magnitude: reading and printing it again gives
    // the same bytes, so they are copied as they are.
    number_reader in;
    if (!in.open(source)) return copy_result::source_missing;
    if (!start()) return target_failed();
    bool broken = false;
    // A failing byte copy is reported as source_missing, the same result as an unopened source.
    if (!in.copy_rest(out, userbreak, &broken)) return copy_result::source_missing;
    if (broken) return copy_result::userbreak;
  } else {
    triangle_reader in;
    if (!in.open(source)) return copy_result::source_missing;
    if (!start()) return target_failed();
    triangle t;
    bool kept = false;
    while (in.next(t)) {
      if (userbreak && userbreak()) return copy_result::userbreak;
      if (keep(t)) {
        out.tri(t);
        kept = true;
      }
    }
    if (in.failed()) {
      if (failure) *failure = in.fault();
      return copy_result::bad_record;
    }
    // Returning here skips close, so the target is left as it was.
    if (!kept) return copy_result::none_kept;
  }
  // close polls userbreak too; broken() separates a break from a write failure.
  if (!out.close(userbreak)) {
    if (out.broken()) return copy_result::userbreak;
    if (failure) *failure = out.failure();
    return copy_result::write_failed;
  }
  return copy_result::done;
}

}  // namespace terrain
