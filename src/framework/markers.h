#pragma once
// Declaration markers of the component toolkit. Each is an empty type whose only role is to
// be attached to a declaration; in the engine's class and field descriptions they are flag
// bits, attached with markers<...>():
//
//     c.field("touchScreen", &Game::touchScreen).isProtected().attr(markers<AutoLink>());
//     c.attribute(markers<CanBeAddedInRuntime>());
#include <cstdint>

// Field markers.
struct AutoLink {};             // filled with a required sibling component at every initialisation
struct CanBeNull {};            // validation: an absent reference is fine
struct CanBeZero {};            // validation: 0 is fine
struct CanBeNegative {};        // validation: a negative number is fine
struct CanBeEmpty {};           // validation: an empty text or array is fine
struct CanHaveNullElements {};  // validation: absent array elements are fine
// Marks a text field that holds a scene name, for the scene-authoring tool; no run-time effect.
struct SceneAttribute {};
// Class marker: the component's own creation skips InitCheckedComponent.
struct CanBeAddedInRuntime {};

template <class M>
inline constexpr std::uint32_t markerFlag = 0;
template <>
inline constexpr std::uint32_t markerFlag<AutoLink> = 1u << 0;
template <>
inline constexpr std::uint32_t markerFlag<CanBeNull> = 1u << 1;
template <>
inline constexpr std::uint32_t markerFlag<CanBeZero> = 1u << 2;
template <>
inline constexpr std::uint32_t markerFlag<CanBeNegative> = 1u << 3;
template <>
inline constexpr std::uint32_t markerFlag<CanBeEmpty> = 1u << 4;
template <>
inline constexpr std::uint32_t markerFlag<CanHaveNullElements> = 1u << 5;
template <>
inline constexpr std::uint32_t markerFlag<SceneAttribute> = 1u << 6;
template <>
inline constexpr std::uint32_t markerFlag<CanBeAddedInRuntime> = 1u << 16;

template <class... Ms>
constexpr std::uint32_t markers() {
    static_assert(((markerFlag<Ms> != 0) && ...), "not a marker of the component toolkit");
    return (markerFlag<Ms> | ...);
}
