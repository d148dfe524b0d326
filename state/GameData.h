#pragma once
// The one record of the game's persistent state. Every value is class-wide and mirrored into the
// stored-settings store under a fixed key the moment it is written (write-through). The record
// loads itself from the store on first access, once per process; there is no save step.
//
//     float coins = GameData::Coins;             // reads memory (loads on first access)
//     GameData::Coins = GameData::Coins - price;  // sets memory, then writes "Coins"
//     GameData::buildingLevel(7) += 1;            // Bina7
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "state/BuildingTable.h"
#include "state/WheelSlots.h"

namespace spinville {

class KeyValueStore;
class Log;

namespace gamedata_detail {
inline bool loaded = false;
inline KeyValueStore* store = nullptr;
void load();
void write(std::string_view key, int32_t value);
void write(std::string_view key, float value);
inline void ensureLoaded() {
    if (!loaded) load();
}
}  // namespace gamedata_detail

// One stored value of the record: an int32_t (counts, levels, flags, codes) or a float (amounts).
template <typename T>
class Property {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float>);

  public:
    constexpr Property(std::string_view key, T defaultValue)
        : key_(key), default_(defaultValue), value_(defaultValue) {}
    Property(const Property&) = delete;

    operator T() const {
        gamedata_detail::ensureLoaded();
        return value_;
    }
    T get() const { return *this; }

    // Sets memory, then writes the store, also when the value is unchanged.
    Property& operator=(T value) {
        gamedata_detail::ensureLoaded();
        value_ = value;
        gamedata_detail::write(key_, value_);
        return *this;
    }
    // Assigning one property to another copies the value, not the property.
    Property& operator=(const Property& other) { return *this = other.get(); }

    Property& operator+=(T delta) { return *this = get() + delta; }
    Property& operator-=(T delta) { return *this = get() - delta; }
    Property& operator*=(T factor) { return *this = get() * factor; }
    Property& operator/=(T divisor) { return *this = get() / divisor; }
    Property& operator++() { return *this += T(1); }
    Property& operator--() { return *this -= T(1); }
    T operator++(int) {
        T old = get();
        *this = old + T(1);
        return old;
    }
    T operator--(int) {
        T old = get();
        *this = old - T(1);
        return old;
    }

    std::string_view key() const { return key_; }
    T defaultValue() const { return default_; }

  private:
    friend void gamedata_detail::load();
    std::string_view key_;
    T default_;
    T value_;
};

// The stored default of each building's income figure and upgrade price, building N at [N - 1],
// as the building table gives them (a new game's upgrade price is the parcel's price).
inline constexpr std::array<float, kBuildingCount> kBuildingIncomeDefaults = [] {
    std::array<float, kBuildingCount> column{};
    for (int i = 0; i < kBuildingCount; ++i) column[i] = kBuildings[i].storedIncome;
    return column;
}();
inline constexpr std::array<float, kBuildingCount> kBuildingPriceDefaults = [] {
    std::array<float, kBuildingCount> column{};
    for (int i = 0; i < kBuildingCount; ++i) column[i] = kBuildings[i].parcelPrice;
    return column;
}();

// A property found by name, for the headless runner's get, set and dump.
struct PropertyInfo {
    std::string_view name;  // the public name ("Ogretici", "Bina7gelir", "Platform")
    std::string_view key;   // the stored key ("ogretici", "Bina7gelir", "Platform")
    bool isFloat = false;
    Property<int32_t>* intProperty = nullptr;  // set when !isFloat
    Property<float>* floatProperty = nullptr;  // set when isFloat

    int32_t getInt() const { return *intProperty; }
    float getFloat() const { return *floatProperty; }
    void setInt(int32_t value) const { *intProperty = value; }
    void setFloat(float value) const { *floatProperty = value; }
};

// The two values of "Sehirgecis": the view the player is in.
inline constexpr int32_t kCityView = 0;
inline constexpr int32_t kHamsterRoomView = 1;

class GameData {
  public:
    GameData() = delete;

