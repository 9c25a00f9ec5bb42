#pragma once
// Value: a field's value seen through reflection. One type serves the scene loader, the
// cloning of templates, field validation and the state dump.
//
// Integers of every width travel as int64, floats and doubles as double.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Component;

// One click binding of a button: call the named operation `call` on `target`.
struct CallBinding {
    Ref<Component> target;
    std::string call;
};

struct Value;
using ValueArray = std::vector<Value>;

struct Value {
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3,
                     glm::vec4, glm::quat, Color, Ref<Object>, Ref<Component>,
                     std::shared_ptr<Asset>, ValueArray, std::vector<CallBinding>>;
    Storage v;

    Value() = default;
    template <class X, class = std::enable_if_t<std::is_constructible_v<Storage, X&&>>>
    Value(X&& x) : v(std::forward<X>(x)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(v); }
    template <class X>
    bool is() const {
        return std::holds_alternative<X>(v);
    }
    template <class X>
    const X* as() const {
        return std::get_if<X>(&v);
    }
    template <class X>
    X* as() {
        return std::get_if<X>(&v);
    }
};

}  // namespace engine
