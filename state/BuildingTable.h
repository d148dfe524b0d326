#pragma once
// The 25 buildings of the city, one row each: every city rule, the free upgrade and the stored
// defaults (GameData) read their per-building values from here, and the city's scene generator
// (scripts/gen_city_scene.py, through scripts/cxx_tables.py) its object names, smoke and
// animators; the look's row of each building (kind, model) is look/Buildings.h. A new building
// is a row here and there, and the scene written again. The values are the game's tuning,
// written out as they are and never computed.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace spinville {

inline constexpr int kBuildingCount = 25;

// The parcel parts whose renderers change when their building opens.
inline constexpr std::array<std::string_view, 35> kParcelPartNames = {
    "parsel1",   "parsel2",   "parsel3",   "parsel4",   "parsel5",   "parsel6",   "parsel7",
    "parsel8",   "parsel9",   "parsel10",  "parsel11",  "parsel12",  "parsel13",  "parsel14",
    "parsel15",  "parsel16",  "parsel17",  "parsel18",  "parsel19",  "parsel20",  "parsel21",
    "parsel5i",  "parsel52",  "parsel53",  "parsel82",  "parsel92",  "parsel93",  "parsel122",
    "parsel123", "parsel142", "parsel143", "parsel152", "parsel162", "parsel212", "parsel213"};
inline constexpr int kParcelPartCount = static_cast<int>(kParcelPartNames.size());

// Index of a parcel part by name; a misspelt name in the constant table does not compile.
constexpr int8_t parcelPart(std::string_view name) {
    for (size_t i = 0; i < kParcelPartNames.size(); ++i)
        if (kParcelPartNames[i] == name) return static_cast<int8_t>(i);
    throw std::logic_error("unknown parcel part");
}

enum class OpenedMaterial : int8_t { Yeni, Isik, Isik2, Plus };

// One slot of one parcel part's renderer taking a material.
struct MaterialChange {
    int8_t part = -1;  // index in kParcelPartNames; -1 ends the list
    int8_t slot = 0;
    OpenedMaterial material = OpenedMaterial::Yeni;
};

struct BuildingRow {
    const char* object;  // the building object's name in the scene
    float parcelPrice;   // coins; also the building's base (first) upgrade price
    float openingPrice;  // power
    float incomeStep;    // coins per second added by the opening and by every upgrade
    float storedIncome;  // the stored income figure of a new game ("BinaNgelir"); the income
                         // texts leave it out (they show only what upgrades added)
    int8_t smoke;        // index in dumans, or -1
    bool animator;       // the opened building's animator runs
    std::array<MaterialChange, 4> changes;  // the opened look, in order
};

inline constexpr float kPriceAfterLastParcel = 1e11f;

namespace building_table_detail {
using M = OpenedMaterial;
constexpr MaterialChange yeni(std::string_view part, int8_t slot = 1) {
    return {parcelPart(part), slot, M::Yeni};
}
constexpr MaterialChange set(std::string_view part, int8_t slot, M material) {
    return {parcelPart(part), slot, material};
}
}  // namespace building_table_detail

