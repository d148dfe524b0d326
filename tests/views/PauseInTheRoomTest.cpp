// A pause or a resume brings the view back to the city whatever the view switcher was doing,
// and the outcome does not depend on whether the offline-earnings component (which clears the
// view state) hears the pause before or after the view switcher.
#include <gtest/gtest.h>

#include <string>

#include "offline/OfflineDeneme.h"
#include "tests/views/ViewsWorld.h"
#include "views/HamsteraGec.h"

namespace spinville {
namespace {

constexpr const char* kSetUp =
    "store-set ogretici int 7\n"
    "store-set Parsel int 1\n"
    "store-set Coins float 1\n"
    "launch";

struct Moment {
    const char* what;
    const char* script;  // from the city, after kSetUp
    bool paused;
};

const Moment kMoments[] = {
    {"gliding in", "tap hamsterBuilding\nwait 0.5", true},
    {"in the hamster room", "tap hamsterBuilding\nwait 1.2", true},
    {"in the room with a wheel offer open", "tap hamsterBuilding\nwait 1.2\ntap platform1\nwait 1",
     true},
    {"gliding out", "tap hamsterBuilding\nwait 1.2\npress sehirButton\nwait 0.5", true},
    {"in the hamster room, a resume", "tap hamsterBuilding\nwait 1.2", false},
};

// The view right after the pause, after the time any glide would have taken, and once the
// player has gone on into the room again.
constexpr const char* kLook =
    "get Sehirgecis\nposition kamera\ncollider hamsterBuilding\nshown sehirButton\n"
    "shown reklamButtonu\nshown CarkBuyButton\nshown wheelPanel\nshown peynirler\n"
    "wait 1.2\nget Sehirgecis\nposition kamera\nshown sehirButton\n"
    "tap hamsterBuilding\nwait 1.2\nget Sehirgecis\nshown sehirButton\n";

constexpr const char* kCityThenOnward =
    "Sehirgecis=0\nkamera=-8 34 -16\nhamsterBuilding=1\nsehirButton=0\nreklamButtonu=1\n"
    "CarkBuyButton=0\nwheelPanel=0\npeynirler=0\n"
    "Sehirgecis=0\nkamera=-8 34 -16\nsehirButton=0\n"
    "Sehirgecis=1\nsehirButton=1\n";

enum class Order { ViewSwitcherFirst, OfflineFirst };

std::string lookAfterPause(const Moment& m, Order order) {
    test::ViewsWorld world;
    world.run(kSetUp);
    world.run(m.script);
    auto& views = world.component<HamsteraGec>("hamsterBuilding");
    auto& offline = world.component<OfflineDeneme>("offlineDeneme");
    if (order == Order::ViewSwitcherFirst) {
        views.onPause(m.paused);
        offline.onPause(m.paused);
    } else {
        offline.onPause(m.paused);
        views.onPause(m.paused);
    }
    return world.ask(kLook);
}

TEST(PauseInTheRoom, BringsTheViewBackToTheCityInEitherHandlerOrder) {
    for (const Moment& m : kMoments) {
        EXPECT_EQ(lookAfterPause(m, Order::ViewSwitcherFirst), kCityThenOnward) << m.what;
        EXPECT_EQ(lookAfterPause(m, Order::OfflineFirst), kCityThenOnward) << m.what;
    }
}

TEST(PauseInTheRoom, LeavesTheCityAndItsPanAlone) {
    for (Order order : {Order::ViewSwitcherFirst, Order::OfflineFirst}) {
        test::ViewsWorld world;
        world.run(kSetUp);
        // A pan in the city, and a finished trip to the room and back.
        world.run("pointer 540 960\nmouse down\nframe\npointer 648 960\nframe\nmouse up\nframe");
        world.run("tap hamsterBuilding\nwait 1.2\npress sehirButton\nwait 1.2");
        world.run("pointer 540 960\nmouse down\nframe\npointer 648 960\nframe\nmouse up\nframe");
        const std::string before = world.ask("position kamera\nshown reklamButtonu\n");
        auto& views = world.component<HamsteraGec>("hamsterBuilding");
        auto& offline = world.component<OfflineDeneme>("offlineDeneme");
        if (order == Order::ViewSwitcherFirst) {
            views.onPause(true);
            offline.onPause(true);
        } else {
            offline.onPause(true);
            views.onPause(true);
        }
        world.run("frame");
        EXPECT_EQ(world.ask("position kamera\nshown reklamButtonu\n"), before);
        EXPECT_EQ(world.ask("get Sehirgecis\ncollider hamsterBuilding"),
                  "Sehirgecis=0\nhamsterBuilding=1\n");
    }
}

}  // namespace
}  // namespace spinville
