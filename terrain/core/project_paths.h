// Names of a project's files, all derived from its point file path.
#pragma once

#include <string>

namespace terrain {

// The point file path cut before the last "." of its file name, with the
// extension (".set", ".ttin", ".ftin", ".tin") appended. A file name without
// "." keeps its whole path, so a dot in a folder name is never taken for the
// extension's.
std::string derived_path(const std::string& point_file, const std::string& extension);

// Folder of the point sort's work files: TEMP, else TMPDIR, else /tmp.
std::string sort_temp_folder();

// The sort's work files in that folder: "sortwk1.txt" (the points sorted so
// far) and "sortwk2.txt" (the sorted point file).
struct sort_work_files {
  std::string work;    // sortworkfile
  std::string sorted;  // sortedpointfile
};
sort_work_files sort_work_files_of(const std::string& temp_folder);

}  // namespace terrain
