#pragma once
// Class and field descriptions: what the engine and the toolkit know about a component
// class without run-time reflection. Written once per class, next to the class, with
// ClassBuilder (class_builder.h). Descriptions live for the whole process.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/value.h"

namespace engine {

class Component;
struct ClassDesc;

enum class ValueKind {
    None,
    Bool,
    Int32,     // 32-bit signed integer
    Enum,      // an enumeration stored as a 32-bit signed integer
    OtherInt,  // an integer of another width or signedness
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    ObjectRef,     // Ref<Object>: a scene object or a template's root
    ComponentRef,  // Ref<SomeComponent>
    AssetRef,      // std::shared_ptr<SomeAsset>
    Array,         // std::vector<Element>
    Callback,      // click bindings (std::vector<CallBinding>)
    Other,
};

enum class Visibility { Public, Protected, Private };  // Protected covers "internal" too

// Storage markers of a field.
namespace storage {
inline constexpr std::uint8_t StoredNonPublic = 1;  // kept with the scene although not public
inline constexpr std::uint8_t NotStored = 2;        // never kept with the scene
inline constexpr std::uint8_t Hidden = 4;           // hidden from the scene-authoring tool
}  // namespace storage

using ClassDescFn = const ClassDesc& (*)();

struct FieldDesc {
    std::string name;
    const ClassDesc* declaringClass = nullptr;
    Visibility visibility = Visibility::Public;
    std::uint8_t storage = 0;
    ValueKind kind = ValueKind::None;
    ValueKind elementKind = ValueKind::None;              // for arrays
    ClassDescFn refClassFn = nullptr;                     // ComponentRef, or an array of them
    const std::type_info* assetType = nullptr;            // AssetRef, or an array of them
    std::vector<std::pair<std::string, int>> enumValues;  // Enum: names for scene files
    std::uint32_t attributes = 0;                         // flags that higher layers define

    std::function<Value(const Component&)> get;
    // Returns false when the value does not fit the field (wrong kind, wrong component class).
    std::function<bool(Component&, const Value&)> set;

    const ClassDesc* refClass() const { return refClassFn ? &refClassFn() : nullptr; }
    bool hasAttribute(std::uint32_t flag) const { return (attributes & flag) != 0; }
    bool hasStorage(std::uint8_t marker) const { return (storage & marker) != 0; }
    // Kept with the scene: copied by cloning, written by the scene loader, shown by the dump.
    bool isStored() const {
        return (visibility == Visibility::Public || hasStorage(storage::StoredNonPublic)) &&
               !hasStorage(storage::NotStored);
    }
};

using Operation = std::function<void(Component&)>;

struct ClassDesc {
    std::string name;  // simple name, without namespace
    const ClassDesc* base = nullptr;
    const std::type_info* type = nullptr;
    std::vector<FieldDesc> fields;  // the fields this class declares, in declaration order
    std::uint32_t attributes = 0;   // class markers this class itself carries
    // Required-component declarations this class itself carries: one to three kinds each.
    std::vector<std::array<ClassDescFn, 3>> requiredComponents;
    std::map<std::string, Operation, std::less<>> operations;  // own named operations
    std::function<std::unique_ptr<Component>()> create;        // empty for abstract classes
    // One of the engine's own components (camera, renderers, audio source, UI, ...), as
    // against the behaviours that a game and its toolkit write.
    bool builtIn = false;

    // This class or one of its ancestors is `other`.
    bool isA(const ClassDesc& other) const;
    // Carried by this class or an ancestor.
    bool hasAttribute(std::uint32_t flag) const;
    // This class or an ancestor is one of the engine's own components.
    bool isBuiltIn() const;
    // Own and inherited named operation, nearest class first; nullptr when none.
    const Operation* findOperation(std::string_view opName) const;
    // Own field, else the nearest ancestor's.
    const FieldDesc* findField(std::string_view fieldName) const;
    // Every field of the chain, the root class's first (the order of a cloned copy).
    std::vector<const FieldDesc*> allFields() const;
};

}  // namespace engine
