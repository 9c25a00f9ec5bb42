// The link and exit buttons: what a click opens on each platform, which buttons hide, the
// URL encoding, and what a missing or broken settings file does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "src/menu/link_urls.h"
#include "tests/src/menu/menu_test_support.h"

namespace {

using engine::RuntimePlatform;

// Checks what the menu's link and exit buttons do on a click and how the build settings behind
// them are parsed. The URL builders and the settings parser are called directly. The button tests
// create a component by its registered type name next to a Button, click it, and read the opened
// addresses back from "open url: " log lines. Platform, quit request and settings cache are
// process-wide, so the fixture's base resets them around each test, and a test that wants another
// platform sets it before creating the button.
struct EncodingCase {
    const char* text;
    const char* query;  // UrlEncodeQueryValue
};

TEST(LinkUrls, QueryValuesAreFormEncodedAsUtf8) {
    // The hex escapes spell out UTF-8 bytes, and each byte gets its own escape: C3 A4 becomes
    // %C3%A4. A hex escape in a literal takes as many hex digits as follow it, so in a new case a
    // letter from a to f directly after one would be swallowed; the 'm' here ends it.
    const EncodingCase cases[] = {
        {"Rouse Games", "Rouse+Games"},
        {"G\xC3\xA4mes & Co", "G%C3%A4mes+%26+Co"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},
        {"a+b=c?d/e#f%", "a%2Bb%3Dc%3Fd%2Fe%23f%25"},
        {"keep-_.~AZaz09", "keep-_.~AZaz09"},
        {"", ""},
    };
    for (const EncodingCase& c : cases) EXPECT_EQ(UrlEncodeQueryValue(c.text), c.query) << c.text;
    EXPECT_EQ(UrlEncodePathSegment("my page"), "my%20page") << "no '+' outside a query";
}

TEST(LinkUrls, EveryLinkHasItsSchemeHostAndPath) {
    // Only the publisher name is encoded; the "pub:" in front of it keeps its colon.
    EXPECT_EQ(MoreGamesStoreUrl("Rouse G\xC3\xA4mes"), "market://search?q=pub:Rouse+G%C3%A4mes");
    EXPECT_EQ(WebsiteUrl("www.makers.example"), "https://www.makers.example");
    EXPECT_EQ(PrivacyPolicyUrl("www.makers.example"),
              "https://www.makers.example/privacy_policy.html");
    EXPECT_EQ(PatreonUrl("makers"), "http://www.patreon.com/makers");
    EXPECT_EQ(RateGameStoreUrl("com.makers.tiles"), "market://details?id=com.makers.tiles");
}

class LinkButtonsTest : public testing::Test, protected menutest::EngineWithSettings {
protected:
    // The settings text goes to the base class, which writes the file before a test body can
    // create a button. Derived fixtures pass their own text to run the same helpers on other
    // settings.
    explicit LinkButtonsTest(const std::string& settings = menutest::kSettings)
        : EngineWithSettings(settings) {}

