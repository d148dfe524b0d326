// What the screen reads of the game's values: what the player can afford now and the next
// goal, the building's growth steps at its levels, the lots for sale in looks of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SceneFixture.h"
#include "look/Presentation.h"
#include "platform/runtime/render/Meshes.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"

namespace spinville::runtime {
namespace {

using testing::GameScene;

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Three parcels bought past the tutorial: the farm and the orchard open, the bakery not yet.
struct ThreeParcels : GameScene {
    Presentation look = look::presentation();
    ThreeParcels() {
        GameData::Ogretici = 7;
        GameData::First = 1;
        GameData::Parsel = 3;
        GameData::buildingLevel(1) = 4;
        GameData::buildingLevel(2) = 1;
        GameData::buildingPrice(1) = 1e-5f;
        GameData::buildingPrice(2) = 1.0f;
        GameData::Binafiyat = 0.01f;
        GameData::Coins = 0.001f;
        GameData::Power = 0;
    }
    std::vector<std::string> affordable() const { return look.prompts.affordable(*engine); }
};

TEST(Prompts, TheUpgradesOpeningsAndSignWithinReachAreMarkedAndNoOthers) {
    ThreeParcels game;
    std::vector<std::string> marked = game.affordable();
    EXPECT_TRUE(has(marked, "farm1"));
    EXPECT_FALSE(has(marked, "farm2"));  // its upgrade costs more than the coins
    EXPECT_FALSE(has(marked, "bina3"));  // no power to open it
    EXPECT_FALSE(has(marked, "buy4"));
    EXPECT_FALSE(game.look.prompts.signAffordable(game.entry("buy4")));
    GameData::Power = building(3).openingPrice;
    GameData::Coins = 0.02f;
    marked = game.affordable();
    EXPECT_TRUE(has(marked, "bina3"));
    EXPECT_TRUE(has(marked, "buy4"));
    EXPECT_TRUE(game.look.prompts.signAffordable(game.entry("buy4")));
    // A parcel not bought yet has no building to upgrade.
    EXPECT_FALSE(has(marked, "bina4"));
}

TEST(Prompts, TheWayToTheOtherViewIsMarkedWhenThatViewHasSomethingWithinReach) {
    ThreeParcels game;
    GameData::Carksatildi = 1;
    GameData::wheelTier(1) = 1;
    GameData::wheelHamsters(1) = 1;
    GameData::Coins = 0;
    EXPECT_FALSE(has(game.affordable(), "hamsterBuilding"));
    GameData::Coins = 1e-6f;  // the second wheel's price
    EXPECT_TRUE(has(game.affordable(), "hamsterBuilding"));
    GameData::Sehirgecis = 1;  // in the room
    std::vector<std::string> room = game.affordable();
    EXPECT_TRUE(has(room, "tabela2"));
    EXPECT_FALSE(has(room, "sehirButton"));  // the city has nothing within these coins
    GameData::buildingPrice(1) = 1e-7f;
    EXPECT_TRUE(has(game.affordable(), "sehirButton"));
}

TEST(Prompts, TheNextGoalWaitsForTheTutorialThenNamesTheNextStep) {
    ThreeParcels game;
    GameData::Ogretici = 3;
    EXPECT_EQ(game.look.prompts.nextGoal(*game.engine), "");
    GameData::Ogretici = 7;
    EXPECT_EQ(game.look.prompts.nextGoal(*game.engine), "Next: open the Bakery with 100 power");
    GameData::buildingLevel(3) = 1;
    EXPECT_EQ(game.look.prompts.nextGoal(*game.engine), "Next: parcel 4 for 10M coins");
    game.engine->find("ogretici7")->setActive(true);
    EXPECT_EQ(game.look.prompts.nextGoal(*game.engine), "");
}

TEST(GrowingBuildings, EachBuildingShowsItsStepsAtLevels10_25_50And100) {
    ThreeParcels game;
    const ModelShelf shelf(game.registry);
    struct Step {
        int level;
        int step;
    };
    const Step steps[] = {{0, 0},  {1, 0},  {9, 0},  {10, 1},  {24, 1},  {25, 2},
                          {49, 2}, {50, 3}, {99, 3}, {100, 4}, {5000, 4}};
    for (int n = 1; n <= kBuildingCount; ++n) {
        const BuildingRow& row = building(n);
        SCOPED_TRACE(row.object);
        const SceneObject& entry = game.entry(row.object);
        size_t before = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.level);
            GameData::buildingLevel(n) = s.level;
            std::string_view model = game.look.sceneLook.modelOf(entry);
            const std::string want =
                s.step == 0 ? "" : "building" + std::to_string(n) + "+" + std::to_string(s.step);
            EXPECT_EQ(model, want);
            // Each step adds to what the building had: something more to see.
            const Mesh* mesh = shelf.find(model.empty() ? entry.shape.model : model);
            ASSERT_NE(mesh, nullptr);
            EXPECT_GE(mesh->vertices.size(), before);
            before = mesh->vertices.size();
        }
    }
}

TEST(Lots, EachLotForSaleHasALookOfItsOwnAndABoughtOneItsPlainPlate) {
    ThreeParcels game;
    EXPECT_EQ(game.look.sceneLook.modelOf(game.entry("parsel2")), "");
    std::set<std::string> looks;
    for (int n = 4; n <= 21; ++n) {
        std::string_view model =
            game.look.sceneLook.modelOf(game.entry("parsel" + std::to_string(n)));
        EXPECT_FALSE(model.empty()) << n;
        looks.emplace(model);
    }
    EXPECT_EQ(looks.size(), 4u);
    // Neighbours in a row differ.
    for (int n = 4; n < 21; ++n)
        EXPECT_NE(game.look.sceneLook.modelOf(game.entry("parsel" + std::to_string(n))),
                  game.look.sceneLook.modelOf(game.entry("parsel" + std::to_string(n + 1))));
    // The parts that share a lot's name prefix (a path, a lamp) are left as they are.
    EXPECT_EQ(game.look.sceneLook.modelOf(game.entry("parsel52")), "");
}

}  // namespace
}  // namespace spinville::runtime
