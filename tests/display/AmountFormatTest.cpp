// Amount texts: magnitude letters, rounding, rate suffixes, the short ladder, the decimal mark.
#include <gtest/gtest.h>

#include <cmath>

#include "display/AmountFormat.h"
#include "state/GameData.h"

namespace spinville {
namespace {

// Checks the amount formatter at two levels: values already at display size, and stored values
// that are first multiplied by 1e9, so 1e-6 reads 1K. A table pairs each input with its exact
// text, and the full-ladder table serves both the plain and the per-second form, so a new row
// there is tested twice. The decimal mark is state that outlives a call, so the test that changes
// it must put it back for the others, which expect a dot.
struct Case {
    float shown;
    const char* text;
};

// Full ladder, plain suffixes (the coin balance's text).
const Case kFullLadderCases[] = {
    {0.0f, "0"},         {0.4f, "0"},          {0.5f, "1"},        {999.0f, "999"},
    {999.6f, "1000"},    {1000.0f, "1K"},      {1049.0f, "1K"},    {1050.0f, "1.1K"},
    {1234.0f, "1.2K"},   {1250.0f, "1.3K"},    {99950.0f, "100K"}, {100000.0f, "100K"},
    {100500.0f, "101K"}, {999999.0f, "1000K"}, {1e6f, "1M"},       {1.25e6f, "1.3M"},
    {9.995e7f, "100M"},  {1e8f, "100M"},       {1e9f, "1B"},       {1.5e9f, "1.5B"},
    {1e10f, "10B"},      {1e12f, "1T"},        {1e15f, "1q"},      {1e18f, "1Q"},
    {1e21f, "1s"},       {1e24f, "1S"},        {1e26f, "100S"},    {100.5f, "101"},
    {1.2345e13f, "12T"}, {5.55e15f, "5.6q"},   {-5.0f, "-5"},      {-0.4f, "0"},
    {-1500.0f, "-1500"},
};

// A number below ten of its letter shows one decimal, dropped when zero: 1250 is 1.25K and reads
// 1.3K, while 1.2345e13 reads 12T. Negative amounts get no letter, so -1500 stays written out.
TEST(AmountText, FullLadderTable) {
    for (const Case& c : kFullLadderCases)
        EXPECT_EQ(formatShownAmount(c.shown, Ladder::Full, false), c.text) << c.shown;
}

TEST(AmountText, RatesCarryPerSecondOnEverySuffix) {
    for (const Case& c : kFullLadderCases)
        EXPECT_EQ(formatShownAmount(c.shown, Ladder::Full, true), std::string(c.text) + "/s")
            << c.shown;
}

// T is the last letter here, so larger amounts only grow in digits: 1e15 / 1e12 = 1000.
TEST(AmountText, ShortLadderStaysAtTFromTenTrillionOn) {
    const Case cases[] = {
        {999.0f, "999"},
        {1234.0f, "1.2K"},
        {1e9f, "1B"},
        {1e12f, "1T"},
        {1e13f, "10T"},
        {1e15f, "1000T"},
        {1e16f, "10000T"},
        {1e20f, "100000002T"},
        {1e26f, "100000002537764T"},
        // The single nearest to 1e20 is 100000002004087734272; past fifteen significant digits
        // the digits read as zeros.
        {3.4028235e38f, "340282346638529000000000000T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatShownAmount(c.shown, Ladder::Short, false), c.text) << c.shown;
    EXPECT_EQ(formatShownAmount(1e15f, Ladder::Short, true), "1000T/s");
}

TEST(AmountText, BandIsChosenBeforeRounding) {
    // The largest singles under the B and T thresholds round up inside the lower band.
    EXPECT_EQ(formatShownAmount(std::nextafter(1e9f, 0.0f), Ladder::Full, false), "1000M");
    EXPECT_EQ(formatShownAmount(std::nextafter(1e12f, 0.0f), Ladder::Full, false), "1000B");
    // Just under 10T the one decimal rounds up to 10.0, and its zero is dropped.
    EXPECT_EQ(formatShownAmount(std::nextafter(1e13f, 0.0f), Ladder::Full, false), "10T");
}

TEST(AmountText, StoredValuesAreScaledBeforeTheLadder) {
    EXPECT_EQ(formatAmount(GameData::Coins.defaultValue(), 0.0f, Ladder::Full, false), "10");
    EXPECT_EQ(formatAmount(GameData::Power.defaultValue(), 0.0f, Ladder::Short, false), "100");
    EXPECT_EQ(formatAmount(1e-6f, 0.0f, Ladder::Short, false), "1K");
    EXPECT_EQ(formatAmount(1e17f, 0.0f, Ladder::Full, false), "100S");
}

TEST(AmountText, BuildingIncomeLeavesTheDefaultOut) {
    // The second argument is subtracted before scaling, so an untouched building shows zero, not
    // its default.
    for (int n = 1; n <= kBuildingCount; ++n) {
        float base = GameData::buildingIncomeDefault(n);
        EXPECT_EQ(formatAmount(base, base, Ladder::Full, true), "0/s") << "building " << n;
    }
    // Building 1 after one level: 5e-9 + 5e-9.
    EXPECT_EQ(formatAmount(1e-8f, GameData::buildingIncomeDefault(1), Ladder::Full, true), "5/s");
    // The gain is about half a stored unit, and 0.5 * 1e9 reads 500M.
    EXPECT_EQ(formatAmount(680.5f, GameData::buildingIncomeDefault(25), Ladder::Full, true),
              "500M/s");
}

// Puts the default mark back whatever the test does.
struct DecimalMarkGuard {
    ~DecimalMarkGuard() { setAmountDecimalMark("."); }
};

TEST(AmountText, UsesTheLocalesDecimalMark) {
    DecimalMarkGuard guard;
    setAmountDecimalMark(",");
    EXPECT_EQ(formatShownAmount(1234.0f, Ladder::Full, false), "1,2K");
    EXPECT_EQ(formatShownAmount(1.5e9f, Ladder::Full, true), "1,5B/s");
    EXPECT_EQ(formatShownAmount(1e6f, Ladder::Full, false), "1M");
    // The mark is a text, not one char: U+066B takes two bytes in UTF-8.
    setAmountDecimalMark("\u066B");
    EXPECT_EQ(formatShownAmount(1250.0f, Ladder::Full, false), "1\u066B3K");
}

}  // namespace
}  // namespace spinville