    // A button object carrying the component `type`, created on the current platform.
    engine::Button& makeButton(const std::string& type) {
        // The name is derived from the type, so repeated calls with one type create objects of the
        // same name. Callers must keep the returned reference instead of looking the object up by
        // name.
        engine::Object& o = e.createObject("Btn" + type);
        // The Button has to be there first: the link components report an error as they are added
        // to an object without one.
        auto& button = o.addComponent<engine::Button>();
        o.addComponent(engine::TypeRegistry::shared().create(type));
        return button;
    }
    // The URLs opened by one click (the button is clicked even while hidden, as code can).
    std::vector<std::string> openedBy(engine::Button& button) {
        // Capturing starts just before the click, so lines logged while the buttons were created
        // don't count as opened addresses.
        engine::LogCapture log;
        const bool wasActive = button.object().activeSelf();
        // A click on an inactive button is ignored, so the object is switched on for the click and
        // then put back, which leaves the visibility the component chose unchanged for the caller.
        button.object().setActive(true);
        button.click();
        button.object().setActive(wasActive);
        std::vector<std::string> urls;
        for (const std::string& line : log.texts(engine::LogLevel::Info))
            if (line.starts_with("open url: ")) urls.push_back(line.substr(10));
        return urls;
    }
};

// One expected outcome. `url` and `shown` are independent: on the iPhone the more-games button is
// shown yet opens nothing, and the exit button never opens an address, shown or not.
struct PlatformCase {
    RuntimePlatform platform;
    const char* type;
    const char* url;  // nullptr: the click opens nothing
    bool shown;
};

TEST_F(LinkButtonsTest, ClickActionAndVisibilityPerPlatform) {
    constexpr auto A = RuntimePlatform::Android, I = RuntimePlatform::IPhone,
                   O = RuntimePlatform::Other;
    // These values follow from menutest::kSettings and must change with it. The publisher name
    // "Rouse Gämes & Co" turns into Rouse+G%C3%A4mes+%26+Co: spaces become '+', the two bytes of
    // the ä and the '&' become escapes.
    const char* const kStore = "market://search?q=pub:Rouse+G%C3%A4mes+%26+Co";
    const char* const kSite = "https://www.makers.example";
    const char* const kPolicy = "https://www.makers.example/privacy_policy.html";
    const char* const kPatreon = "http://www.patreon.com/makers";
    const char* const kRate = "market://details?id=com.makers.tiles";
    const PlatformCase cases[] = {
        {A, "ButtonMoreGames", kStore, true},      {I, "ButtonMoreGames", nullptr, true},
        {O, "ButtonMoreGames", kSite, true},       {A, "ButtonPatreon", kPatreon, true},
        {I, "ButtonPatreon", kPatreon, true},      {O, "ButtonPatreon", kPatreon, true},
        {A, "ButtonPrivacyPolicy", kPolicy, true}, {I, "ButtonPrivacyPolicy", kPolicy, true},
        {O, "ButtonPrivacyPolicy", kPolicy, true}, {A, "ButtonRateGame", kRate, true},
        {I, "ButtonRateGame", nullptr, true},      {O, "ButtonRateGame", nullptr, false},
        {A, "ButtonExit", nullptr, true},          {I, "ButtonExit", nullptr, false},
        {O, "ButtonExit", nullptr, true},
    };
    for (const PlatformCase& c : cases) {
        // The platform is set before makeButton because visibility is checked straight after
        // creation.
        engine::app::setPlatform(c.platform);
        // An exit click in an earlier case leaves the quit request set, which would fail the next
        // link button's check.
        engine::app::clearQuit();
        const std::string what =
            std::string(c.type) + " on platform " + std::to_string(static_cast<int>(c.platform));
        engine::Button& button = makeButton(c.type);
        EXPECT_EQ(button.object().activeSelf(), c.shown) << what;
        EXPECT_EQ(button.listenerCount(), 1u) << what << ": a hidden button keeps its handler";
        // The click is forced even on hidden buttons, so the rate button on Other is shown to open
        // nothing by its own handler and not merely because it is hidden.
        const std::vector<std::string> urls = openedBy(button);
        if (c.url)
            EXPECT_EQ(urls, std::vector<std::string>{c.url}) << what;
        else
            EXPECT_TRUE(urls.empty()) << what;
        // Has to come after openedBy, whose click raises the request. It also holds for the exit
        // button on the iPhone, which is hidden there but still asks to quit when clicked by
        // force.
        EXPECT_EQ(engine::app::quitRequested(), std::string(c.type) == "ButtonExit") << what;
    }
}

// The fixture's reset leaves the platform at Other, where the rate button hides, so no platform is
// set here.
TEST_F(LinkButtonsTest, AClickOnAHiddenButtonDoesNothing) {
    engine::Button& rate = makeButton("ButtonRateGame");  // hidden on desktops
    engine::LogCapture log;
    // Clicked directly, since openedBy would activate the button first and bypass the very rule
    // under test.
    rate.click();
    EXPECT_FALSE(log.contains("open url"));
}

TEST_F(LinkButtonsTest, AMissingButtonIsReportedAndNothingBreaks) {
    // The capture must exist before the component is added, because the error is expected by the
    // time addComponent returns.
    engine::LogCapture log;
    engine::Object& o = e.createObject("Bare");
    o.addComponent(engine::TypeRegistry::shared().create("ButtonPatreon"));
    EXPECT_EQ(log.count("Component Button is required by ButtonPatreon on object Bare but the "
                        "component is missing"),
              1);
    // Runs a frame with the component still attached to the object that has no Button; the test
    // passes if this doesn't crash.
    e.step();
}

class MissingSettingsTest : public LinkButtonsTest {
protected:
    MissingSettingsTest() : LinkButtonsTest("") {}
};

TEST_F(MissingSettingsTest, IsOneClearErrorAndTheLinkButtonsOpenNothing) {
    // On Android all four link buttons open an address when the settings are good, so an empty
    // result below can only come from the settings.
    engine::app::setPlatform(RuntimePlatform::Android);
    engine::LogCapture log;
    // The pointers are used after further objects have been created, which relies on components
    // keeping their address.
    std::vector<engine::Button*> buttons;
    for (const char* type : {"ButtonMoreGames", "ButtonPatreon", "ButtonPrivacyPolicy",
                             "ButtonRateGame", "ButtonExit"})
        buttons.push_back(&makeButton(type));
    // Read before any click: creating the five buttons must already have produced the one report.
    const auto errors = log.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "read once, reported once";
    // rfind with start position 0 tests for a prefix, so the message may go on with a reason that
    // this test leaves open.
    EXPECT_EQ(
        errors[0].rfind("BuildSettings: cannot read resources/Settings/build_settings.json", 0), 0u)
        << errors[0];
    // The exit button is in the list too. It opens no address, but its click raises the quit
    // request checked next.
    for (engine::Button* b : buttons) EXPECT_TRUE(openedBy(*b).empty());
    EXPECT_TRUE(engine::app::quitRequested()) << "the exit button needs no settings";
}

// `file` holds the JSON text itself, not a path; the name used in the messages is passed to Parse
// separately.
struct BrokenCase {
    const char* file;
    std::vector<std::string> errors;  // the problems, after "BuildSettings: <file>: "
};

TEST(BuildSettingsParse, ProblemsNameTheFileAndTheKey) {
    // Text that isn't JSON, or whose top level isn't an object, gives a single problem and no list
    // of missing keys. Otherwise parsing goes on past each problem. In the third case the string
    // under "ios" is reported once, without complaints about the banner and interstitial it lacks,
    // and the unknown top-level key comes last.
    const BrokenCase cases[] = {
        {"{ not json", {"not valid JSON"}},
        {"[1, 2]", {"the top level must be an object, not array"}},
        {R"({"publisherName": "P", "website": "https://x.example/", "patreonAccount": 7,
             "packageId": "com.x", "adUnits": {"android": {"banner": "b"}, "ios": "x"},
             "extra": 1})",
         {"\"website\" is \"https://x.example/\", expected a host name without scheme or path "
          "(letters, digits, '.', '-')",
          "\"patreonAccount\" must be a string, not number",
          "\"adUnits.android.interstitial\" is missing",
          "\"adUnits.ios\" must be an object, not string", "unknown key \"extra\""}},
        {R"({"publisherName": "", "website": "w.example", "patreonAccount": "a",
             "packageId": "com x", "adUnits": {"android": {"banner": "b", "interstitial": "i"},
             "ios": {"banner": "b", "interstitial": "i", "reward": "r"}}})",
         {"\"publisherName\" is empty",
          "\"packageId\" is \"com x\", expected a package identifier (letters, digits, '.', '_')",
          "unknown key \"adUnits.ios.reward\""}},
    };
    for (const BrokenCase& c : cases) {
        std::vector<std::string> problems;
        const BuildSettings s = BuildSettings::Parse(c.file, "f.json", problems);
        std::vector<std::string> expected;
        for (const std::string& e : c.errors) expected.push_back("f.json: " + e);
        // Comparing whole vectors fixes the number and the order of the problems as well as their
        // wording.
        EXPECT_EQ(problems, expected) << c.file;
    }
}

