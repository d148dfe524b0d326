// An import in the running game: the whole save is replaced between two frames, the replaced
// one is kept first, and the game starts again from the new save as a launch does; an import
// the store refuses leaves the game as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "look/Presentation.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/app/GameRuntime.h"
#include "platform/store/MemoryStore.h"
#include "savecode/SaveCode.h"
#include "state/GameData.h"
#include "tests/runtime/OffscreenGame.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

// Only the integer is set; the rest of StoredValue keeps its defaults. The saves built by these
// tests hold nothing but such integers.
StoredValue intValue(int32_t v) {
    StoredValue s;
    s.intValue = v;
    return s;
}

// A store that refuses to be replaced when told to.
class SwitchableStore final : public KeyValueStore {
  public:
    explicit SwitchableStore(Log& log) : KeyValueStore(log), inner_(log) {}
    // Off at first, so the game launches and imports as usual; a test sets it through store_ once
    // the game is running.
    bool refuse = false;
    std::optional<StoredValue> read(std::string_view k) override { return inner_.read(k); }
    void write(std::string_view k, const StoredValue& v) override { inner_.write(k, v); }
    bool deleteAll() override { return inner_.deleteAll(); }
    std::vector<StoredEntry> entries() override { return inner_.entries(); }
    bool replaceAll(const std::vector<StoredEntry>& e) override {
        // When refuse is set, the && stops before inner_ is touched, so a refused replacement
        // leaves every entry as it was. Reads and writes keep working, which lets the game go on
        // afterwards.
        return !refuse && inner_.replaceAll(e);
    }

  private:
    MemoryStore inner_;
};

class ImportRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtWithSanitizers())
            GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
        RuntimeSettings s = testing::offscreenGameSettings(270, 480);
        s.openStore = [this](Log& log) {
            GameStore opened;
            // The pointer is taken before the move, since the unique_ptr is null after it. From
            // then on the game's side owns the store.
            auto store = std::make_unique<SwitchableStore>(log);
            store_ = store.get();
            opened.store = std::move(store);
            return opened;
        };
        // Keeps the code in memory instead of writing a file. The name returned counts as the
        // place of the copy, and the first test looks for it in the outcome's message.
        s.keepReplacedSave = [this](const std::string& code, std::string&) {
            kept_.push_back(code);
            return std::optional<std::string>("the file before.txt");
        };
        runtime_ = std::make_unique<GameRuntime>(look::presentation(), std::move(s),
                                                 makeIcuLocale("en-US"), GameRuntime::Clock::now());
        if (runtime_->start() != 0) {
            runtime_.reset();
            // offscreenGameSettings put this variable in the process environment, so it would
            // outlast the fixture and reach later tests.
            unsetenv("SDL_VIDEODRIVER");
            GTEST_SKIP() << "no OpenGL ES 3 context here";
        }
        for (int i = 0; i < 3; ++i) runtime_->frame();
    }
    void TearDown() override {
        runtime_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    // Reads the object's own active flag, without regard to its parents. A name the engine doesn't
    // find also gives false.
    bool shown(const char* name) {
        GameObject* o = runtime_->engine()->find(name);
        return o && o->activeSelf();
    }

    std::unique_ptr<GameRuntime> runtime_;
    // Borrowed: usable only while runtime_ lives.
    SwitchableStore* store_ = nullptr;
    std::vector<std::string> kept_;
};

TEST_F(ImportRestart, TheGameStartsAgainFromTheImportedSave) {
    ASSERT_FALSE(shown("farm1")) << "a new game has no building";
    // Encoded before the import, since the store holds the new entries afterwards; kept_[0] must
    // match this text exactly.
    const std::string before = encodeSaveCode(store_->entries());
    const std::vector<StoredEntry> imported = {{"Bina1", intValue(4)}, {"Parsel", intValue(1)}};
    // The entries go through the text form and back, so replaceSave gets what a player's pasted
    // code would give it.
    SaveCodeContents code = readSaveCode(encodeSaveCode(imported));
    ASSERT_TRUE(code.ok()) << code.error;

    ImportOutcome outcome = runtime_->replaceSave(code);
    ASSERT_TRUE(outcome.imported) << outcome.message;
    EXPECT_NE(outcome.message.find("the file before.txt"), std::string::npos);
    ASSERT_EQ(kept_.size(), 1u);
    EXPECT_EQ(kept_[0], before) << "the copy is the save as it was";
    // The launch restored the city of the new save at once, and the game goes on.
    EXPECT_TRUE(shown("farm1"));
    EXPECT_FALSE(shown("buy1"));
    EXPECT_EQ(GameData::buildingLevel(1).get(), 4);
    EXPECT_EQ(store_->getInt("Bina1", 0), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(runtime_->frame(), FrameOutcome::Drawn);
    EXPECT_TRUE(shown("farm1"));
}

TEST_F(ImportRestart, ASaveCodeFileDroppedOnTheWindowOpensTheImportWithIt) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array; the
    // file path and the removal at the end both use the changed text.
    char pattern[] = "/tmp/spinville-drop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/my save.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // event is pushed. The line break after the code must not spoil reading it.
    std::ofstream(file) << encodeSaveCode({{"Parsel", intValue(6)}}) << "\n";
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The receiver of a drop event releases the name with SDL_free, so it has to come from SDL's
    // own allocator.
    drop.drop.file = SDL_strdup(file.c_str());
    ASSERT_EQ(SDL_PushEvent(&drop), 1);
    runtime_->frame();
    const SaveCodeFlow& flow = runtime_->saveCodeFlow();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Import);
    ASSERT_TRUE(flow.canImport()) << flow.contents().error;
    EXPECT_EQ(flow.contents().summary.parcels, 6);
    EXPECT_EQ(store_->getInt("Parsel", 0), 0) << "nothing is imported before the player confirms";
    std::filesystem::remove_all(pattern);
}

TEST_F(ImportRestart, AnImportTheStoreRefusesLeavesTheGameAsItWas) {
    // Stores a real 0, so the check with fallback -1 below can tell a kept value from a missing
    // one.
    GameData::Parsel = 0;
    store_->refuse = true;
    // Kept only to compare addresses: a restart would put another scene in its place.
    const Scene* scene = &runtime_->engine()->scene();
    SaveCodeContents code = readSaveCode(encodeSaveCode({{"Parsel", intValue(9)}}));
    ImportOutcome outcome = runtime_->replaceSave(code);
    EXPECT_FALSE(outcome.imported);
    EXPECT_NE(outcome.message.find("was not changed"), std::string::npos) << outcome.message;
    EXPECT_EQ(&runtime_->engine()->scene(), scene) << "no restart";
    EXPECT_EQ(store_->getInt("Parsel", -1), 0);
    EXPECT_EQ(runtime_->frame(), FrameOutcome::Drawn);
}

}  // namespace
}  // namespace spinville::runtime
