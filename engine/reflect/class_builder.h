/*
 * Fills a ClassDesc from C++ member pointers, turning typed fields and methods into functions that
 * take a plain Component. The first call of a class's staticClass runs fill, which sets the name,
 * base and factory and then hands a builder to the class's own describe. There, field appends a
 * FieldDesc and returns a FieldBuilder for its markers, while ValueTraits supplies the kind and
 * the conversions. A base is described before its derived class is finished, since fill asks for
 * the base's staticClass.
 */
#pragma once
// ClassBuilder: writes a class description once, next to the class.
//
//     // game_rotate_tiles.h
//     class GameRotateTiles : public GameWithTiles {
//         ENGINE_COMPONENT(GameRotateTiles, GameWithTiles)
//     public: ...
//     };
//     // game_rotate_tiles.cpp
//     ENGINE_DEFINE_COMPONENT(GameRotateTiles)
//     void GameRotateTiles::describe(engine::ClassBuilder<GameRotateTiles>& c) {
//         c.field("audioRotateTile", &GameRotateTiles::audioRotateTile);
//         c.field("isRotating", &GameRotateTiles::isRotating).isPrivate();
//         c.operation("ToggleHint", &GameRotateTiles::ToggleHint);
//     }
#include <type_traits>

#include "engine/reflect/class_desc.h"
#include "engine/reflect/value_traits.h"

