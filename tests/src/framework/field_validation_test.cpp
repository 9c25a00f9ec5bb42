// Validation rules and their exact messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "src/effects/effects_types.h"
#include "src/framework/checked_component.h"
#include "src/framework/field_validation.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"
#include "src/menu/menu_types.h"

namespace {

// Checks which fields validation reports and with what exact text. Configured starts with values
// that pass or are exempt; errorsOf lets a test alter them, creates the component in a throwaway
// engine and returns the logged errors. Changes must be made before adoption, because that is when
// validation runs. The last two tests create no component: one calls FormatGeneralNumber directly,
// the other inspects field descriptions in a type registry.
enum class Kind { A = 0, B = 1 };

class Configured : public CheckedComponent {
    ENGINE_COMPONENT(Configured, CheckedComponent)
public:
    std::string text = "ok";
    // Text made only of spaces counts as filled: the rule looks for an empty string and does not
    // trim.
    std::string blanks = "   ";
    std::string emptyAllowed;
    int count = 1;
    int zeroAllowed = 0;
    // Breaks the sign rule on purpose; its marker in describe is what keeps it quiet. emptyAllowed
    // and zeroAllowed work the same way for their rules.
    int negativeAllowed = -2;
    float ratio = 1;
    double precise = 1;
    Kind kind = Kind::B;
    // Has no exempting marker, so it must point to a live object before adoption; errorsOf sees to
    // that.
    engine::Ref<engine::Object> required;
    std::vector<engine::Ref<engine::Object>> items;  // set to its own object by errorsOf
    std::vector<float> numbers{1};
    engine::Ref<engine::Object> target;
    std::shared_ptr<engine::Asset> asset;
    // All zeros, yet accepted, because the zero rule does not reach into value records.
    glm::vec3 record{0, 0, 0};
    bool flag = false;
    // Zero passes here although it is reported for an int such as count, so the numeric rule does
    // not cover this type.
    std::uint8_t small = 0;
    std::string hiddenText;
    std::string notStoredText;

private:
    std::string privateText;
    std::string storedPrivate = "kept";
};
ENGINE_DEFINE_COMPONENT(Configured)
void Configured::describe(engine::ClassBuilder<Configured>& c) {
    c.field("text", &Configured::text);
    c.field("blanks", &Configured::blanks);
    c.field("emptyAllowed", &Configured::emptyAllowed).attr(markers<CanBeEmpty>());
    c.field("count", &Configured::count);
    c.field("zeroAllowed", &Configured::zeroAllowed).attr(markers<CanBeZero>());
    c.field("negativeAllowed", &Configured::negativeAllowed).attr(markers<CanBeNegative>());
    c.field("ratio", &Configured::ratio);
    c.field("precise", &Configured::precise);
    c.field("kind", &Configured::kind);
    // CanBeNull on an array excuses neither an empty array nor a null element; tests below expect
    // both to be reported.
    c.field("items", &Configured::items).attr(markers<CanBeNull>());
    c.field("numbers", &Configured::numbers);
    c.field("target", &Configured::target).attr(markers<CanBeNull>());
    c.field("required", &Configured::required);
    c.field("asset", &Configured::asset).attr(markers<CanBeNull>());
    c.field("record", &Configured::record);
    c.field("flag", &Configured::flag);
    c.field("small", &Configured::small);
    c.field("hiddenText", &Configured::hiddenText).hidden();
    c.field("notStoredText", &Configured::notStoredText).notStored();
    c.field("privateText", &Configured::privateText).isPrivate();
    // Unlike privateText, this private field is marked as stored. Its default text is not empty,
    // so it gives no cause for an empty-text message.
    c.field("storedPrivate", &Configured::storedPrivate).isPrivate().storedNonPublic();
}

// A subclass: its ancestor's private fields are not in its level view.
class SubConfigured : public Configured {
    ENGINE_COMPONENT(SubConfigured, Configured)
};
ENGINE_DEFINE_COMPONENT(SubConfigured)
void SubConfigured::describe(engine::ClassBuilder<SubConfigured>&) {}

std::vector<std::string> errorsOf(const std::function<void(Configured&)>& configure,
                                  bool sub = false) {
    engine::Engine e;
    engine::Scene staging("s", &e, false);
    engine::Object& o = staging.createObject("Obj");
    // Both branches bind to Configured&, so the same configure functions serve either class, while
    // messages still name the concrete one.
    Configured& s = sub ? o.addComponent<SubConfigured>() : o.addComponent<Configured>();
    // The object refers to itself here and in items, which gives live references without building
    // a second object.
    s.required = &o;
    s.items = {engine::Ref<engine::Object>(&o)};
    // Runs after the defaults above, so a case can replace required or items, and before adoption,
    // so validation sees the change.
    configure(s);
    engine::LogCapture log;
    e.adopt(staging.release(o));
    // Returns errors only; messages logged at other levels are left out.
    return log.texts(engine::LogLevel::Error);
}

TEST(FieldValidationTest, AWellSetComponentLogsNothing) {
    // The baseline for the other tests: with nothing altered there are no errors, so whatever they
    // find comes from their own change.
    EXPECT_TRUE(errorsOf([](Configured&) {}).empty());
}

TEST(FieldValidationTest, EachRuleGivesItsMessage) {
    const std::string at = " in Configured on object Obj";
    struct Case {
        const char* name;
        std::function<void(Configured&)> configure;
        std::string message;
    };
    // Each case breaks one rule. Negative zero falls under the zero rule, since -0.0 < 0 is false
    // and -0.0 == 0 is true, and it prints as "0" without a sign. The enum is checked and printed
    // by its number, so Kind::A gives "kind is 0". For -1.0 / 3.0 the message holds fifteen
    // significant digits.
    const Case cases[] = {
        {"empty text", [](Configured& s) { s.text.clear(); },
         "text is empty" + at + ". You should set some text for it in the Inspector"},
        {"zero int", [](Configured& s) { s.count = 0; },
         "count is 0" + at +
             ". It can't be 0. You should set it to something != 0 in the Inspector"},
        {"negative int", [](Configured& s) { s.count = -3; },
         "count is -3" + at +
             ". It can't be < 0. You should set it to something >= 0 in the Inspector"},
        {"negative float", [](Configured& s) { s.ratio = -0.5f; },
         "ratio is -0.5" + at +
             ". It can't be < 0. You should set it to something >= 0 in the Inspector"},
        {"negative zero is zero", [](Configured& s) { s.ratio = -0.0f; },
         "ratio is 0" + at +
             ". It can't be 0. You should set it to something != 0 in the Inspector"},
        {"double digits", [](Configured& s) { s.precise = -1.0 / 3.0; },
         "precise is -0.333333333333333" + at +
             ". It can't be < 0. You should set it to something >= 0 in the Inspector"},
        {"enum zero", [](Configured& s) { s.kind = Kind::A; },
         "kind is 0" + at +
             ". It can't be 0. You should set it to something != 0 in the Inspector"},
        {"empty array", [](Configured& s) { s.numbers.clear(); },
         "numbers array empty" + at + ". Make sure you have filled the array in Inspector"},
        {"null element", [](Configured& s) { s.items = {nullptr}; },
         "A null element found in array items" + at +
             ". Make sure you set up the links to all array elemens in Inspector"},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh engine and component, so no change carries over to the next one.
        const auto errors = errorsOf(c.configure);
        // Compares whole messages, so a change to wording or punctuation fails the case. The
        // failure text shows the first error, after checking that there is one.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end())
            << c.name << ": got " << (errors.empty() ? "(nothing)" : errors.front());
    }
}

TEST(FieldValidationTest, ExemptionsAndFieldsOutsideTheRules) {
    const auto errors = errorsOf([](Configured& s) {
        // NaN is neither equal to 0 nor less than 0, so both numeric comparisons are false and
        // nothing is reported.
        s.ratio = std::numeric_limits<float>::quiet_NaN();
        s.items = {};  // empty and without CanBeEmpty: reported below
    });
    // Searches for field names in all messages, so an exempt field fails the test whichever rule
    // reports it.
    for (const std::string& e : errors) {
        EXPECT_EQ(e.find("emptyAllowed"), std::string::npos) << e;
        EXPECT_EQ(e.find("zeroAllowed"), std::string::npos) << e;
        EXPECT_EQ(e.find("negativeAllowed"), std::string::npos) << e;
        EXPECT_EQ(e.find("ratio"), std::string::npos) << "NaN passes: " << e;
        EXPECT_EQ(e.find("blanks"), std::string::npos) << e;
        EXPECT_EQ(e.find("record"), std::string::npos) << "value records pass: " << e;
        EXPECT_EQ(e.find("flag"), std::string::npos) << e;
        EXPECT_EQ(e.find("small"), std::string::npos) << e;
        EXPECT_EQ(e.find("hiddenText"), std::string::npos) << e;
        EXPECT_EQ(e.find("notStoredText"), std::string::npos) << e;
        EXPECT_EQ(e.find("privateText"), std::string::npos) << e;
        EXPECT_EQ(e.find("target"), std::string::npos) << "CanBeNull: " << e;
    }
    // rfind with position 0 matches only at the start of the string, making this a prefix test;
    // exactly one message may begin this way.
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(),
                      [](const std::string& e) { return e.rfind("items array empty", 0) == 0; }),
        1);
}

