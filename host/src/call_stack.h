// The machine stack of the running thread: how much of it is left, and a
// thread whose stack is large enough for deep recursion in any build.
//
// Recursive readers and evaluators count their levels against a fixed
// limit; how many bytes a level takes depends on the compiler, its options
// and the instrumentation of the build, and the stack of the main thread is
// whatever the environment gave it. They run their work on a stack of a
// known size and, as a last guard, refuse a level when the stack is nearly
// used up, whatever its size.
#pragma once

#include <cstddef>
#include <functional>

namespace cadhost {

// Bytes of the calling thread's stack still free below the current frame;
// SIZE_MAX when the thread's stack cannot be located.
std::size_t stack_left();

// True when the stack left to the calling thread is below the room kept for
// the work under the deepest level (a quarter of the stack, at most 1 MB).
bool stack_nearly_full();

// Stack of the thread that runs the host's session. The deepest LISP
// evaluation takes about 1.3 MB in a plain build and 10 MB with the address
// sanitizer (some 600 bytes and 5 KB a call), the latter more than a main
// thread's usual 8 MB; this leaves room for fifty times that. Only the pages
// used are ever backed by memory.
inline constexpr std::size_t session_stack_bytes = std::size_t{512} << 20;

// Runs `work` on a thread of its own with a stack of `bytes` and waits for
// it; an exception `work` throws is thrown again here. Interrupts (Ctrl-C)
// go to that thread while it runs. When no such thread can be made, `work`
// runs on the calling thread, where stack_nearly_full() still guards it.
void run_on_stack(std::size_t bytes, const std::function<void()>& work);

}  // namespace cadhost
