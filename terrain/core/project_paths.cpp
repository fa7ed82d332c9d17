/*
 * Builds project and work file paths from string handling and the environment alone; no file is
 * opened or created here.
 */
#include "project_paths.h"

#include <cstdlib>

namespace terrain {

std::string derived_path(const std::string& point_file, const std::string& extension) {
  const std::size_t slash = point_file.find_last_of("/\\");
  const std::size_t dot = point_file.find_last_of('.');
  // A dot before the last separator belongs to a folder: "jobs.v2/site" with ".set" gives
  // "jobs.v2/site.set", not "jobs.set".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return point_file + extension;
  }
  return point_file.substr(0, dot) + extension;
}

std::string sort_temp_folder() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/tmp";
}

sort_work_files sort_work_files_of(const std::string& temp_folder) {
  std::string folder = temp_folder;
  // A separator is added only when missing, so an empty folder gives "/sortwk1.txt".
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return {folder + "sortwk1.txt", folder + "sortwk2.txt"};
}

}  // namespace terrain
