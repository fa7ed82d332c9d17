#include "project_paths.h"

#include <cstdlib>

namespace terrain {

std::string derivedpath(const std::string& pointfile, const std::string& extension) {
  const std::size_t slash = pointfile.find_last_of("/\\");
  const std::size_t dot = pointfile.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return pointfile + extension;
  }
  return pointfile.substr(0, dot) + extension;
}

std::string sort_temp_folder() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/tmp";
}

sort_work_files sort_work_files_of(const std::string& tempfolder) {
  std::string folder = tempfolder;
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return {folder + "sortwk1.txt", folder + "sortwk2.txt"};
}

}  // namespace terrain