namespace engine {

class FieldBuilder {
public:
    explicit FieldBuilder(FieldDesc& d) : d_(d) {}
    FieldBuilder& isPrivate() { return d_.visibility = Visibility::Private, *this; }
    FieldBuilder& isProtected() { return d_.visibility = Visibility::Protected, *this; }
    // Storage markers and attributes are combined with OR, so earlier ones stay, whereas a later
    // visibility replaces the former one.
    FieldBuilder& storedNonPublic() { return d_.storage |= storage::StoredNonPublic, *this; }
    FieldBuilder& notStored() { return d_.storage |= storage::NotStored, *this; }
    FieldBuilder& hidden() { return d_.storage |= storage::Hidden, *this; }
    FieldBuilder& attr(std::uint32_t flags) { return d_.attributes |= flags, *this; }
    FieldBuilder& enumNames(std::vector<std::pair<std::string, int>> names) {
        d_.enumValues = std::move(names);
        return *this;
    }
    FieldDesc& desc() { return d_; }

private:
    // Refers to an element of ClassDesc::fields, so it is valid only until the next field is
    // added: growing that vector may move its elements.
    FieldDesc& d_;
};

template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassDesc& d) : d_(d) {}

    template <class M, class Owner>
    FieldBuilder field(std::string name, M Owner::*member) {
        // A pointer to an inherited member has the base class as its Owner, so Owner may be T or
        // one of its bases.
        static_assert(std::is_base_of_v<Owner, T>);
        using Traits = ValueTraits<M>;
        FieldDesc f;
        f.name = std::move(name);
        // Descriptions point at each other by address, so this one must never move;
        // ENGINE_DEFINE_COMPONENT keeps it in a function-local static.
        f.declaringClass = &d_;
        f.kind = Traits::kind;
        if constexpr (Traits::kind == ValueKind::Array) {
            using E = typename M::value_type;
            // A vector of component references thus gets kind Array, elementKind ComponentRef and
            // the refClassFn of its element class.
            f.elementKind = ValueTraits<E>::kind;
            if constexpr (ValueTraits<E>::kind == ValueKind::ComponentRef)
                f.refClassFn = ValueTraits<E>::refClass;
            if constexpr (ValueTraits<E>::kind == ValueKind::AssetRef)
                f.assetType = &ValueTraits<E>::assetType();
        }
        // The function is stored, not called: a class with a reference to its own type would
        // otherwise re-enter its staticClass while that is still initialising.
        if constexpr (Traits::kind == ValueKind::ComponentRef) f.refClassFn = Traits::refClass;
        if constexpr (Traits::kind == ValueKind::AssetRef) f.assetType = &Traits::assetType();
        // The cast is unchecked, so the component passed in must be a T or derived from it; the
        // same holds for set.
        f.get = [member](const Component& c) {
            return Traits::to(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Value& v) {
            return Traits::from(v, static_cast<T&>(c).*member);
        };
        d_.fields.push_back(std::move(f));
        return FieldBuilder(d_.fields.back());
    }

    // A field whose C++ type has no ValueTraits: the caller gives the kind and accessors.
    FieldBuilder custom(std::string name, ValueKind kind, std::function<Value(const T&)> get,
                        std::function<bool(T&, const Value&)> set) {
        // elementKind, refClassFn and assetType keep their defaults here; a caller that needs them
        // can set them through FieldBuilder::desc.
        FieldDesc f;
        f.name = std::move(name);
        f.declaringClass = &d_;
        f.kind = kind;
        f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
        f.set = [set](Component& c, const Value& v) {
            // An empty set function makes the field read-only: every value is refused with false.
            return set ? set(static_cast<T&>(c), v) : false;
        };
        d_.fields.push_back(std::move(f));
        return FieldBuilder(d_.fields.back());
    }

    ClassBuilder& operation(std::string name, void (T::*fn)()) {
        // Assigning by name means that a second operation with the same name replaces the first.
        d_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    ClassBuilder& operation(std::string name, Operation op) {
        d_.operations[std::move(name)] = std::move(op);
        return *this;
    }

    // Marks one of the engine's own components; classes derived from it are built-in too.
    ClassBuilder& builtIn() {
        d_.builtIn = true;
        return *this;
    }

    ClassBuilder& attribute(std::uint32_t flags) {
        d_.attributes |= flags;
        return *this;
    }

    // One required-component declaration of one to three kinds.
    template <class R1, class R2 = void, class R3 = void>
    ClassBuilder& requireComponents() {
        // Only function pointers are kept, so two classes may require each other without either
        // description having to be complete first.
        d_.requiredComponents.push_back({&R1::staticClass, fnOf<R2>(), fnOf<R3>()});
        return *this;
    }

    static void fill(ClassDesc& d, const char* name) {
        d.name = name;
        d.type = &typeid(T);
        // A class whose BaseClass is void is the root of its chain and keeps a null base.
        if constexpr (!std::is_same_v<typename T::BaseClass, void>)
            d.base = &T::BaseClass::staticClass();
        // For other classes create stays empty, and callers must test it before calling.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            d.create = [] { return std::unique_ptr<Component>(new T()); };
        // Runs after the lines above, so describe already finds the name, type, base and factory
        // in place.
        ClassBuilder b(d);
        T::describe(b);
    }

private:
    template <class R>
    static ClassDescFn fnOf() {
        // Unused places become null: a declaration with one kind holds its function followed by
        // two nulls.
        if constexpr (std::is_same_v<R, void>)
            return nullptr;
        else
            return &R::staticClass;
    }

    ClassDesc& d_;
};

}  // namespace engine

// In the class body, first thing. Leaves the access at private.
#define ENGINE_COMPONENT(Type, Base)                        \
public:                                                     \
    using BaseClass = Base;                                 \
    static const ::engine::ClassDesc& staticClass();        \
    const ::engine::ClassDesc& classDesc() const override { \
        return staticClass();                               \
    }                                                       \
                                                            \
private:                                                    \
    friend class ::engine::ClassBuilder<Type>;              \
    static void describe(::engine::ClassBuilder<Type>& c);

// In the class's .cpp file, inside the class's namespace.
#define ENGINE_DEFINE_COMPONENT(Type)                                                      \
    const ::engine::ClassDesc& Type::staticClass() {                                       \
        static ::engine::ClassDesc desc;                                                   \
        static const bool built = (::engine::ClassBuilder<Type>::fill(desc, #Type), true); \
        (void)built;                                                                       \
        return desc;                                                                       \
    }
