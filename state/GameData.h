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

// The stored default of each building's income figure and upgrade price, building N at [N - 1].
// The income texts leave the default income out (they show only what upgrades added).
inline constexpr std::array<float, 25> kBuildingIncomeDefaults = {
    5e-9f,        8e-9f,        1.8e-8f,     5.4e-8f,     1.62e-7f,    4.86e-7f,     1.458e-6f,
    4.374e-6f,    1.3122e-5f,   3.9366e-5f,  1.18098e-4f, 3.54294e-4f, 0.001062882f, 0.003188646f,
    0.009565938f, 0.028697815f, 0.08609344f, 0.25828034f, 0.78f,       2.5f,         7.9f,
    24.3f,        72.0f,        220.0f,      680.0f};
inline constexpr std::array<float, 25> kBuildingPriceDefaults = {
    1e-8f,      4e-8f,       2e-7f,       1.01e-6f,   5.06e-6f, 2.53e-5f,  1.272e-4f,
    6.36e-4f,   0.00318f,    0.0159f,     0.0799f,    0.4f,     2.1f,      10.3f,
    52.1f,      261.0f,      1305.0f,     6525.0f,    32625.0f, 163124.0f, 820800.0f,
    4100128.0f, 20390624.0f, 1.026002e8f, 8.006002e8f};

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

class GameData {
  public:
    GameData() = delete;

    static constexpr int kBuildings = 25;   // Bina1 ... Bina25
    static constexpr int kWheelSlots = 10;  // slots 1 ... 10

    static inline constinit Property<int32_t> Katlandihazir{"Katlandihazir", 1};
    static inline constinit Property<int32_t> Katlandimi{"Katlandimi", 0};
    static inline constinit Property<float> Coins{"Coins", 1e-8f};
    static inline constinit Property<int32_t> First{"First", 0};
    static inline constinit Property<float> Coinartis{"Coinartis", 0.0f};
    static inline constinit Property<float> Power{"Power", 1e-7f};
    static inline constinit Property<float> Powerartis{"Powerartis", 0.0f};
    static inline constinit Property<float> Tapfiyat{"Tapfiyat", 1e-6f};
    static inline constinit Property<float> Tapkatla{"Tapkatla", 1.5f};
    static inline constinit Property<int32_t> Price1{"Price1", 1000};
    static inline constinit Property<float> Price2{"Price2", 2e-8f};
    static inline constinit Property<int32_t> Price3{"Price3", 1000};
    static inline constinit Property<int32_t> Upgradeartis1{"Upgradeartis1", 10};
    static inline constinit Property<int32_t> Ogretici{"ogretici", 0};
    static inline constinit Property<int32_t> Upgradeartistap{"Upgradeartistap", 2};
    static inline constinit Property<int32_t> Upgradelevel1{"Upgradelevel1", 0};
    static inline constinit Property<int32_t> Upgradelevel2{"Upgradelevel2", 0};
    static inline constinit Property<int32_t> Upgradelevel3{"Upgradelevel3", 0};
    static inline constinit Property<int32_t> HamsterSayisi{"Hamstersayisi", 0};
    static inline constinit Property<int32_t> Hamsterlimit{"Hamsterlimit", 0};
    static inline constinit Property<float> Offlinegelir{"Offlinegelir", 0.0f};
    static inline constinit Property<float> Binafiyat{"Binafiyat", 1e-8f};
    static inline constinit Property<float> Hamsterfiyat{"Hamsterfiyat", 1e-8f};
    static inline constinit Property<float> Carkfiyat{"Carkfiyat", 1e-8f};
    static inline constinit Property<int32_t> Carksecili{"Carksecili", 20};
    static inline constinit Property<int32_t> Carksatildi{"Carksatildi", 0};
    // (the wheel tiers Platform, Platform1 ... Platform9 follow here: wheelTier)
    static inline constinit Property<int32_t> Sehirgecis{"Sehirgecis", 0};
    // (the hamster counts Cark, Cark1 ... Cark9 follow here: wheelHamsters)
    static inline constinit Property<int32_t> Parsel{"Parsel", 0};
    static inline constinit Property<int32_t> Profit{"Profit", 0};
    static inline constinit Property<int32_t> Parselsecili{"Parselsecili", 0};
    // (Bina1 ... Bina25, Bina1gelir ... Bina25gelir, Bina1fiyat ... Bina25fiyat follow here)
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
