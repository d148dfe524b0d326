// The window's test-mode ad service: readiness, the advert's life, and notifications that go
// out only from the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/MemoryLog.h"
#include "platform/runtime/app/TestAdService.h"

namespace spinville::runtime {
namespace {

// Drives a TestAdService with times handed to update, so an advert's whole countdown passes
// without waiting. A Recorder turns the callbacks into lines of text that begin with its name, and
// both recorders of the fixture write into the one `events` list, which therefore also shows the
// order between listeners. take() hands that list over and leaves it empty, so an expectation sees
// just what came since the last call. Calls such as show, skip and close only ask for something;
// the tests look for the resulting lines after a further update.
struct Recorder : AdListener {
    explicit Recorder(std::string n, std::vector<std::string>& events)
        : name(std::move(n)), log(events) {}
    void onAdReady(std::string_view p) override {
        log.push_back(name + " ready " + std::string(p));
    }
    // The message is left out of the line, so the expectations do not depend on its wording.
    void onAdError(std::string_view) override { log.push_back(name + " error"); }
    void onAdStart(std::string_view p) override {
        log.push_back(name + " start " + std::string(p));
    }
    void onAdFinish(std::string_view p, AdResult r) override {
        const char* result = r == AdResult::Finished  ? "finished"
                             : r == AdResult::Skipped ? "skipped"
                                                      : "failed";
        log.push_back(name + " finish " + std::string(p) + " " + result);
        // Runs after the line is recorded and while the service is still notifying, which lets a
        // test change the listeners at that very moment.
        if (onFinish) onFinish();
    }
    std::string_view adListenerName() const override { return name; }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onFinish;
};

// The fixed steps in the tests assume that kReady stays below 9.9, as an update to 10 + kReady +
// 0.1 is followed by one to 20, and that kAdvert stays above 2, as an advert shown at kReady must
// still run at kReady + 2.
constexpr double kReady = TestAdService::kReadyDelaySeconds;
constexpr double kAdvert = TestAdService::kAdvertSeconds;

struct Ads : ::testing::Test {
    // What the service itself logs; the recorders' lines go to `events`, though Recorder calls its
    // reference `log` too.
    MemoryLog log;
    // Declared before `a` and `b`, which hold a reference to it, so that it outlives them.
    std::vector<std::string> events;
    Recorder a{"a", events}, b{"b", events};
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

TEST_F(Ads, APlacementIsReadyAMomentAfterInitialiseAndAgainAfterEachAdvert) {
    TestAdService ads(AdMode::Normal, log);
    EXPECT_FALSE(ads.isReady("Rewarded_Android"));  // not initialised
    // Moves the clock to 10 before initialise, so the delay counts from 10 and ends at 10 +
    // kReady.
    ads.update(10);
    ads.initialize("4871523", true);
    ads.initialize("4871523", true);  // harmless
    // One entry for two calls. Taking it also empties the log, so that the entry checked after
    // show is the only one.
    EXPECT_EQ(log.take().size(), 1u);
    ads.addListener(&a);
    ads.update(10 + kReady - 0.1);
    EXPECT_FALSE(ads.isReady("Rewarded_Android"));
    ads.update(10 + kReady);
    EXPECT_TRUE(ads.isReady("Rewarded_Android"));
    ads.update(10 + kReady + 0.1);
    EXPECT_EQ(take(), std::vector<std::string>{"a ready Rewarded_Android"});

    ads.show("Rewarded_Android");
    EXPECT_TRUE(take().empty()) << "notifications wait for the frame loop";
    auto shown = log.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Test advert: Rewarded_Android")
        << "the log names the placement that the screen does not";
    EXPECT_FALSE(ads.isReady("Katla_Android")) << "one advert at a time";
    ads.update(20);
    EXPECT_EQ(take(), std::vector<std::string>{"a start Rewarded_Android"});
    ads.update(20 + kAdvert);
    // A full kAdvert after the start went out, skip still gives "skipped"; "finished" takes a
    // close. The update that follows repeats the same time, as it is there only to send the
    // finish.
    ads.skip();
    ads.update(20 + kAdvert);
    // Katla_Android, asked about during the advert, is ready again once it is over.
    EXPECT_EQ(take(), (std::vector<std::string>{"a finish Rewarded_Android skipped",
                                                "a ready Katla_Android"}));
    // The placement just shown waits out kReady again, counted from the finish at 20 + kAdvert,
    // while the other one is ready at once.
    EXPECT_FALSE(ads.isReady("Rewarded_Android"));
    EXPECT_TRUE(ads.isReady("Katla_Android"));
    ads.update(20 + kAdvert + kReady);
    EXPECT_TRUE(ads.isReady("Rewarded_Android"));
}

TEST_F(Ads, ClosingFinishesTheAdvertOnlyOnceTheCountdownHasRunOut) {
    TestAdService ads(AdMode::Normal, log);
    ads.initialize("4871523", true);
    ads.update(kReady);
    ads.addListener(&a);
    ads.show("Katla_Android");
    ads.update(kReady + 1);
    // Drops the start line, so that the check after the early close would show a finish sent too
    // soon.
    take();
    EXPECT_GT(ads.secondsLeft(), 0);
    ads.close();  // too early: the advert plays on
    ads.update(kReady + 2);
    EXPECT_TRUE(ads.showing());
    EXPECT_TRUE(take().empty());
    // The clock stood at kReady when show was called, so exactly kAdvert has passed. Were the
    // countdown to begin at the update to kReady + 1, which came next, a second would be left
    // here.
    ads.update(kReady + kAdvert);
    EXPECT_EQ(ads.secondsLeft(), 0);
    ads.close();
    ads.update(kReady + kAdvert);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(take(), std::vector<std::string>{"a finish Katla_Android finished"});
}

TEST_F(Ads, EveryListenerRegisteredWhenTheFinishGoesOutGetsItOnce) {
    TestAdService ads(AdMode::Normal, log);
    ads.initialize("4871523", true);
    ads.update(kReady);
    ads.addListener(&a);
    ads.addListener(&a);  // a set: still one
    // a registers b inside its finish, as the reward components do; b misses this finish.
    a.onFinish = [&] { ads.addListener(&b); };
    ads.show("Rewarded_Android");
    ads.update(kReady);
    ads.skip();
    ads.update(kReady);
    EXPECT_EQ(take(), (std::vector<std::string>{"a start Rewarded_Android",
                                                "a finish Rewarded_Android skipped"}));
    // `b` is registered although it has no line above, so the listeners can change while a finish
    // is going out.
    EXPECT_EQ(ads.listenerCount(), 2u);
    ads.removeListener(&b);
    ads.removeListener(&b);  // harmless
    EXPECT_EQ(ads.listenerCount(), 1u);
}

TEST_F(Ads, TheCommandLineModesMakePlacementsNeverReadyOrAdvertsFail) {
    TestAdService never(AdMode::NeverReady, log);
    never.initialize("4871523", true);
    never.addListener(&a);
    never.update(1000);
    EXPECT_FALSE(never.isReady("Rewarded_Android"));
    // By now isReady has asked about the placement, so this second update would be the one to
    // announce it.
    never.update(1001);
    EXPECT_TRUE(take().empty()) << "no ready notification either";

    TestAdService failing(AdMode::Fail, log);
    failing.initialize("4871523", true);
    failing.addListener(&a);
    failing.update(kReady);
    take();
    EXPECT_TRUE(failing.isReady("Upgrade_Android"));
    // A failing advert gives an error and then a finish, with no start before them.
    failing.show("Upgrade_Android");
    failing.update(kReady + 0.1);
    EXPECT_FALSE(failing.showing());
    // The placement stays ready: every advert of it fails.
    EXPECT_EQ(take(), (std::vector<std::string>{"a error", "a finish Upgrade_Android failed",
                                                "a ready Upgrade_Android"}));
    EXPECT_TRUE(failing.isReady("Upgrade_Android"));
}

TEST_F(Ads, ShowingAPlacementThatIsNotReadyFailsAtOnce) {
    TestAdService ads(AdMode::Normal, log);
    ads.initialize("4871523", true);
    ads.addListener(&a);
    ads.show("Interstitial_Android");  // before it is ready
    ads.update(0.1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a error", "a finish Interstitial_Android failed"}));
}

}  // namespace
}  // namespace spinville::runtime
