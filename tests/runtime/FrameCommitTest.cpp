// The window game commits each frame whole: a player buys a parcel, opens its building and
// upgrades it with the mouse, and after every frame nothing the frame wrote (the buttons'
// purchases, which run at the frame's very end, included) is left outside a commit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "look/Presentation.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/app/GameRuntime.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"
#include "tests/runtime/OffscreenGame.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

// A store in memory that counts the writes not yet committed.
class CountingStore final : public KeyValueStore {
  public:
    explicit CountingStore(Log& log) : KeyValueStore(log), inner_(log) {}
    std::optional<StoredValue> read(std::string_view k) override { return inner_.read(k); }
    void write(std::string_view k, const StoredValue& v) override {
        inner_.write(k, v);
        ++uncommitted;
    }
    void commit() override { uncommitted = 0; }
    void flush() override { commit(); }
    bool deleteAll() override { return inner_.deleteAll(); }
    std::vector<StoredEntry> entries() override { return inner_.entries(); }
    bool replaceAll(const std::vector<StoredEntry>& e) override { return inner_.replaceAll(e); }

    int uncommitted = 0;

  private:
    MemoryStore inner_;
};

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class FrameCommit : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtWithSanitizers())
            GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
        RuntimeSettings s = testing::offscreenGameSettings(540, 960);
        s.openStore = [this](Log& log) {
            GameStore opened;
            auto store = std::make_unique<CountingStore>(log);
            store_ = store.get();
            opened.store = std::move(store);
            return opened;
        };
        runtime_ = std::make_unique<GameRuntime>(look::presentation(), std::move(s),
                                                 makeIcuLocale("en-US"), GameRuntime::Clock::now());
        if (runtime_->start() != 0) {
            runtime_.reset();
            unsetenv("SDL_VIDEODRIVER");
            GTEST_SKIP() << "no OpenGL ES 3 context here";
        }
        frames(3);
    }
    void TearDown() override {
        runtime_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Frames, each checked to leave nothing it wrote outside a commit.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime_->frame();
            ASSERT_EQ(store_->uncommitted, 0) << "writes left outside a commit after a frame";
        }
    }
    // A click at (x, y) of the window, as a player makes it: down in one frame, up in the next.
    void click(int x, int y) {
        SDL_Event move = mouseEvent(SDL_MOUSEMOTION, x, y);
        SDL_Event down = mouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
        SDL_Event up = mouseEvent(SDL_MOUSEBUTTONUP, x, y);
        SDL_PushEvent(&move);
        SDL_PushEvent(&down);
        frames(1);
        SDL_PushEvent(&up);
        frames(20);
    }

    template <typename Sign>
    bool clickUntil(int x, int y, Sign taken) {
        for (int i = 0; i < 50 && !taken(); ++i) click(x, y);
        return taken();
    }
    bool shown(const char* name) {
        GameObject* o = runtime_->engine()->find(name);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<GameRuntime> runtime_;
    CountingStore* store_ = nullptr;
};

TEST_F(FrameCommit, EveryFrameOfPurchasesEndsCommitted) {
    // Each click again until the game shows that it took it (the view may still be settling).
    ASSERT_TRUE(clickUntil(127, 737, [] { return GameData::Parsel.get() == 1; }))  // the sign
        << "the parcel was not bought";
    ASSERT_TRUE(clickUntil(145, 690, [this] { return shown("binaUpgrade"); }))  // the farm
        << "the building's panel did not open";
    ASSERT_TRUE(clickUntil(190, 850, [] { return GameData::buildingLevel(1).get() >= 1; }))
        << "the building was not opened";  // with power; then upgrades as the coins allow
    for (int i = 0; i < 3; ++i) click(190, 850);
}

}  // namespace
}  // namespace spinville::runtime
