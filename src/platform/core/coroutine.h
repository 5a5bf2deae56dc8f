#pragma once
// The coroutine library under its standard names. The browser toolchain's libc++
// predates <coroutine> and keeps the same types in std::experimental; there they are
// brought into std so the rest of the code names them one way.

#if __has_include(<coroutine>)
#include <coroutine>
#endif

#if !defined(__cpp_lib_coroutine) && __has_include(<experimental/coroutine>)
#include <experimental/coroutine>

// clang 14 says at every co_await that these names are going away; this toolchain
// keeps them, so the notice is off for the rest of every file that includes this.
#if defined(__clang__)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#elif !defined(__cpp_lib_coroutine)
#error "no coroutine library: neither <coroutine> nor <experimental/coroutine> is usable"
#endif
