/*
 * Chooses at compile time, from a field's C++ type, its ValueKind and the pair of functions that
 * read it into a Value and write it back. ClassBuilder::field wraps to and from in the field's get
 * and set. A from returns false when the value does not fit and then leaves the field as it was.
 * Numbers share detail::numberFrom, and vectors apply the traits of their element type to each
 * element.
 */
#pragma once
// How a C++ field type maps onto a ValueKind and converts to and from Value.
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/class_desc.h"

namespace engine {

template <class M, class = void>
struct ValueTraits;  // not describable: give the field a custom getter and setter

namespace detail {
// Accepts an integer, a double or a bool, whichever the Value holds: 3 becomes 3.0 in a float
// field, 2.9 becomes 2 in an int field, and true becomes 1.
template <class X>
bool numberFrom(const Value& v, X& out) {
    if (auto* i = v.as<std::int64_t>()) {
        out = static_cast<X>(*i);
        return true;
    }
    if (auto* d = v.as<double>()) {
        if constexpr (std::is_integral_v<X>) {
            // Infinity and NaN have no integer value and converting them would be undefined, so
            // they are refused.
            if (!std::isfinite(*d)) return false;
        }
        out = static_cast<X>(*d);
        return true;
    }
    if (auto* b = v.as<bool>()) {
        out = static_cast<X>(*b ? 1 : 0);
        return true;
    }
    return false;
}
}  // namespace detail

template <>
struct ValueTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static Value to(bool b) { return b; }
    static bool from(const Value& v, bool& out) {
        if (auto* b = v.as<bool>()) return out = *b, true;
        // Integers are accepted as well, with any nonzero one as true; a double is refused.
        if (auto* i = v.as<std::int64_t>()) return out = *i != 0, true;
        return false;
    }
};

template <class M>
struct ValueTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    // A 32-bit signed field is Int32, while a std::uint32_t or std::int64_t field is OtherInt.
    static constexpr ValueKind kind =
        std::is_same_v<M, std::int32_t> ? ValueKind::Int32 : ValueKind::OtherInt;
    // The cast selects the variant's int64 alternative, which is the one that readers of a Value
    // look for.
    static Value to(M x) { return static_cast<std::int64_t>(x); }
    static bool from(const Value& v, M& out) { return detail::numberFrom(v, out); }
};

template <class M>
struct ValueTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    // An enumeration over std::uint8_t fails the size test and is reported as OtherInt, although
    // its conversions are the same.
    static constexpr ValueKind kind = sizeof(M) == 4 && std::is_signed_v<std::underlying_type_t<M>>
                                          ? ValueKind::Enum
                                          : ValueKind::OtherInt;
    static Value to(M x) { return static_cast<std::int64_t>(x); }
    static bool from(const Value& v, M& out) {
        // The number is read into an int64 first, so out is touched only after the conversion has
        // succeeded.
        std::int64_t i = 0;
        if (!detail::numberFrom(v, i)) return false;
        out = static_cast<M>(i);
        return true;
    }
};

template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Value to(float x) { return static_cast<double>(x); }
    static bool from(const Value& v, float& out) { return detail::numberFrom(v, out); }
};

