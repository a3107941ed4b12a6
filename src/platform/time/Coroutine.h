#pragma once
// The standard coroutine names, from <coroutine> where the C++ library has it and from
// <experimental/coroutine> where it has only that (the web toolchain's library).

#if __has_include(<coroutine>)
#include <coroutine>
namespace tw::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tw::co
#else
#include <experimental/coroutine>
namespace tw::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tw::co
#endif
