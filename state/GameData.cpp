/*
 * Defines the families of numbered properties, the table that lists every property by name, and
 * the loading and writing behind them. The first access to a property runs load(), which fills
 * each value from the attached store or from its default; later assignments change memory and pass
 * through write() to the store. The family objects are built at compile time, while the table and
 * the load order are built on first use and hold pointers to the live properties, not copies of
 * their values. Attaching another store after loading does not read it until the record is
 * unloaded.
 */
#include "state/GameData.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace spinville {

namespace {

// A family member's name, which is also its stored key: prefix, number (none for 0), suffix.
struct FamilyName {
    // The longest name built here, "Bina25gelir", takes 11 characters. A name that did not fit
    // would stop the build, because the names are constant expressions.
    char text[16]{};
    size_t size = 0;
    // The view points into this object, so the object must outlive it. Properties keep such views
    // as their keys, which is why the name arrays below have static storage.
    constexpr std::string_view view() const { return {text, size}; }
};

// Handles numbers 0 to 99. For "Bina", 12, "gelir" the tens digit is 12 / 10 = 1 and the units
// digit 12 % 10 = 2, giving "Bina12gelir"; 7 skips the tens digit and gives "Bina7gelir".
constexpr FamilyName familyName(std::string_view prefix, int n, std::string_view suffix) {
    FamilyName name;
    auto append = [&name](char c) { name.text[name.size++] = c; };
    for (char c : prefix) append(c);
    if (n >= 10) append(static_cast<char>('0' + n / 10));
    if (n > 0) append(static_cast<char>('0' + n % 10));
    for (char c : suffix) append(c);
    return name;
}

// Names of a family of Count members; member i carries the number first + i (0: no number).
template <size_t Count>
constexpr std::array<FamilyName, Count> familyNames(std::string_view prefix, int first,
                                                    std::string_view suffix) {
    std::array<FamilyName, Count> names{};
    for (size_t i = 0; i < Count; ++i)
        names[i] = familyName(prefix, first + static_cast<int>(i), suffix);
    return names;
}

// Wheel slots are listed with slot 10 (no number) first, then slots 1 to 9.
constexpr auto kPlatformNames = familyNames<kWheelSlotCount>("Platform", 0, "");
constexpr auto kCarkNames = familyNames<kWheelSlotCount>("Cark", 0, "");
constexpr auto kBinaNames = familyNames<kBuildingCount>("Bina", 1, "");
constexpr auto kBinaGelirNames = familyNames<kBuildingCount>("Bina", 1, "gelir");
constexpr auto kBinaFiyatNames = familyNames<kBuildingCount>("Bina", 1, "fiyat");

// Property has no default constructor and cannot be copied, so the array cannot be filled in a
// loop. The index pack constructs each element in place from its name and default.
template <typename T, size_t Count, size_t... I>
constexpr std::array<Property<T>, Count> makeFamily(const std::array<FamilyName, Count>& names,
                                                    const std::array<T, Count>& defaults,
                                                    std::index_sequence<I...>) {
    return {Property<T>(names[I].view(), defaults[I])...};
}

template <typename T, size_t Count>
constexpr std::array<Property<T>, Count> makeFamily(const std::array<FamilyName, Count>& names,
                                                    const std::array<T, Count>& defaults) {
    return makeFamily(names, defaults, std::make_index_sequence<Count>{});
}

// constinit guarantees that the families exist before any run-time initializer, so static objects
// elsewhere can use them in any order.
constinit std::array<Property<int32_t>, kWheelSlotCount> wheelTiers =
    makeFamily(kPlatformNames, std::array<int32_t, kWheelSlotCount>{});
constinit std::array<Property<int32_t>, kWheelSlotCount> wheelCounts =
    makeFamily(kCarkNames, std::array<int32_t, kWheelSlotCount>{});
constinit std::array<Property<int32_t>, kBuildingCount> buildingLevels =
    makeFamily(kBinaNames, std::array<int32_t, kBuildingCount>{});
constinit std::array<Property<float>, kBuildingCount> buildingIncomes =
    makeFamily(kBinaGelirNames, kBuildingIncomeDefaults);
constinit std::array<Property<float>, kBuildingCount> buildingPrices =
    makeFamily(kBinaFiyatNames, kBuildingPriceDefaults);

// Plain data, so that nothing is torn down at exit before a late access.
using PropertyTable = std::array<PropertyInfo, 126>;

// Takes the property by reference and stores its address. Only the key is read, which does not
// trigger loading, so load() can build the table while it runs.
PropertyInfo info(std::string_view name, Property<int32_t>& p) {
    return {name, p.key(), false, &p, nullptr};
}
PropertyInfo info(std::string_view name, Property<float>& p) {
    return {name, p.key(), true, nullptr, &p};
}

template <typename T, size_t Count>
void appendFamily(PropertyTable& out, size_t& size, std::array<Property<T>, Count>& family) {
    // Family members use their stored key as public name too. Single properties may differ:
    // "Ogretici" is stored as "ogretici".
    for (Property<T>& p : family) out.at(size++) = info(p.key(), p);
}

// Declaration order: the order of dump, and (but for Sehirgecis) the order of loading.
PropertyTable buildPropertyTable() {
    using G = GameData;
    PropertyTable table{};
    size_t size = 0;
    auto add = [&](std::string_view name, auto& p) { table.at(size++) = info(name, p); };
    add("Katlandihazir", G::Katlandihazir);
    add("Katlandimi", G::Katlandimi);
    add("Coins", G::Coins);
    add("First", G::First);
    add("Coinartis", G::Coinartis);
    add("Power", G::Power);
    add("Powerartis", G::Powerartis);
    add("Tapfiyat", G::Tapfiyat);
    add("Tapkatla", G::Tapkatla);
    add("Price1", G::Price1);
    add("Price2", G::Price2);
    add("Price3", G::Price3);
    add("Upgradeartis1", G::Upgradeartis1);
    add("Ogretici", G::Ogretici);
    add("Upgradeartistap", G::Upgradeartistap);
    add("Upgradelevel1", G::Upgradelevel1);
    add("Upgradelevel2", G::Upgradelevel2);
    add("Upgradelevel3", G::Upgradelevel3);
    add("HamsterSayisi", G::HamsterSayisi);
    add("Hamsterlimit", G::Hamsterlimit);
    add("Offlinegelir", G::Offlinegelir);
    add("Binafiyat", G::Binafiyat);
    add("Hamsterfiyat", G::Hamsterfiyat);
    add("Carkfiyat", G::Carkfiyat);
    add("Carksecili", G::Carksecili);
    add("Carksatildi", G::Carksatildi);
    appendFamily(table, size, wheelTiers);
    add("Sehirgecis", G::Sehirgecis);
    appendFamily(table, size, wheelCounts);
    add("Parsel", G::Parsel);
    add("Profit", G::Profit);
    add("Parselsecili", G::Parselsecili);
    appendFamily(table, size, buildingLevels);
    appendFamily(table, size, buildingIncomes);
    appendFamily(table, size, buildingPrices);
    add("Acmafiyati", G::Acmafiyati);
    // Too many entries already throw in at(); this catches too few, which would leave entries with
    // null pointers at the end. The sum is 31 single properties, 2 x 10 for the wheels and 3 x 25
    // for the buildings: 126.
    if (size != table.size()) throw std::logic_error("the property table is incomplete");
    return table;
}

const PropertyTable& propertyTable() {
    static const PropertyTable table = buildPropertyTable();
    return table;
}

// The order of reads at load: declaration order, except that Sehirgecis comes after the hamster
// counts instead of between the wheel tiers and the hamster counts.
PropertyTable buildLoadOrder() {
    PropertyTable order = propertyTable();
    auto isNamed = [](std::string_view name) {
        return [name](const PropertyInfo& p) { return p.name == name; };
    };
    auto sehirgecis = std::find_if(order.begin(), order.end(), isNamed("Sehirgecis"));
    auto lastCark = std::find_if(order.begin(), order.end(), isNamed("Cark9"));
    // Moves one entry and keeps the order of the rest: Sehirgecis goes from index 36 to 46, and
    // Cark to Cark9 move from 37-46 to 36-45. Both names must be in the table, as the positions
    // found are used unchecked.
    std::rotate(sehirgecis, sehirgecis + 1, lastCark + 1);
    return order;
}

const PropertyTable& loadOrder() {
    static const PropertyTable order = buildLoadOrder();
    return order;
}

}  // namespace