TEST(FieldValidationTest, ReferencesToDestroyedObjectsFailButArrayElementsDoNotCount) {
    engine::Engine e;
    engine::Object& gone = e.createObject("Gone");
    engine::Ref<engine::Object> dead(&gone);
    e.destroy(gone);
    // The destruction is completed before errorsOf runs, so the captured reference is already dead
    // when it is copied into the fields.
    e.step();
    const auto errors = errorsOf([&](Configured& s) {
        // Differs from the "null element" case above: that element was never set, while this one
        // was set and its object is gone. Only the former is reported, whereas the single field
        // required treats a dead reference as null.
        s.items = {dead};
        s.required = dead;
    });
    const std::string nullMsg =
        "required is null in Configured on object Obj. You should set it in the Inspector";
    EXPECT_NE(std::find(errors.begin(), errors.end(), nullMsg), errors.end());
    for (const std::string& m : errors) EXPECT_EQ(m.find("null element"), std::string::npos) << m;
}

TEST(FieldValidationTest, AncestorPrivateStoredFieldsAreOutsideTheSubclassView) {
    // The change repeats the default value of count; what matters is the second argument, which
    // creates a SubConfigured.
    const auto errors = errorsOf([](Configured& s) { s.count = 1; }, true);
    for (const std::string& m : errors) {
        EXPECT_EQ(m.find("storedPrivate"), std::string::npos) << m;
        // Any message must name the concrete class, even for a field declared in Configured.
        EXPECT_NE(m.find("SubConfigured on object Obj"), std::string::npos) << m;
    }
}

