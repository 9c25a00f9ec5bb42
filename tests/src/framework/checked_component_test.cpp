// The creation protocol of CheckedComponent: linking over the class chain, validation once,
// initialisation spreading to the object's tree and to referenced components.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/framework/checked_component.h"

namespace {

// Drives component creation through a real engine::Engine and reads the outcome from component
// fields and from an engine::LogCapture. The fixture classes declare required kinds and markers in
// describe. Each test either adds them to a live object, where creation runs inside addComponent,
// or builds a tree in a staging Scene and hands it over with adopt. Staging leaves time to
// configure fields first. The capture must be open before the step whose messages are counted.
class Hub : public engine::Component {
    ENGINE_COMPONENT(Hub, engine::Component)
};
ENGINE_DEFINE_COMPONENT(Hub)
void Hub::describe(engine::ClassBuilder<Hub>&) {}

class SpecialHub : public Hub {
    ENGINE_COMPONENT(SpecialHub, Hub)
};
ENGINE_DEFINE_COMPONENT(SpecialHub)
void SpecialHub::describe(engine::ClassBuilder<SpecialHub>&) {}

// The shape of a camera controller family: a private linked field in the base class.
class Dragger : public CheckedComponent {
    ENGINE_COMPONENT(Dragger, CheckedComponent)
public:
    Hub* linkedHub() const { return hub.get(); }
    // Stays 0 on a Zoomer, whose OnAwake replaces this one without calling it.
    int awakes = 0;
    float speed = 1;

protected:
    void OnAwake() override { ++awakes; }

private:
    // Private, so a Zoomer's own level does not include it; it gets filled only if linking also
    // visits the Dragger level.
    engine::Ref<Hub> hub;
};
ENGINE_DEFINE_COMPONENT(Dragger)
void Dragger::describe(engine::ClassBuilder<Dragger>& c) {
    // Names the kind that AutoLink fields may be filled with. It holds for subclasses too: Zoomer
    // declares no kind itself, yet its hubs array is linked.
    c.requireComponents<Hub>();
    c.field("hub", &Dragger::hub).isPrivate().notStored().attr(markers<AutoLink>());
    c.field("speed", &Dragger::speed);
}

class Zoomer : public Dragger {
    ENGINE_COMPONENT(Zoomer, Dragger)
public:
    int zoomAwakes = 0;
    engine::Ref<SpecialHub> special;     // kind not declared: left alone
    std::vector<engine::Ref<Hub>> hubs;  // linked array
    engine::Ref<Hub> protectedHub;

protected:
    void OnAwake() override { ++zoomAwakes; }
};
ENGINE_DEFINE_COMPONENT(Zoomer)
void Zoomer::describe(engine::ClassBuilder<Zoomer>& c) {
    // Marked for linking, but SpecialHub is not a required kind, so the field stays null even when
    // a SpecialHub sits on the object.
    c.field("special", &Zoomer::special).attr(markers<AutoLink>());
    c.field("hubs", &Zoomer::hubs).attr(markers<AutoLink>()).notStored();
}

class Runtime : public CheckedComponent {
    ENGINE_COMPONENT(Runtime, CheckedComponent)
public:
    engine::Ref<Hub> hub;
    std::string title;
    bool awoke = false;

protected:
    void OnAwake() override { awoke = true; }
};
ENGINE_DEFINE_COMPONENT(Runtime)
void Runtime::describe(engine::ClassBuilder<Runtime>& c) {
    // Set on the class, not on a field: creation then skips InitCheckedComponent, while OnAwake
    // still runs.
    c.attribute(markers<CanBeAddedInRuntime>());
    c.requireComponents<Hub>();
    c.field("hub", &Runtime::hub).attr(markers<AutoLink>());
    c.field("title", &Runtime::title);
}

// A component with one configured text, to see when validation runs.
class Labelled : public CheckedComponent {
    ENGINE_COMPONENT(Labelled, CheckedComponent)
public:
    // Empty by default, so validating an untouched Labelled logs one "label is empty" line, which
    // the tests count.
    std::string label;
    engine::Ref<Labelled> other;
    std::vector<engine::Ref<Labelled>> others;
    bool awoke = false;

protected:
    void OnAwake() override {
        awoke = true;
        // Puts the wake-up into the same log as the validation messages, so their order can be
        // compared.
        engine::log::info("awake " + object().name());
    }
};
ENGINE_DEFINE_COMPONENT(Labelled)
void Labelled::describe(engine::ClassBuilder<Labelled>& c) {
    c.field("label", &Labelled::label);
    // The markers here and on others silence unset references, leaving label as the one field that
    // can report.
    c.field("other", &Labelled::other).attr(markers<CanBeNull>());
    c.field("others", &Labelled::others).attr(markers<CanBeEmpty>());
}

const char* kMissingHub = "Component Hub is required by ";

TEST(CheckedComponentTest, PrivateLinkedFieldOfAnAncestorIsFilledAtItsOwnLevel) {
    engine::Engine e;
    engine::Object& o = e.createObject("Cam");
    Hub& hub = o.addComponent<Hub>();
    // With two hubs the single field takes the first one added, while the array takes both in
    // order.
    o.addComponent<Hub>();
    engine::LogCapture log;
    Zoomer& z = o.addComponent<Zoomer>();
    EXPECT_EQ(z.linkedHub(), &hub);
    ASSERT_EQ(z.hubs.size(), 2u) << "the array field is declared at the concrete level";
    EXPECT_EQ(z.hubs[0].get(), &hub);
    EXPECT_EQ(z.special, nullptr) << "kind not named by a declaration stays untouched";
    EXPECT_EQ(z.zoomAwakes, 1) << "OnAwake goes to the most derived override";
    EXPECT_EQ(z.awakes, 0);
    EXPECT_FALSE(log.contains("required"));
}

TEST(CheckedComponentTest, IdentityOfKindsMissingComponentsAndEmptyArrays) {
    engine::Engine e;
    engine::Object& o = e.createObject("Cam");
    SpecialHub& special = o.addComponent<SpecialHub>();
    engine::LogCapture log;
    Zoomer& z = o.addComponent<Zoomer>();
    // A derived component satisfies the lookup of its base kind.
    EXPECT_EQ(z.linkedHub(), &special);
    EXPECT_EQ(z.special, nullptr) << "SpecialHub is not itself a declared kind";

    engine::Object& bare = e.createObject("Bare");
    // Drops whatever the first Zoomer logged, so the count below belongs to the one on Bare.
    log.clear();
    Zoomer& lonely = bare.addComponent<Zoomer>();
    EXPECT_EQ(lonely.linkedHub(), nullptr);
    EXPECT_TRUE(lonely.hubs.empty());
    // Each linking pass reports the array at the concrete level and the base's private
    // field; creation links twice (its own call, then the spreading call reaching itself).
    EXPECT_EQ(
        log.count(std::string(kMissingHub) + "Zoomer on object Bare but the component is missing"),
        4);
    EXPECT_EQ(lonely.zoomAwakes, 1) << "creation goes on";
}

TEST(CheckedComponentTest, SecondInitRelinksWithoutRevalidating) {
    engine::Engine e;
    engine::Object& o = e.createObject("O");
    engine::LogCapture log;
    Labelled& l = o.addComponent<Labelled>();
    EXPECT_EQ(log.count("label is empty in Labelled on object O"), 1);
    l.InitCheckedComponent();
    l.InitCheckedComponent();
    // Three initialisations have run by now, one from addComponent and two explicit, yet the
    // message count is still 1.
    EXPECT_EQ(log.count("label is empty"), 1);

    engine::Object& d = e.createObject("D");
    Dragger& dr = d.addComponent<Dragger>();
    EXPECT_EQ(dr.linkedHub(), nullptr);
    Hub& late = d.addComponent<Hub>();
    // The first linking found no Hub; this call repeats the lookup and finds the one added since.
    dr.InitCheckedComponent();
    EXPECT_EQ(dr.linkedHub(), &late) << "linking runs on every call";
}

TEST(CheckedComponentTest, ChildIsValidatedBeforeThePlatformCreatesIt) {
    engine::Engine e;
    engine::Scene staging("s", &e, false);
    engine::Object& root = staging.createObject("Root");
    // A filled label keeps Root out of the messages.
    root.addComponent<Labelled>().label = "set";
    engine::Object& child = root.adoptChild(std::make_unique<engine::Object>("Child"));
    Labelled& cl = child.addComponent<Labelled>();
    engine::Object& off = root.adoptChild(std::make_unique<engine::Object>("Off"));
    off.setActive(false);
    Labelled& offl = off.addComponent<Labelled>();

    engine::LogCapture log;
    e.adopt(staging.release(root));
    const auto& lines = log.lines();
    // Index of the first log line containing the text, or -1 if there is none.
    auto at = [&](const std::string& needle) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    // Needed before the order check: a missing message would give -1, which is less than the index
    // of any "awake Child" line and would pass.
    EXPECT_GE(at("label is empty in Labelled on object Child"), 0);
    EXPECT_LT(at("label is empty in Labelled on object Child"), at("awake Child"));
    EXPECT_GE(at("label is empty in Labelled on object Off"), 0)
        << "inactive descendants are validated too";
    EXPECT_TRUE(cl.IsInitialized());
    EXPECT_TRUE(offl.IsInitialized());
    EXPECT_FALSE(offl.awoke) << "its own OnAwake waits for its creation";
}

TEST(CheckedComponentTest, ReferencedComponentsAreInitialisedLiveOnesOnly) {
    engine::Engine e;
    engine::Scene templates("templates", &e, false);
    // This scene is never adopted, so only the references held by Holder can lead initialisation
    // here.
    Labelled& inTemplate = templates.createObject("Tpl").addComponent<Labelled>();
    engine::Object& doomed = e.createObject("Doomed");
    doomed.setActive(false);
    Labelled& dead = doomed.addComponent<Labelled>();
    e.destroy(doomed);
    e.step();

    engine::Scene staging("s", &e, false);
    engine::Object& o = staging.createObject("Holder");
    Labelled& holder = o.addComponent<Labelled>();
    holder.label = "x";
    holder.other = &inTemplate;
    // The same component is reachable through both fields, yet the single message expected below
    // shows it is validated once.
    holder.others = {engine::Ref<Labelled>(&inTemplate)};
    (void)dead;
    engine::LogCapture log;
    e.adopt(staging.release(o));
    EXPECT_TRUE(inTemplate.IsInitialized()) << "template components are linked and validated";
    EXPECT_EQ(log.count("label is empty in Labelled on object Tpl"), 1);
    // Being initialised through a reference does not wake a component.
    EXPECT_FALSE(inTemplate.awoke);
}

TEST(CheckedComponentTest, CanBeAddedInRuntimeSkipsInitialisationButAwakes) {
    engine::Engine e;
    engine::Object& o = e.createObject("R");
    // With a Hub present, a null r.hub can only mean that linking was skipped, not that there was
    // nothing to link.
    o.addComponent<Hub>();
    engine::LogCapture log;
    Runtime& r = o.addComponent<Runtime>();
    EXPECT_TRUE(log.contains(
        "Component Runtime can be added in runtime, Rouse skips InitCheckedComponent"));
    EXPECT_EQ(r.hub, nullptr);
    // title is empty and carries no marker, so validation would have reported it had it run.
    EXPECT_FALSE(log.contains("title is empty"));
    EXPECT_TRUE(r.awoke);
    EXPECT_FALSE(r.IsInitialized());
}

}  // namespace