namespace gamedata_detail {

void load() {
    // Set first: an access from inside the loading must not load again.
    loaded = true;
    for (const PropertyInfo& p : loadOrder()) {
        if (p.isFloat) {
            Property<float>& f = *p.floatProperty;
            // Sets value_ directly, since assigning through the property would write each value
            // back to the store. Without a store every value returns to its default, also one
            // changed in memory before an unload.
            f.value_ = store ? store->getFloat(f.key_, f.default_) : f.default_;
        } else {
            Property<int32_t>& i = *p.intProperty;
            i.value_ = store ? store->getInt(i.key_, i.default_) : i.default_;
        }
    }
}

void write(std::string_view key, int32_t value) {
    if (store) store->setInt(key, value);
}

void write(std::string_view key, float value) {
    if (store) store->setFloat(key, value);
}

}  // namespace gamedata_detail

Property<int32_t>& GameData::buildingLevel(int n) {
    // For n = 0 the index -1 converts to a huge unsigned number, so at() throws for numbers below
    // the range as well as above it.
    return buildingLevels.at(n - 1);
}
Property<float>& GameData::buildingIncome(int n) {
    return buildingIncomes.at(n - 1);
}
Property<float>& GameData::buildingPrice(int n) {
    return buildingPrices.at(n - 1);
}
Property<int32_t>& GameData::wheelTier(int slot) {
    // The check must come before the remainder, which would turn slot 0 or 20 into index 0, the
    // place of slot 10. Slots 1 to 9 keep their number as index.
    if (slot < 1 || slot > kWheelSlotCount) throw std::out_of_range("wheel slot out of range");
    return wheelTiers[slot % kWheelSlotCount];
}
Property<int32_t>& GameData::wheelHamsters(int slot) {
    if (slot < 1 || slot > kWheelSlotCount) throw std::out_of_range("wheel slot out of range");
    return wheelCounts[slot % kWheelSlotCount];
}

// The record stays loaded, so play goes on with the values in memory, and each later assignment
// puts its key back into the store. With no store attached there is nothing to erase, and the call
// still logs and returns true.
bool GameData::resetStoredSettings(Log& log) {
    std::string copy;
    if (gamedata_detail::store) {
        if (!gamedata_detail::store->deleteAll()) return false;
        copy = gamedata_detail::store->erasedCopyPath();
    }
    // The copy lets a player undo a reset pressed by accident.
    log.plain(copy.empty()
                  ? "All stored settings deleted."
                  : "All stored settings deleted (a copy of them is kept in " + copy + ").");
    return true;
}

std::span<const PropertyInfo> GameData::properties() {
    return propertyTable();
}

// Compares the public name exactly, including case, so "Ogretici" is found and "ogretici" is not.
// The pointer leads into the static table and stays valid while the game runs.
const PropertyInfo* GameData::findProperty(std::string_view name) {
    for (const PropertyInfo& p : propertyTable())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace spinville
