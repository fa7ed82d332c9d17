// Triangle files (.ttin, .ftin, .tin): one triangle a line,
// "%lf %lf %lf %lf %lf %lf %lf %lf %lf\n" = x1 y1 z1 x2 y2 z2 x3 y3 z3, vertices
// clockwise seen from above; no header, no count. Readers take nine numbers at
// a time with free white space and stop at the first read that meets the end
// of the file (a last line without line end is not used) or finds text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output_file.h"
#include "records.h"

namespace terrain {

// Every triangle of the file, in file order; false when it cannot be opened.
bool readtrianglefile(const std::string& path, std::vector<triangle>& triangles);

// Writes the triangles in order, replacing the file only when all are written;
// false when it cannot be opened or written.
bool writetrianglefile(const std::string& path, const std::vector<triangle>& triangles);

enum class CopyResult {
  done,
  sourcemissing,  // the source cannot be opened
  targetfailed,   // the target cannot be opened
  writefailed,    // writing the target failed; failure names the file and why
};

// Streams the source to the target triangle by triangle, keeping each
// triangle's vertex order, writing those keep() accepts. Without keep() the
// bytes are copied as they are: the source must be a triangle file this run
// wrote, whose values reprint as the same text. The target is replaced only
// when complete (mode replace) or is a work file of one's own written in
// place.
CopyResult copytrianglefile(const std::string& source, const std::string& target,
                            const std::function<bool(const triangle&)>& keep = {},
                            fileio::write_mode mode = fileio::write_mode::replace,
                            std::string* failure = nullptr);

}  // namespace terrain
