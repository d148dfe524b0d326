// A Delete key-up that the store refuses (it could not keep the copy that would undo the reset)
// leaves the game exactly as it was: nothing erased, nothing said to be deleted, and the income
// goes on rising.
#include <gtest/gtest.h>

#include <memory>

#include "platform/store/MemoryStore.h"
#include "tests/views/ViewsWorld.h"

namespace spinville {
namespace {

class RefusingResets final : public KeyValueStore {
  public:
    explicit RefusingResets(Log& log) : KeyValueStore(log), inner_(log) {}
    std::optional<StoredValue> read(std::string_view k) override { return inner_.read(k); }
    void write(std::string_view k, const StoredValue& v) override { inner_.write(k, v); }
    bool deleteAll() override { return false; }
    std::vector<StoredEntry> entries() override { return inner_.entries(); }
    bool replaceAll(const std::vector<StoredEntry>& e) override { return inner_.replaceAll(e); }

  private:
    MemoryStore inner_;
};

TEST(RefusedReset, LeavesTheStoreAndTheIncomeAsTheyWere) {
    test::ViewsWorld world("", [](Log& log) -> std::unique_ptr<KeyValueStore> {
        return std::make_unique<RefusingResets>(log);
    });
    world.run("launch\nset Coinartis 5e-09\nframe");
    world.run("key down Delete\nframe\nkey up Delete\nframe");
    EXPECT_EQ(world.ask("log"), "");
    EXPECT_EQ(world.ask("store Coinartis"), "Coinartis=5e-09\n");
    const std::string before = world.ask("get Coins");
    world.run("wait 1");
    EXPECT_NE(world.ask("get Coins"), before) << "the income tick still runs";
}

}  // namespace
}  // namespace spinville