// clang-format off
inline constexpr std::array<BuildingRow, kBuildingCount> kBuildings = [] {
    using namespace building_table_detail;
    return std::array<BuildingRow, kBuildingCount>{{
        // object   parcel price  opening   income step    stored income smoke animator opened look
        {"farm1",  1e-8f,        5e-8f,    5e-9f,         5e-9f,        -1, true,  {yeni("parsel1")}},
        {"farm2",  4e-8f,        7.5e-8f,  8e-9f,         8e-9f,        -1, true,  {yeni("parsel2")}},
        {"bina3",  2e-7f,        1e-7f,    1.8e-8f,       1.8e-8f,       0, true,  {yeni("parsel3")}},
        {"bina4",  1.01e-6f,     2e-7f,    5.4e-8f,       5.4e-8f,       1, true,  {yeni("parsel4")}},
        {"bina5",  5.06e-6f,     2e-6f,    1.62e-7f,      1.62e-7f,     -1, true,  {yeni("parsel5"),
                                                                                    yeni("parsel52"),
                                                                                    yeni("parsel53"),
                                                                                    set("parsel5i", 0, M::Isik)}},
        {"bina6",  2.53e-5f,     5e-6f,    4.86e-7f,      4.86e-7f,      2, true,  {yeni("parsel6")}},
        {"bina7",  1.272e-4f,    6e-6f,    1.458e-6f,     1.458e-6f,    -1, true,  {yeni("parsel7")}},
        {"bina8",  6.36e-4f,     7e-6f,    4.374e-6f,     4.374e-6f,    -1, false, {yeni("parsel8"),
                                                                                    set("parsel8", 2, M::Isik2),
                                                                                    set("parsel82", 0, M::Isik)}},
        {"bina9",  3.18e-3f,     9e-6f,    1.3122e-5f,    1.3122e-5f,   -1, false, {yeni("parsel9"),
                                                                                    set("parsel92", 1, M::Isik2),
                                                                                    set("parsel93", 0, M::Isik)}},
        {"bina10", 1.59e-2f,     1e-5f,    3.9366e-5f,    3.9366e-5f,    3, true,  {yeni("parsel10")}},
        {"bina11", 7.99e-2f,     1.5e-5f,  1.18098e-4f,   1.18098e-4f,  -1, true,  {yeni("parsel11")}},
        {"bina12", 0.4f,         2.5e-5f,  3.54294e-4f,   3.54294e-4f,  -1, true,  {yeni("parsel12"),
                                                                                    set("parsel122", 1, M::Isik2),
                                                                                    set("parsel123", 0, M::Isik)}},
        {"bina13", 2.1f,         3.5e-5f,  1.062882e-3f,  0.001062882f,  4, true,  {yeni("parsel13")}},
        {"bina14", 10.3f,        4.5e-5f,  3.188646e-3f,  0.003188646f, -1, false, {yeni("parsel14"),
                                                                                    set("parsel142", 1, M::Isik2),
                                                                                    set("parsel143", 0, M::Isik)}},
        {"bina15", 52.1f,        5e-5f,    9.565938e-3f,  0.009565938f, -1, false, {yeni("parsel15"),
                                                                                    set("parsel152", 0, M::Isik)}},
        {"bina16", 261.0f,       7.5e-5f,  2.8697815e-2f, 0.028697815f, -1, false, {yeni("parsel16"),
                                                                                    set("parsel162", 0, M::Isik)}},
        {"bina17", 1305.0f,      1e-4f,    8.609344e-2f,  0.08609344f,   5, true,  {yeni("parsel17")}},
        {"bina18", 6525.0f,      1.5e-4f,  0.25828034f,   0.25828034f,  -1, true,  {yeni("parsel18")}},
        {"bina19", 32625.0f,     2e-4f,    2.324523f,     0.78f,        -1, true,  {yeni("parsel19", 0)}},
        {"bina20", 163124.0f,    2.5e-4f,  6.9f,          2.5f,         -1, false, {yeni("parsel20", 2),
                                                                                    set("parsel20", 1, M::Isik2)}},
        {"bina21", 820800.0f,    5e-4f,    19.3f,         7.9f,         -1, false, {yeni("parsel21"),
                                                                                    set("parsel212", 0, M::Plus),
                                                                                    set("parsel213", 1, M::Isik2)}},
        {"bina22", 4100128.0f,   8e-4f,    60.0f,         24.3f,        -1, true,  {}},
        {"bina23", 20390624.0f,  9.5e-4f,  180.0f,        72.0f,        -1, true,  {}},
        {"bina24", 1.026002e8f,  1.15e-3f, 540.0f,        220.0f,       -1, true,  {}},
        {"bina25", 8.006002e8f,  1.25e-3f, 1800.0f,       680.0f,       -1, true,  {}},
    }};
}();
// clang-format on

// Building n, 1 to 25.
inline const BuildingRow& building(int n) {
    return kBuildings[n - 1];
}

// Tag of building n's collider: "Bina1" ... "Bina25".
inline std::string buildingTag(int n) {
    return "Bina" + std::to_string(n);
}
// Name text of building n in the panel: "Building-1" ... "Building-25".
inline std::string buildingName(int n) {
    return "Building-" + std::to_string(n);
}

}  // namespace spinville
