// The names that join the look (and, through its Presentation, the runtime) to the game's scene:
// each one the look finds by name is in the scene, so that renaming an object in a scene
// generator fails here rather than leaving a caption, a price or a panel's framing unshown.
#include <gtest/gtest.h>

#include <string>

#include "hamster/Upgradeler.h"
#include "look/Presentation.h"
#include "look/SceneNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace spinville::look {
namespace {

using names::SceneName;

class GameScene : public ::testing::Test {
  protected:
    void SetUp() override {
        registerGameComponents(registry_);
        engine_.load(SPINVILLE_SOURCE_DIR "/assets/scene/main.json");
    }
    const Scene& scene() const { return engine_.scene(); }
    bool hasObject(std::string_view name) const { return scene().find(name) != nullptr; }
    bool hasTag(std::string_view tag) const {
        for (const SceneObject& entry : scene().objects())
            if (entry.object->tag() == tag) return true;
        return false;
    }
    bool hasModel(std::string_view model) const {
        for (const SceneObject& entry : scene().objects())
            if (entry.shape.model == model) return registry_.findModel(model) != nullptr;
        return false;
    }

    ComponentRegistry registry_;
    Services none_;
    Engine engine_{registry_, none_, 1};
};

TEST_F(GameScene, HoldsEveryNameTheLookFindsThere) {
    for (const SceneName& n : names::kAll) {
        const std::string name(n.name);
        switch (n.kind) {
            case SceneName::Kind::Object:
                EXPECT_TRUE(hasObject(name)) << "no object " << name;
                break;
            case SceneName::Kind::Tag:
                EXPECT_TRUE(hasTag(name)) << "no object tagged " << name;
                break;
            case SceneName::Kind::Model:
                EXPECT_TRUE(hasModel(name)) << "no shape of the model " << name;
                break;
            case SceneName::Kind::Family:
                // Exactly its members: one more would be a member the game never reads.
                for (int i = 1; i <= n.count; ++i)
                    EXPECT_TRUE(hasObject(name + std::to_string(i))) << "no object " << name << i;
                EXPECT_FALSE(hasObject(name + std::to_string(n.count + 1)))
                    << name << " has more than " << n.count << " members";
                break;
        }
    }
}

TEST_F(GameScene, HoldsEveryNameThePresentationHandsTheRuntime) {
    const runtime::Presentation p = presentation();
    std::vector<std::string> objects = p.city.panels;
    objects.insert(objects.end(), {p.city.buildingPanel, p.city.backRowParcel, p.cameraPlaces.city,
                                   p.cameraPlaces.room, p.benchmarkSecondView});
    for (const std::string& name : objects) EXPECT_TRUE(hasObject(name)) << "no object " << name;
    EXPECT_TRUE(hasTag(p.city.signForSaleTag));
    EXPECT_TRUE(hasModel(p.signModel));
    // Every hint of the tutorial is one, and its text label is not.
    int hints = 0;
    for (const SceneObject& entry : scene().objects()) {
        const std::string& name = entry.object->name();
        if (!p.city.isTutorialHint(name)) continue;
        ++hints;
        EXPECT_TRUE(hasObject(name + "yazi")) << name << " has no text";
    }
    EXPECT_EQ(hints, static_cast<int>(tutorial::kHints.size()));
}

TEST(SceneNames, AFamilyMemberIsThePrefixAndANumberAlone) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"tabela7", 7},  {"tabela10", 10}, {"tabela", 0},
                 {"tabela3x", 0}, {"tabel3", 0},    {"ogretici1yazi", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(names::familyMember(c.name, names::kSaleSignPrefix), c.number) << c.name;
}

// A top-tier wheel's upgrade price is no amount: the scene draws no coin before that text.
TEST_F(GameScene, DrawsNoCoinBeforeTheTopTierText) {
    const GameObject* price = scene().find("carkUpgradeFiyat");
    ASSERT_TRUE(price);
    const UiElement& ui = *scene().entry(*price)->ui;
    EXPECT_EQ(ui.icon, UiElement::Icon::Coin);
    EXPECT_NE(
        std::find(ui.iconUnlessText.begin(), ui.iconUnlessText.end(), Upgradeler::kTopTierText),
        ui.iconUnlessText.end());
}

}  // namespace
}  // namespace spinville::look