    // "doubled, ready": 2 while the income doubling runs (rate rises count twice), else 1
    static inline constinit Property<int32_t> Katlandihazir{"Katlandihazir", 1};
    // "doubled?": 1 while the timed income doubling runs, else 0
    static inline constinit Property<int32_t> Katlandimi{"Katlandimi", 0};
    // the coin balance
    static inline constinit Property<float> Coins{"Coins", 1e-8f};
    // 1 once the player has entered the hamster room
    static inline constinit Property<int32_t> First{"First", 0};
    // "coin rise": coins per second
    static inline constinit Property<float> Coinartis{"Coinartis", 0.0f};
    // the power balance
    static inline constinit Property<float> Power{"Power", 1e-7f};
    // "power rise": power per second
    static inline constinit Property<float> Powerartis{"Powerartis", 0.0f};
    // "tap price": kept, read by no rule
    static inline constinit Property<float> Tapfiyat{"Tapfiyat", 1e-6f};
    // "tap double": the tap boost's factor on both rates
    static inline constinit Property<float> Tapkatla{"Tapkatla", 1.5f};
    // kept, read by no rule
    static inline constinit Property<int32_t> Price1{"Price1", 1000};
    // the upgrade price of the selected wheel
    static inline constinit Property<float> Price2{"Price2", 2e-8f};
    // kept, read by no rule
    static inline constinit Property<int32_t> Price3{"Price3", 1000};
    // kept, read by no rule
    static inline constinit Property<int32_t> Upgradeartis1{"Upgradeartis1", 10};
    // "tutorial": its step, 0 to 7
    static inline constinit Property<int32_t> Ogretici{"ogretici", 0};
    // kept, read by no rule
    static inline constinit Property<int32_t> Upgradeartistap{"Upgradeartistap", 2};
    // kept, read by no rule
    static inline constinit Property<int32_t> Upgradelevel1{"Upgradelevel1", 0};
    // the tier of the selected wheel, shown as its level
    static inline constinit Property<int32_t> Upgradelevel2{"Upgradelevel2", 0};
    // kept, read by no rule
    static inline constinit Property<int32_t> Upgradelevel3{"Upgradelevel3", 0};
    // "hamster count": hamsters owned, on all wheels
    static inline constinit Property<int32_t> HamsterSayisi{"Hamstersayisi", 0};
    // the hamster places: the sum of the bought wheels' tiers
    static inline constinit Property<int32_t> Hamsterlimit{"Hamsterlimit", 0};
    // "offline income": the coins the last time away brought
    static inline constinit Property<float> Offlinegelir{"Offlinegelir", 0.0f};
    // "building price": the price of the next parcel
    static inline constinit Property<float> Binafiyat{"Binafiyat", 1e-8f};
    // "hamster price": of the next hamster for the selected wheel
    static inline constinit Property<float> Hamsterfiyat{"Hamsterfiyat", 1e-8f};
    // "wheel price": of the wheel of the tapped empty slot
    static inline constinit Property<float> Carkfiyat{"Carkfiyat", 1e-8f};
    // "wheel selected": 10 x its tier + its slot mod 10
    static inline constinit Property<int32_t> Carksecili{"Carksecili", 20};
    // "wheels sold": wheels bought, 0 to 10
    static inline constinit Property<int32_t> Carksatildi{"Carksatildi", 0};
    // (the wheel tiers Platform, Platform1 ... Platform9 follow here: wheelTier)
    // "city switch": 1 while the hamster room is the view, 0 in the city
    static inline constinit Property<int32_t> Sehirgecis{"Sehirgecis", 0};
    // (the hamster counts Cark, Cark1 ... Cark9 follow here: wheelHamsters)
    // "parcel": parcels bought
    static inline constinit Property<int32_t> Parsel{"Parsel", 0};
    // kept, read by no rule
    static inline constinit Property<int32_t> Profit{"Profit", 0};
    // "parcel selected": the building shown in the panel, 1 to 25
    static inline constinit Property<int32_t> Parselsecili{"Parselsecili", 0};
    // (Bina1 ... Bina25, Bina1gelir ... Bina25gelir, Bina1fiyat ... Bina25fiyat follow here)
    // "opening price": the power that opens the selected building
    static inline constinit Property<float> Acmafiyati{"Acmafiyati", 0.0f};

    // Building n = 1..25: level BinaN, income figure BinaNgelir, upgrade price BinaNfiyat.
    static Property<int32_t>& buildingLevel(int n);
    static Property<float>& buildingIncome(int n);
    static Property<float>& buildingPrice(int n);
    static float buildingIncomeDefault(int n) { return kBuildingIncomeDefaults.at(n - 1); }
    static float buildingPriceDefault(int n) { return kBuildingPriceDefaults.at(n - 1); }

    // Wheel slot 1..10: tier PlatformN and hamster count CarkN; slot 10 is Platform and Cark.
    static Property<int32_t>& wheelTier(int slot);
    static Property<int32_t>& wheelHamsters(int slot);

    // The store every load and write uses (not owned). Without one, writes stay in memory.
    static void attach(KeyValueStore* store) { gamedata_detail::store = store; }
    static KeyValueStore* attachedStore() { return gamedata_detail::store; }
    // Forgets that the record was loaded: the next access loads again, as in a new process.
    static void unload() { gamedata_detail::loaded = false; }
    static void load() { gamedata_detail::ensureLoaded(); }

    // The Delete key: erases every key of the store and logs it. Memory keeps its values.
    // False when the store refused the erase (it has told the player why); nothing is logged
    // then, and the store holds what it held.
    static bool resetStoredSettings(Log& log);

    // All 126 properties in declaration order; lookup by public name (nullptr when unknown).
    static std::span<const PropertyInfo> properties();
    static const PropertyInfo* findProperty(std::string_view name);
};

}  // namespace spinville
