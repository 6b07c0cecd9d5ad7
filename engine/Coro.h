// Picks the coroutine header the compiler has: <coroutine> with g++, <experimental/coroutine>
// with the clang that ships with the web toolchain.
#pragma once

#if !(__has_include(<coroutine>) && defined(__cpp_impl_coroutine)) && __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
namespace lib = std::experimental;
}  // namespace engine::coro
#else
#include <coroutine>
namespace engine::coro {
namespace lib = std;
}  // namespace engine::coro
#endif

namespace engine::coro {
using lib::coroutine_handle;
using lib::suspend_always;
using lib::suspend_never;
}  // namespace engine::coro
