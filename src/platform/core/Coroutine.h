#pragma once
// The coroutine types under their standard names. Toolchains whose library predates C++20's
// <coroutine> (the Debian emscripten used for the web build) still ship the same types in
// <experimental/coroutine>, and their compiler looks them up there; alias them into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
