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
  if (!out.open(path)) return false;
  for (const triangle& t : triangles) out.tri(t);
  return true;
}

CopyResult copytrianglefile(const std::string& source, const std::string& target,
                            const std::function<bool(const triangle&)>& keep) {
  NumberReader in;
  if (!in.open(source)) return CopyResult::sourcemissing;
  TextWriter out;
  if (!out.open(target)) return CopyResult::targetfailed;
  triangle t;
  while (in.readtriangle(t) == ReadStatus::complete) {
    if (!keep || keep(t)) out.tri(t);
  }
  return CopyResult::done;
}

}  // namespace terrain
