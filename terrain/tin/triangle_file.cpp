#include "triangle_file.h"

#include <filesystem>

namespace terrain {

namespace {

// The file as messages name it: the kind, then the name without its folder.
std::string filelabel(const RecordRule& rule, const std::string& path) {
  return std::string(rule.name) + " " + std::filesystem::path(path).filename().string();
}

// Each record's rule, and its numbers in file order.
const RecordRule& ruleof(const triangle*) { return kTriangleRecords; }
const RecordRule& ruleof(const edge*) { return kEdgeRecords; }
void assign(triangle& t, const double* v) {
  t = {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}};
}
void assign(edge& e, const double* v) { e = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}}; }

}  // namespace

template <class Record>
bool TinRecordReader<Record>::open(const std::string& path) {
  const RecordRule& rule = ruleof(static_cast<const Record*>(nullptr));
  return in_.open(path, rule, filelabel(rule, path));
}

template <class Record>
bool TinRecordReader<Record>::next(Record& r) {
  double v[9];
  if (!in_.next(v)) return false;
  assign(r, v);
  return true;
}

template class TinRecordReader<triangle>;
template class TinRecordReader<edge>;

TinRead readtrianglefile(const std::string& path, std::vector<triangle>& triangles,
                         std::string* fault) {
  TriangleReader in;
  if (!in.open(path)) return TinRead::cannotopen;
  triangle t;
  while (in.next(t)) triangles.push_back(t);
  if (in.failed()) {
    triangles.clear();
    if (fault) *fault = in.fault();
    return TinRead::badrecord;
  }
  return TinRead::read;
}

bool writetrianglefile(const std::string& path, const std::vector<triangle>& triangles) {
  TextWriter out;
  if (!out.replace(path)) return false;
  for (const triangle& t : triangles) out.tri(t);
  return out.close();
}

CopyResult copytrianglefile(const std::string& source, const std::string& target,
                            const std::function<bool(const triangle&)>& keep,
                            fileio::write_mode mode, std::string* failure) {
  TextWriter out;
  const auto start = [&] {
    return mode == fileio::write_mode::replace ? out.replace(target) : out.open(target);
  };
  if (!keep) {
    // A file of this run's own, every value printed "%lf" from a finite
    // number below 2^32 in magnitude: reading and printing it again gives
    // the same bytes, so they are copied as they are.
    NumberReader in;
    if (!in.open(source)) return CopyResult::sourcemissing;
    if (!start()) return CopyResult::targetfailed;
    if (!in.copyrest(out)) return CopyResult::sourcemissing;
  } else {
    TriangleReader in;
    if (!in.open(source)) return CopyResult::sourcemissing;
    if (!start()) return CopyResult::targetfailed;
    triangle t;
    while (in.next(t)) {
      if (keep(t)) out.tri(t);
    }
    if (in.failed()) {
      if (failure) *failure = in.fault();
      return CopyResult::badrecord;
    }
  }
  if (!out.close()) {
    if (failure) *failure = out.failure();
    return CopyResult::writefailed;
  }
  return CopyResult::done;
}

}  // namespace terrain
