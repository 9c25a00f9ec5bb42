// Class descriptions, the type registry, named-call delivery and deep copies.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/reflect/class_builder.h"
#include "engine/reflect/named_call.h"
#include "engine/reflect/type_registry.h"

namespace {

// Two small component classes describe their fields and operations to a class builder, and the
// tests check what the engine makes of those descriptions. The same field list drives lookup by
// name, typed writes and deep copies, while the operation list drives calls by name, so a change
// to a describe function shows up in several tests. Derived extends Base to cover inheritance, and
// Plain stands for a component that has neither the fields nor the operation being looked for.
enum class Mode { Slow = 0, Fast = 1 };

class Base : public engine::Component {
    ENGINE_COMPONENT(Base, engine::Component)
public:
    int calls = 0;
    void Ping() { ++calls; }
    std::string label = "base";

private:
    int secret = 7;
};
ENGINE_DEFINE_COMPONENT(Base)
void Base::describe(engine::ClassBuilder<Base>& c) {
    c.field("label", &Base::label);
    // Marking a field private also keeps it out of storage: the first test expects isStored() to
    // be false here although notStored() is not called.
    c.field("secret", &Base::secret).isPrivate();
    c.operation("Ping", &Base::Ping);
}

class Derived : public Base {
    ENGINE_COMPONENT(Derived, Base)
public:
    engine::Ref<engine::Object> buddy;
    engine::Ref<Base> peer;
    std::vector<engine::Ref<Base>> peers;
    std::vector<float> weights;
    Mode mode = Mode::Slow;
    glm::vec3 offset{0, 0, 0};
    std::uint8_t small = 0;
    int runtimeOnly = 0;
};
ENGINE_DEFINE_COMPONENT(Derived)
void Derived::describe(engine::ClassBuilder<Derived>& c) {
    // Each field below has a C++ type that maps to a different value kind or element kind. Adding
    // or removing one changes the total of 10 checked in the first test.
    c.field("buddy", &Derived::buddy);
    c.field("peer", &Derived::peer);
    c.field("peers", &Derived::peers);
    c.field("weights", &Derived::weights);
    c.field("mode", &Derived::mode).enumNames({{"Slow", 0}, {"Fast", 1}});
    c.field("offset", &Derived::offset);
    c.field("small", &Derived::small);
    // The clone test relies on this flag: a value set on the template must not reach the copy.
    c.field("runtimeOnly", &Derived::runtimeOnly).notStored();
}

class Plain : public engine::Component {
    ENGINE_COMPONENT(Plain, engine::Component)
};
ENGINE_DEFINE_COMPONENT(Plain)
void Plain::describe(engine::ClassBuilder<Plain>&) {}

TEST(ClassDescTest, DescribesChainKindsAndVisibility) {
    const engine::ClassDesc& d = Derived::staticClass();
    EXPECT_EQ(d.name, "Derived");
    EXPECT_EQ(d.base, &Base::staticClass());
    EXPECT_TRUE(d.isA(engine::Component::staticClass()));
    EXPECT_FALSE(Base::staticClass().isA(d));

    // The declaring class is where the field was described, not the class that was asked. Looking
    // up "label" through Derived therefore yields a description that names Base.
    struct Expect {
        const char* field;
        engine::ValueKind kind;
        const engine::ClassDesc* declaring;
    };
    const Expect table[] = {
        {"label", engine::ValueKind::String, &Base::staticClass()},
        {"secret", engine::ValueKind::Int32, &Base::staticClass()},
        {"buddy", engine::ValueKind::ObjectRef, &d},
        {"peer", engine::ValueKind::ComponentRef, &d},
        {"peers", engine::ValueKind::Array, &d},
        {"weights", engine::ValueKind::Array, &d},
        {"mode", engine::ValueKind::Enum, &d},
        {"offset", engine::ValueKind::Vec3, &d},
        {"small", engine::ValueKind::OtherInt, &d},
    };
    for (const Expect& e : table) {
        const engine::FieldDesc* f = d.findField(e.field);
        // ASSERT stops the test here, because the next checks dereference the pointer.
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(f->kind, e.kind) << e.field;
        EXPECT_EQ(f->declaringClass, e.declaring) << e.field;
    }
    EXPECT_EQ(d.findField("peer")->refClass(), &Base::staticClass());
    EXPECT_EQ(d.findField("peers")->elementKind, engine::ValueKind::ComponentRef);
    EXPECT_EQ(d.findField("weights")->elementKind, engine::ValueKind::Float);
    EXPECT_EQ(d.findField("secret")->visibility, engine::Visibility::Private);
    EXPECT_FALSE(d.findField("secret")->isStored());
    EXPECT_FALSE(d.findField("runtimeOnly")->isStored());
    // Base contributes 2 fields and Derived 8, so the list holds 10. Private and unstored fields
    // are counted too.
    ASSERT_EQ(d.allFields().size(), 10u);
    EXPECT_EQ(d.allFields().front()->name, "label") << "root class's fields first";
}

TEST(ClassDescTest, TypedAccessRejectsWrongKinds) {
    Derived x;
    Plain other;
    const engine::ClassDesc& d = Derived::staticClass();
    // The array mixes a double and an integer, and both are converted to the float element type,
    // giving 1.5 and 2.
    EXPECT_TRUE(d.findField("weights")->set(x, engine::ValueArray{1.5, std::int64_t{2}}));
    EXPECT_EQ(x.weights, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_FALSE(d.findField("peer")->set(x, engine::Ref<engine::Component>(&other)))
        << "a Plain is not a Base";
    EXPECT_FALSE(d.findField("label")->set(x, std::int64_t{3}));
    // An enum field is written through its integer value, so 1 becomes Mode::Fast.
    EXPECT_TRUE(d.findField("mode")->set(x, std::int64_t{1}));
    EXPECT_EQ(x.mode, Mode::Fast);
}

TEST(TypeRegistryTest, CreatesByNameAndFindsInheritedOperations) {
    engine::TypeRegistry reg;
    // Only Derived is added by hand, so finding Base afterwards shows that adding a class brings
    // in its bases.
    reg.add<Derived>();
    EXPECT_NE(reg.find("Base"), nullptr) << "ancestors come along";
    auto c = reg.create("Derived");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->className(), "Derived");
    EXPECT_EQ(reg.create("Nope"), nullptr);
    // Ping is described by Base alone. The call by name on a Derived must climb to the base class,
    // and its result tells whether an operation of that name was found.
    EXPECT_TRUE(engine::invokeNamed(*c, "Ping"));
    EXPECT_EQ(static_cast<Derived&>(*c).calls, 1);
    EXPECT_FALSE(engine::invokeNamed(*c, "Pong"));
}

// Every component class of the engine is marked built-in (so that a game's behaviours can
// be told from it); the base of all components and the classes of a game are not.
TEST(TypeRegistryTest, EveryEngineComponentIsBuiltInAndNothingElse) {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    for (const engine::ClassDesc* desc : registry.all())
        EXPECT_EQ(desc->isBuiltIn(), desc != &engine::Component::staticClass()) << desc->name;
    // Guards the loop above, which would pass without checking anything if the registry were
    // empty.
    EXPECT_GT(registry.all().size(), 10u);
    EXPECT_FALSE(Base::staticClass().isBuiltIn());
}

TEST(NamedCallTest, DeliversToHierarchyPassingOverComponentsWithoutIt) {
    engine::Engine e;
    engine::Object& root = e.createObject("R");
    // The root holds one component with Ping and one without, and the inactive child holds a
    // Derived that inherits Ping. The returned count is the number of components that took the
    // call, here 2; Plain adds nothing and does not stop the delivery.
    Base& a = root.addComponent<Base>();
    root.addComponent<Plain>();
    engine::Object& hidden = e.createObject("Hidden", &root);
    hidden.setActive(false);
    Derived& b = hidden.addComponent<Derived>();
    EXPECT_EQ(engine::deliverToHierarchy(root, "Ping"), 2);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1) << "inactive descendants are reached too";
}

