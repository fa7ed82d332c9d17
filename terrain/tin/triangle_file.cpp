#include "triangle_file.h"

#include "number_file.h"

namespace terrain {

bool readtrianglefile(const std::string& path, std::vector<triangle>& triangles) {
  NumberReader in;
  if (!in.open(path)) return false;
  triangle t;
  while (in.readtriangle(t) == ReadStatus::complete) triangles.push_back(t);
  return true;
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
  NumberReader in;
  if (!in.open(source)) return CopyResult::sourcemissing;
  TextWriter out;
  const bool opened = mode == fileio::write_mode::replace ? out.replace(target) : out.open(target);
  if (!opened) return CopyResult::targetfailed;
  if (!keep) {
    // A file of this run's own, every value printed "%lf" from a finite
    // number below 2^32 in magnitude: reading and printing it again gives
    // the same bytes, so they are copied as they are.
    if (!in.copyrest(out)) return CopyResult::sourcemissing;
  } else {
    triangle t;
    while (in.readtriangle(t) == ReadStatus::complete) {
      if (keep(t)) out.tri(t);
    }
  }
  if (!out.close()) {
    if (failure) *failure = out.failure();
    return CopyResult::writefailed;
  }
  return CopyResult::done;
}

}  // namespace terrain
