#pragma once
// Helpers that mix what decides a frame's look into a 64-bit hash (FNV-1a over the bytes,
// then a final avalanche when compared). RenderSystem and every OverlayLayer use them: a
// frame whose combined hash equals the previous frame's is neither drawn nor presented.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"

namespace engine {

inline constexpr std::uint64_t kFrameHashSeed = 14695981039346656037ull;

inline void hashBytes(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

// Any trivially copyable value by its bytes (ints, floats, pointers, enums).
template <class T>
inline void hashValue(std::uint64_t& hash, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    hashBytes(hash, &value, sizeof(T));
}

inline void hashValue(std::uint64_t& hash, const glm::vec2& v) {
    hashValue(hash, v.x);
    hashValue(hash, v.y);
}
inline void hashValue(std::uint64_t& hash, const glm::vec3& v) {
    hashValue(hash, v.x);
    hashValue(hash, v.y);
    hashValue(hash, v.z);
}
inline void hashValue(std::uint64_t& hash, const Color& c) {
    hashValue(hash, c.r);
    hashValue(hash, c.g);
    hashValue(hash, c.b);
    hashValue(hash, c.a);
}
// Length first, so "ab" + "c" and "a" + "bc" differ.
inline void hashText(std::uint64_t& hash, std::string_view text) {
    hashValue(hash, text.size());
    hashBytes(hash, text.data(), text.size());
}

}  // namespace engine