TEST(CloneTest, DeepCopyRedirectsInternalReferencesOnly) {
    engine::Engine e;
    // The template lives in a scene of its own, apart from the objects the engine creates
    // directly. The last check depends on this: components here must not awake, while those of the
    // copy must.
    engine::Scene templates("templates", &e, false);
    engine::Object& tpl = templates.createObject("T");
    engine::Object& outside = e.createObject("Outside");
    Base& outsideComp = outside.addComponent<Base>();
    Derived& d = tpl.addComponent<Derived>();
    // Ownership of the child passes to the template, and the returned reference is what the test
    // uses from then on.
    engine::Object& child = tpl.adoptChild(std::make_unique<engine::Object>("Child"));
    Base& childComp = child.addComponent<Base>();
    child.transform().setLocalPosition({1, 2, 3});
    d.label = "copied";
    // The references cover the cases a copy must tell apart: an object and a component inside the
    // copied tree, a component outside it, and null.
    d.buddy = &child;
    d.peer = &childComp;
    d.peers = {&childComp, &outsideComp, nullptr};
    d.mode = Mode::Fast;
    d.runtimeOnly = 42;

    // Copying makes new objects for the template and its child, then points references into the
    // tree at their new counterparts. If that step were missing, buddy and peer of the copy would
    // still lead to the template's child.
    engine::Object& copy = e.instantiate(tpl);
    EXPECT_EQ(copy.name(), "T(Clone)");
    auto* dc = copy.getComponent<Derived>();
    ASSERT_NE(dc, nullptr);
    engine::Object* copyChild = copy.find("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(dc->label, "copied");
    EXPECT_EQ(dc->mode, Mode::Fast);
    EXPECT_EQ(dc->buddy.get(), copyChild);
    EXPECT_EQ(dc->peer.get(), copyChild->getComponent<Base>());
    // The array keeps its length and order, with the null entry still in place, and each element
    // is redirected or left alone by itself.
    ASSERT_EQ(dc->peers.size(), 3u);
    EXPECT_EQ(dc->peers[0].get(), copyChild->getComponent<Base>());
    EXPECT_EQ(dc->peers[1].get(), &outsideComp) << "outside references stay";
    EXPECT_EQ(dc->peers[2], nullptr);
    EXPECT_EQ(dc->runtimeOnly, 0) << "fields not stored are not copied";
    EXPECT_EQ(copyChild->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(dc->hasAwoken());
    EXPECT_FALSE(d.hasAwoken()) << "templates never come to life";
}

}  // namespace
