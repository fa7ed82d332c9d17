// What every fuzz target shares: one private folder for the files a reader
// is given, and a quiet standard output (transcripts, progress lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The process's own work folder, made on first use and removed at exit.
const std::string& folder();

// Writes the bytes to `name` in the work folder and answers the file's path.
std::string write_file(const std::string& name, const uint8_t* data, size_t size);

// Sends standard output to /dev/null from now on; readers that talk to a
// command line would otherwise flood the run's log.
void quiet();

}  // namespace fuzz

// The entry point every target defines, as libFuzzer names it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
