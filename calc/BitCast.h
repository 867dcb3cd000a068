#pragma once
// std::bit_cast where the library has it: emscripten's libc++ 13 does not,
// while its compiler has the builtin that std::bit_cast is made of. Private to calc/.

#include <bit>
#include <type_traits>

namespace velmora {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace velmora
