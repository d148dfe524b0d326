// The city scene file against the building table: the opened look writes into renderer slots and
// runs animators that only the scene can supply, and the code leaves a missing one alone, so the
// file itself is checked here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "state/BuildingTable.h"
#include "state/GameData.h"

namespace spinville {
namespace {

// Compares the generated scene with the constants the game code relies on. The fixture indexes the
// scene's objects by name, and its tests walk the buildings, looking up each object under the name
// the table gives or one built from the building number. The plain tests need no scene in memory:
// one runs the generator in check mode, the others hold the building table against GameData's
// stored defaults.
const std::string kSceneFile = std::string(SPINVILLE_SOURCE_DIR) + "/assets/scene/city.json";

class CityScene : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(kSceneFile);
        ASSERT_TRUE(in) << kSceneFile;
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& object : scene["objects"]) objects[object["name"].get<std::string>()] = object;
    }
    // An unknown name gives a null value instead of adding an entry to the map. Calling value() on
    // null throws, so a misspelt or deleted object fails the test and cannot pass as hidden.
    const nlohmann::json& object(const std::string& name) {
        static const nlohmann::json missing;
        auto it = objects.find(name);
        return it == objects.end() ? missing : it->second;
    }
    // A scene object without the field counts as active, so whatever must start hidden has to say
    // so in the file.
    bool active(const std::string& name) { return object(name).value("active", true); }

    std::map<std::string, nlohmann::json> objects;
};

TEST(CitySceneFile, IsWhatTheGeneratorWrites) {
    // Needs python3 on the path; a command that cannot be run gives a nonzero result too and fails
    // the test.
    const std::string command =
        std::string("python3 ") + SPINVILLE_SOURCE_DIR + "/scripts/gen_city_scene.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "assets/scene/city.json differs from what scripts/gen_city_scene.py writes";
}

TEST_F(CityScene, EveryPartOfTheOpenedLookHasTheSlotItChanges) {
    for (int n = 1; n <= kBuildingCount; ++n) {
        for (const MaterialChange& change : building(n).changes) {
            // A negative part ends the building's list of changes, and must be caught before it is
            // used as an index into the part names.
            if (change.part < 0) break;
            const std::string part(kParcelPartNames[change.part]);
            const auto& materials = object(part)["renderer"]["materials"];
            ASSERT_TRUE(materials.is_array()) << "building " << n << ": " << part;
            // Slots count from 0: a part with two materials takes changes to slots 0 and 1 only.
            EXPECT_LT(change.slot, static_cast<int>(materials.size()))
                << "building " << n << ": " << part;
        }
    }
}

TEST_F(CityScene, BuildingsStartHiddenWithTheirTagsAndStoppedAnimators) {
    for (int n = 1; n <= kBuildingCount; ++n) {
        const std::string name = building(n).object;
        const auto& b = object(name);
        ASSERT_TRUE(b.is_object()) << name;
        EXPECT_FALSE(active(name)) << name;
        EXPECT_EQ(b.value("tag", ""), buildingTag(n)) << name;
        EXPECT_TRUE(b.contains("collider")) << name;
        EXPECT_EQ(b.contains("animator"), building(n).animator) << name;
        if (building(n).animator) {
            // A missing field reads as enabled, so the animator must be switched off explicitly.
            EXPECT_FALSE(b["animator"].value("enabled", true)) << name;
        }
        EXPECT_FALSE(active(name + "konfeti")) << name;
        EXPECT_FALSE(active("human" + std::to_string(n))) << name;
        EXPECT_FALSE(active("img" + std::to_string(n))) << name;
        const std::string buy = "buy" + std::to_string(n);
        EXPECT_EQ(object(buy).value("tag", ""), "Buy1") << buy;
        // Every sign has the same tag, so only the name tells them apart; at the start just the
        // first parcel is for sale.
        EXPECT_EQ(active(buy), n == 1) << buy;
    }
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(active("duman" + std::to_string(i)));
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(active("ogretici" + std::to_string(i)));
    for (const char* panel :
         {"binaUpgrade", "arkaTikla", "xButton", "elektrikler", "direkUpgrade", "direkarkaTikla",
          "direkxButton", "reklamlars", "reklamlarsArkaTikla", "reklamlarsxButton"})
        EXPECT_FALSE(active(panel)) << panel;
}

TEST(BuildingTable, BasePricesAreTheStoredDefaultUpgradePrices) {
    // Compared bit for bit in effect, without a tolerance: a price changed in one place must be
    // changed in the other.
    for (int n = 1; n <= kBuildingCount; ++n)
        EXPECT_EQ(building(n).parcelPrice, GameData::buildingPriceDefault(n)) << "building " << n;
}

TEST(BuildingTable, FirstEighteenIncomeStepsAreTheStoredDefaultIncomes) {
    for (int n = 1; n <= kBuildingCount; ++n) {
        if (n <= 18) {
            EXPECT_EQ(building(n).incomeStep, GameData::buildingIncomeDefault(n)) << n;
        } else {
            // From building 19 on the two differ on purpose, so copying the default into the step
            // fails here.
            EXPECT_NE(building(n).incomeStep, GameData::buildingIncomeDefault(n)) << n;
        }
    }
}

}  // namespace
}  // namespace spinville