TEST(FieldValidationTest, GeneralNumberFormat) {
    // Numbers keep at most fifteen significant digits. 0.1f widened to double is
    // 0.10000000149011611..., cut to 0.100000001490116; 123456789012345678 rounds up in its last
    // kept digit to 1.23456789012346E+17. Large exponents use a capital E with a sign, and
    // negative zero loses its sign.
    const std::pair<double, const char*> table[] = {{0, "0"},
                                                    {-0.0, "0"},
                                                    {-1, "-1"},
                                                    {-0.5, "-0.5"},
                                                    {-3, "-3"},
                                                    {1e20, "1E+20"},
                                                    {0.1f, "0.100000001490116"},
                                                    {123456789012345678.0, "1.23456789012346E+17"}};
    for (auto [v, text] : table) EXPECT_EQ(FormatGeneralNumber(v), text) << v;
}

// The toolkit's own classes exempt fields from the zero and empty rules only: none of their
// fields carries CanBeNull, CanBeNegative or CanHaveNullElements, and the animation a model
// controller finds for itself is no configured field at all.
TEST(ToolkitFieldMarkers, NoFieldIsExemptFromTheNullNegativeOrNullElementRule) {
    // The registry is filled by hand and no engine is needed, since only class descriptions are
    // read.
    engine::TypeRegistry registry;
    Games::RegisterTypes(registry);
    RegisterCameraAndEffectsTypes(registry);
    RegisterMenuTypes(registry);
    registry.add<TouchScreen>();
    // One mask combining the three markers that toolkit fields must not carry.
    const std::uint32_t ruledOut = markers<CanBeNull, CanBeNegative, CanHaveNullElements>();
    for (const char* name :
         {"Rotate", "GUIMenu", "Zoom", "MoveableCamera", "Effect2D", "FadeInOutEffect",
          "RandomObjectSpawner", "CycleCameraBgColor", "TouchScreen", "RandomAudiotrackPlayer",
          "Tile", "GameRotateTiles", "GameSwapTiles", "ButtonExit", "ButtonMoreGames",
          "ButtonPatreon", "ButtonPrivacyPolicy", "ButtonRateGame", "MusicToggleButton",
          "SoundToggleButton", "AnimationSwitcher"}) {
        const engine::ClassDesc* desc = registry.find(name);
        // ASSERT leaves the test at once, so an unregistered name is reported instead of
        // dereferencing null below.
        ASSERT_NE(desc, nullptr) << name;
        for (const engine::FieldDesc* field : desc->allFields())
            EXPECT_FALSE(field->hasAttribute(ruledOut)) << name << "." << field->name;
    }
    const engine::FieldDesc* model = registry.find("AnimationSwitcher")->findField("modelAnimation");
    ASSERT_NE(model, nullptr);
    // A field that validation skips needs no CanBeNull, so this one can be unset without breaking
    // the rule tested above.
    EXPECT_FALSE(ShouldCheckField(*model));
}

}  // namespace
