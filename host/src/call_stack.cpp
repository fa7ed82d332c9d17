#include "call_stack.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace cadhost {
namespace {

// The lowest address of the calling thread's stack and its size (the stack
// grows down, toward the lowest address); a size of 0 when unknown.
struct stack_bounds {
  std::uintptr_t low = 0;
  std::size_t size = 0;
};

stack_bounds find_bounds() {
  stack_bounds b;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return b;
  void* addr = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr && size) {
    b.low = reinterpret_cast<std::uintptr_t>(addr);
    b.size = size;
  }
  pthread_attr_destroy(&attr);
  return b;
}

const stack_bounds& bounds() {
  thread_local const stack_bounds b = find_bounds();
  return b;
}

}  // namespace

std::size_t stack_left() {
  const stack_bounds& b = bounds();
  if (b.size == 0) return SIZE_MAX;
  // The frame, not a local: an instrumented build may keep locals elsewhere.
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return here > b.low ? here - b.low : 0;
}

bool stack_nearly_full() {
  const stack_bounds& b = bounds();
  if (b.size == 0) return false;
  std::size_t keep = std::min<std::size_t>(b.size / 4, std::size_t{1} << 20);
  return stack_left() < keep;
}

void run_on_stack(std::size_t bytes, const std::function<void()>& work) {
  struct job {
    const std::function<void()>* work;
    std::exception_ptr failure;
  } j{&work, nullptr};
  auto body = [](void* p) -> void* {
    auto* jp = static_cast<job*>(p);
    try {
      (*jp->work)();
    } catch (...) {
      jp->failure = std::current_exception();
    }
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0;
  if (started) {
    started = pthread_attr_setstacksize(&attr, bytes) == 0 &&
              pthread_create(&thread, &attr, body, &j) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) {
    work();
    return;
  }
  // The waiting thread takes no interrupt: a break reaches the thread that
  // does the work and polls for it.
  sigset_t interrupt, before;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &before);
  pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (j.failure) std::rethrow_exception(j.failure);
}

}  // namespace cadhost
