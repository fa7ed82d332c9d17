// A small mutation driver for the fuzz targets where libFuzzer is not linked
// in: it runs the target on every seed file, then on a fixed number of
// mutated inputs made from the seeds by a fixed pseudo-random sequence, so
// a run is the same on every machine. A crash or a sanitizer report ends the
// process with an error; the last input tried can be kept for replay.
//
//   TARGET [--mutations N] [--seed S] [--max-size BYTES] [--keep FILE] SEED...
//
// A SEED is a file or a folder of files. --keep writes each input to FILE
// before it runs, so after a crash FILE holds the input that caused it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzzinput.h"

namespace {

using bytes = std::vector<uint8_t>;

bytes read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Characters that change how the suite's readers split and convert text.
const char kTokens[] = "0123456789-+.eE ,\t\r\n()'\";{}:=[]@\\x/*#nN";

class mutator {
 public:
  mutator(const std::vector<bytes>& seeds, uint32_t seed, size_t max_size)
      : seeds_(seeds), rng_(seed), max_size_(max_size) {}

  bytes next() {
    bytes b = seeds_[pick(seeds_.size())];
    int steps = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < steps; ++i) step(b);
    if (b.size() > max_size_) b.resize(max_size_);
    return b;
  }

 private:
  size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

  void step(bytes& b) {
    switch (pick(8)) {
      case 0:  // flip one bit
        if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << pick(8));
        break;
      case 1:  // a token character in place of a byte
        if (!b.empty()) b[pick(b.size())] = static_cast<uint8_t>(kTokens[pick(sizeof kTokens - 1)]);
        break;
      case 2:  // a token character inserted
        b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)),
                 static_cast<uint8_t>(kTokens[pick(sizeof kTokens - 1)]));
        break;
      case 3: {  // a run of bytes deleted
        if (b.empty()) break;
        size_t at = pick(b.size());
        size_t n = 1 + pick(std::min<size_t>(b.size() - at, 64));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
      }
      case 4: {  // a run of bytes repeated elsewhere, many times over at times
        if (b.empty()) break;
        size_t at = pick(b.size());
        size_t n = 1 + pick(std::min<size_t>(b.size() - at, 64));
        bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        size_t times = pick(4) == 0 ? 1 + pick(2000) : 1;
        bytes all;
        for (size_t k = 0; k < times && all.size() < max_size_; ++k) all.insert(all.end(), run.begin(), run.end());
        b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), all.begin(), all.end());
        break;
      }
      case 5:  // cut short
        b.resize(pick(b.size() + 1));
        break;
      case 6: {  // the head of this input before the tail of another seed
        const bytes& o = seeds_[pick(seeds_.size())];
        size_t keep = pick(b.size() + 1);
        size_t from = pick(o.size() + 1);
        b.resize(keep);
        b.insert(b.end(), o.begin() + static_cast<long>(from), o.end());
        break;
      }
      default: {  // a number turned into an extreme one
        static const char* const numbers[] = {"1e308", "-1e308", "nan", "inf", "1e154",
                                              "2147483647", "-2147483648", "0", "-0",
                                              "99999999999999999999", "4.9e-324"};
        const char* n = numbers[pick(std::size(numbers))];
        size_t at = pick(b.size() + 1);
        b.insert(b.begin() + static_cast<long>(at), n, n + std::char_traits<char>::length(n));
        break;
      }
    }
  }

  const std::vector<bytes>& seeds_;
  std::mt19937 rng_;
  size_t max_size_;
};

void run(const bytes& b, const char* keep) {
  if (keep) {
    std::ofstream out(keep, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  LLVMFuzzerTestOneInput(b.data(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  uint32_t seed = 1;
  size_t max_size = 1 << 16;
  const char* keep = nullptr;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--mutations" && i + 1 < argc) mutations = std::atol(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--max-size" && i + 1 < argc) max_size = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
    else if (std::filesystem::is_directory(a)) {
      for (auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(a)) {
      files.push_back(a);
    } else {
      std::fprintf(stderr, "%s: no seed file or folder %s\n", argv[0], a.c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());  // the same order on every machine
  std::vector<bytes> seeds;
  for (auto& f : files) seeds.push_back(read_bytes(f));
  if (seeds.empty()) seeds.push_back({});
  for (auto& s : seeds) run(s, keep);
  mutator m(seeds, seed, max_size);
  for (long i = 0; i < mutations; ++i) run(m.next(), keep);
  std::fprintf(stderr, "%zu seeds and %ld mutations run\n", files.size(), mutations);
  return 0;
}
