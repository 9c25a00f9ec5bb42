#pragma once
// The C++20 coroutine library under its standard names. A standard library that ships only
// the Coroutines TS form (<experimental/coroutine>, as the libc++ of emscripten 3.1 does)
// gets its types brought into std here, so the engine's routines compile unchanged with
// either library. Include this instead of <coroutine>. (clang 14 then finds the TS's
// coroutine_traits and warns that a later clang drops them: cmake/Web.cmake turns that one
// warning off for the toolchain it targets.)
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