TEST(BuildSettingsParse, AGoodFileGivesEveryValueAndThePlatformsAdUnits) {
    std::vector<std::string> problems;
    const BuildSettings s = BuildSettings::Parse(menutest::kSettings, "f.json", problems);
    EXPECT_TRUE(problems.empty());
    // The settings literal contains a plain ä while this one spells its bytes, so they match only
    // if the support header is saved and compiled as UTF-8.
    EXPECT_EQ(s.publisherName, "Rouse G\xC3\xA4mes & Co");
    EXPECT_EQ(s.packageId, "com.makers.tiles");
    EXPECT_EQ(s.AdUnitsFor(RuntimePlatform::IPhone).banner, "ios-banner");
    EXPECT_EQ(s.AdUnitsFor(RuntimePlatform::Android).interstitial, "android-interstitial");
    EXPECT_EQ(s.AdUnitsFor(RuntimePlatform::Other).banner, "android-banner")
        << "desktops stand in for the Android build";
}

// Only the website breaks a rule, as it carries a scheme where a bare host name is expected; the
// other keys are valid and must stay usable.
class BadWebsiteTest : public LinkButtonsTest {
protected:
    BadWebsiteTest()
        : LinkButtonsTest(R"({"publisherName": "P", "website": "https://w.example",
            "patreonAccount": "a", "packageId": "p.q", "adUnits": {
            "android": {"banner": "b", "interstitial": "i"},
            "ios": {"banner": "b", "interstitial": "i"}}})") {}
};

TEST_F(BadWebsiteTest, OnlyTheButtonsThatNeedTheBrokenKeyDoNothing) {
    // openedBy sets up its own capture while this one is alive, so captures have to nest.
    engine::LogCapture log;
    // On Other, the platform after the reset, this button opens the website and so needs the
    // broken key. On Android it would open the store from the publisher name instead.
    engine::Button& site = makeButton("ButtonMoreGames");
    engine::Button& policy = makeButton("ButtonPrivacyPolicy");
    engine::Button& patreon = makeButton("ButtonPatreon");
    // Two of the buttons need the key, yet the problem is logged once.
    EXPECT_EQ(log.count("BuildSettings: resources/Settings/build_settings.json: \"website\""), 1);
    EXPECT_TRUE(openedBy(site).empty());
    EXPECT_TRUE(openedBy(policy).empty());
    EXPECT_EQ(openedBy(patreon), std::vector<std::string>{"http://www.patreon.com/a"});
}

}  // namespace