template <>
struct ValueTraits<double> {
    static constexpr ValueKind kind = ValueKind::Double;
    static Value to(double x) { return x; }
    static bool from(const Value& v, double& out) { return detail::numberFrom(v, out); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static Value to(const std::string& s) { return s; }
    static bool from(const Value& v, std::string& out) {
        if (auto* s = v.as<std::string>()) return out = *s, true;
        // An empty Value stands for the empty string, whereas the number traits refuse one.
        if (v.empty()) return out.clear(), true;
        return false;
    }
};

// For types that Value can hold directly: the stored alternative must be exactly Type, with no
// conversion between, say, Vec3 and Vec4.
#define ENGINE_PLAIN_VALUE_TRAITS(Type, Kind)                  \
    template <>                                                \
    struct ValueTraits<Type> {                                 \
        static constexpr ValueKind kind = ValueKind::Kind;     \
        static Value to(const Type& x) { return x; }           \
        static bool from(const Value& v, Type& out) {          \
            if (auto* p = v.as<Type>()) return out = *p, true; \
            return false;                                      \
        }                                                      \
    };
ENGINE_PLAIN_VALUE_TRAITS(glm::vec2, Vec2)
ENGINE_PLAIN_VALUE_TRAITS(glm::vec3, Vec3)
ENGINE_PLAIN_VALUE_TRAITS(glm::vec4, Vec4)
ENGINE_PLAIN_VALUE_TRAITS(glm::quat, Quat)
ENGINE_PLAIN_VALUE_TRAITS(Color, Color)
ENGINE_PLAIN_VALUE_TRAITS(std::vector<CallBinding>, Callback)
#undef ENGINE_PLAIN_VALUE_TRAITS

template <class U>
struct ValueTraits<Ref<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static constexpr ValueKind kind = ValueKind::ObjectRef;
    // Stored as Ref<Object> whatever U is, so that readers need to look for one alternative only.
    static Value to(const Ref<U>& r) { return Ref<Object>(r); }
    static bool from(const Value& v, Ref<U>& out) {
        if (v.empty()) return out.reset(), true;
        if (auto* r = v.as<Ref<Object>>()) return out = Ref<U>(static_cast<U*>(r->get())), true;
        return false;
    }
};

template <class U>
struct ValueTraits<Ref<U>, std::enable_if_t<std::is_base_of_v<Component, U>>> {
    static constexpr ValueKind kind = ValueKind::ComponentRef;
    // Lets the description name the class that the field expects without building that class's
    // description yet.
    static constexpr ClassDescFn refClass = &U::staticClass;
    static Value to(const Ref<U>& r) { return Ref<Component>(r); }
    static bool from(const Value& v, Ref<U>& out) {
        if (v.empty()) return out.reset(), true;
        auto* r = v.as<Ref<Component>>();
        if (!r) return false;
        // A Ref that holds no component clears the field, just like an empty Value.
        if (r->get() == nullptr) return out.reset(), true;
        // Checks the component's real class: a component that is not a U is refused and the old
        // reference stays.
        U* p = dynamic_cast<U*>(r->get());
        if (!p) return false;
        out = Ref<U>(p);
        return true;
    }
};

template <class U>
struct ValueTraits<std::shared_ptr<U>, std::enable_if_t<std::is_base_of_v<Asset, U>>> {
    static constexpr ValueKind kind = ValueKind::AssetRef;
    static const std::type_info& assetType() { return typeid(U); }
    static Value to(const std::shared_ptr<U>& a) { return std::shared_ptr<Asset>(a); }
    static bool from(const Value& v, std::shared_ptr<U>& out) {
        if (v.empty()) return out.reset(), true;
        auto* a = v.as<std::shared_ptr<Asset>>();
        if (!a) return false;
        // A null asset pointer has no type to check and simply clears the field.
        if (!*a) return out.reset(), true;
        // The cast pointer shares ownership with the one in the Value, so the field keeps the
        // asset alive by itself.
        auto p = std::dynamic_pointer_cast<U>(*a);
        if (!p) return false;
        out = std::move(p);
        return true;
    }
};

// A vector of CallBinding is left out because it travels whole, as a single Callback value.
template <class E>
struct ValueTraits<std::vector<E>, std::enable_if_t<!std::is_same_v<E, CallBinding>>> {
    static constexpr ValueKind kind = ValueKind::Array;
    static constexpr ValueKind elementKind = ValueTraits<E>::kind;
    static Value to(const std::vector<E>& xs) {
        ValueArray out;
        out.reserve(xs.size());
        for (const E& x : xs) out.push_back(ValueTraits<E>::to(x));
        return out;
    }
    static bool from(const Value& v, std::vector<E>& out) {
        if (v.empty()) return out.clear(), true;
        auto* arr = v.as<ValueArray>();
        if (!arr) return false;
        // Elements are converted into a temporary, so one bad element leaves the field unchanged:
        // for a vector of int, the values 1, "x", 3 fail at index 1 and the old contents stay.
        std::vector<E> tmp(arr->size());
        for (size_t i = 0; i < arr->size(); ++i)
            if (!ValueTraits<E>::from((*arr)[i], tmp[i])) return false;
        out = std::move(tmp);
        return true;
    }
};

}  // namespace engine
