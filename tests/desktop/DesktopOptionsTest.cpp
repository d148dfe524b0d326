// The window program's command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopOptions.h"

namespace spinville::desktop {
namespace {

// Gives the parser a place for its reason even when the test does not ask for it. The reason is
// copied out on success as well as on refusal.
std::optional<DesktopOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = parseDesktopOptions(args, e);
    if (error) *error = e;
    return o;
}

TEST(DesktopOptions, GoodOptionsAreTaken) {
    // All the options go in as one command line, so this also shows that an option with a value
    // takes just that one word: --fullscreen, which has none, is followed directly by --locale.
    auto o = parse({"--window", "720x1280", "--fullscreen", "--locale", "de-DE", "--store", "/s",
                    "--screenshots", "/p", "--ads", "never-ready", "--benchmark-frames", "50",
                    "--msaa", "0", "--seed", "7", "--scene", "x.json"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(*o->locale, "de-DE");
    EXPECT_EQ(*o->storeDir, "/s");
    EXPECT_EQ(*o->screenshotDir, "/p");
    EXPECT_EQ(o->ads, runtime::AdMode::NeverReady);
    EXPECT_EQ(o->benchmarkFrames, 50);
    EXPECT_EQ(o->msaa, 0);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->scene, "x.json");
    // The star applies to dataDir, not to the parse result, since the arrow binds first.
    EXPECT_EQ(*parse({"--data", "/d"})->dataDir, "/d");
    // An empty command line is valid and shows the values that hold when nothing is asked for.
    auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
    EXPECT_EQ(defaults->ads, runtime::AdMode::Normal);
    EXPECT_TRUE(parse({"--help"})->help);
    EXPECT_TRUE(parse({"--version"})->version);
    EXPECT_EQ(parse({"--ads", "fail"})->ads, runtime::AdMode::Fail);
    EXPECT_FALSE(defaults->fullResolution);  // the player's setting decides
    EXPECT_EQ(parse({"--resolution", "full"})->fullResolution, true);
    EXPECT_EQ(parse({"--resolution", "auto"})->fullResolution, false);
}

TEST(DesktopOptions, BadOptionsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The text is only a part of the expected reason. Where it is just the option's name, the
    // wording is left open but the message must still name the culprit. The size 10x10 is well
    // formed and refused all the same, and an empty value for --store gets the same answer as a
    // missing one.
    const Case cases[] = {
        {{"--window", "540"}, "--window: expected WxH"},
        {{"--window", "10x10"}, "--window"},
        {{"--window", "540x960x3"}, "--window"},
        {{"--window"}, "--window needs a value"},
        {{"--ads", "sometimes"}, "--ads: expected normal, never-ready or fail"},
        {{"--benchmark-frames", "0"}, "--benchmark-frames"},
        {{"--benchmark-frames", "ten"}, "--benchmark-frames"},
        {{"--msaa", "64"}, "--msaa"},
        {{"--resolution", "half"}, "--resolution: expected full or auto"},
        {{"--resolution"}, "--resolution needs a value"},
        {{"--store", ""}, "--store needs a value"},
        {{"--data"}, "--data needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by the case before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace spinville::desktop
