// Working arrays of millions of records (the triangles and points of a large
// survey). Their memory is taken from the system in 2 MiB-aligned blocks
// marked for huge pages where the system offers them: filling such an array
// then costs one page fault per 2 MiB instead of one per 4 KiB, and the
// scattered reads of a triangulation miss the address cache far less. Arrays
// under 2 MiB use the ordinary heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace terrain {

template <class T>
struct large_array_allocator {
  using value_type = T;

  large_array_allocator() noexcept = default;
  template <class U>
  large_array_allocator(const large_array_allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kBlock) {
      const std::size_t size = rounded(bytes);
      if (size > static_cast<std::size_t>(-1) - kBlock) throw std::bad_alloc();
      // Map one block more than needed and give back the parts before and
      // after the first aligned block.
      void* mapped = mmap(nullptr, size + kBlock, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped == MAP_FAILED) throw std::bad_alloc();
      const auto base = reinterpret_cast<std::uintptr_t>(mapped);
      const std::uintptr_t aligned = (base + kBlock - 1) & ~static_cast<std::uintptr_t>(kBlock - 1);
      if (aligned > base) munmap(mapped, aligned - base);
      const std::uintptr_t tail = base + size + kBlock - (aligned + size);
      if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
      madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint only
      return reinterpret_cast<T*>(aligned);
    }
#endif
    return std::allocator<T>().allocate(n);
  }

  void deallocate(T* p, std::size_t n) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kBlock) {
      munmap(p, rounded(bytes));
      return;
    }
#endif
    std::allocator<T>().deallocate(p, n);
  }

  friend bool operator==(const large_array_allocator&, const large_array_allocator&) { return true; }

 private:
  static constexpr std::size_t kBlock = std::size_t{2} << 20;
  static std::size_t rounded(std::size_t bytes) { return (bytes + kBlock - 1) & ~(kBlock - 1); }
};

template <class T>
using large_vector = std::vector<T, large_array_allocator<T>>;

}  // namespace terrain
