// The city's amount texts: each building's income text leaves out that building's own stored
// default, prices use the full ladder, the opening price the short one.
#include <gtest/gtest.h>

#include <string>

#include "city/SehirScriptler.h"
#include "display/AmountFormat.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/MemoryStore.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"

namespace spinville {
namespace {

// Writes stored amounts into GameData, then compares the texts `city` makes of them. SetUp
// attaches an empty store and unloads, so no amount of an earlier test carries over; TearDown
// detaches before the `store` member is destroyed, so GameData keeps no pointer to it.
class CityAmountText : public ::testing::Test {
  protected:
    void SetUp() override {
        setAmountDecimalMark(".");
        GameData::attach(&store);
        GameData::unload();
    }
    void TearDown() override {
        GameData::attach(nullptr);
        GameData::unload();
    }
    MemoryLog log;
    MemoryStore store{log};
    SehirScriptler city;
};

TEST_F(CityAmountText, AnIncomeAtItsStoredDefaultShowsNothingEarned) {
    for (int n = 1; n <= kBuildingCount; ++n) {
        GameData::buildingIncome(n) = GameData::buildingIncomeDefault(n);
        EXPECT_EQ(city.FormatBinaGelir(n), "0/s") << "building " << n;
    }
}

TEST_F(CityAmountText, IncomeAndPriceTexts) {
    struct Case {
        int n;
        float income;
        const char* incomeText;
        float price;
        const char* priceText;
    };
    // One unit on screen is 1e-9 stored, so the price 1e-8 reads 10. Building 1 at 6e-8 holds 60
    // units and shows 55, without the 5 of its default; building 19 shows only the 2.324523 above
    // its 0.78, as 2.3B.
    const Case cases[] = {
        {1, 1e-8f, "5/s", 1e-8f, "10"},
        {1, 6e-8f, "55/s", 1.1e-8f, "11"},
        {19, 0.78f + 2.324523f, "2.3B/s", 32625.0f, "33T"},
        {22, 24.3f + 60.0f, "60B/s", 4100128.0f, "4.1q"},
        {25, 680.0f + 1800.0f, "1.8T/s", 8.006002e8f, "801q"},
    };
    for (const Case& c : cases) {
        GameData::buildingIncome(c.n) = c.income;
        GameData::buildingPrice(c.n) = c.price;
        EXPECT_EQ(city.FormatBinaGelir(c.n), c.incomeText) << "building " << c.n;
        EXPECT_EQ(city.FormatBinaFiyat(c.n), c.priceText) << "building " << c.n;
    }
}

TEST_F(CityAmountText, OpeningPriceUsesTheShortLadder) {
    GameData::Acmafiyati = building(25).openingPrice;
    EXPECT_EQ(city.FormatNumberAcma(), "1.3M");
    // 1e7 stored is 1e16 on screen. The full ladder has moved on to q by then (4100128 gives 4.1q
    // above); the short one stays at T and lets the number grow.
    GameData::Acmafiyati = 1e7f;
    EXPECT_EQ(city.FormatNumberAcma(), "10000T");
    EXPECT_EQ(city.FormatNumberTap(), "1K");  // the stored default 1e-6
}

}  // namespace
}  // namespace spinville
