/*
 * Plays the game as a random but greedy player and checks its book-keeping along the way. playSoak
 * makes a Bot, whose loop draws one action at a time and turns it into script lines for a
 * ScriptRunner. What the player can afford is read from GameData, which the game in the same
 * process changes as the lines run. After the steps the bot compares memory, store and scene with
 * each other, and most closely around a relaunch, where a snapshot from before the kill is held
 * against what the store and the next launch give back. A broken rule is thrown as Broken and ends
 * the play; Bot::play turns it into a failure text and a script file of the lines sent so far.
 */
#include "tests/soak/SoakBot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "city/SehirScriptler.h"
#include "hamster/TapTapTap.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/locale/IcuLocale.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"
#include "state/WheelSlots.h"

namespace spinville::soak {

namespace {

// The book-keeping broke: the message says which rule and how.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nine significant digits tell any two different floats apart, so a message about values that
// differ in one bit shows two different numbers: 0.1f prints as 0.100000001.
std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// Rounds rather than cuts off, because a float time is seldom exact: 0.033f is slightly below
// 0.033 and gives 32999.9998, which must become 33000 and not 32999.
int64_t toMicros(double seconds) {
    return std::llround(seconds * 1e6);
}

// Built at the first call and kept until the program ends, so the components are registered once
// however many runners are opened.
const ComponentRegistry& gameRegistry() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerGameComponents(r);
        return r;
    }();
    return registry;
}

// Every property's value, as memory holds it.
struct Snapshot {
    // Both lists have one entry per property, in the order of GameData::properties(), with a zero
    // in the list that is not of the property's type. One index therefore serves the property
    // list, ints and floats alike.
    std::vector<int32_t> ints;
    std::vector<float> floats;

    static Snapshot take() {
        Snapshot s;
        for (const PropertyInfo& p : GameData::properties()) {
            s.ints.push_back(p.isFloat ? 0 : p.getInt());
            s.floats.push_back(p.isFloat ? p.getFloat() : 0.0f);
        }
        return s;
    }
};

// Looks for the property's name, not for the key it is stored under. An unknown name is a mistake
// in the checks themselves, hence logic_error and not Broken, but play() reports it as a failure
// all the same.
size_t indexOf(std::string_view name) {
    auto all = GameData::properties();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return i;
    throw std::logic_error("no property " + std::string(name));
}

// Compares the bits, since a saved value must come back exactly. Unlike ==, this tells 0 from -0
// and takes a NaN as equal to itself when the bits match.
bool sameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Objects the random player taps, and buttons it presses.
std::vector<std::string> tapTargets() {
    std::vector<std::string> names = {"tapSurface", "hamsterBuilding"};
    for (const BuildingRow& row : kBuildings) names.push_back(row.object);
    for (int n = 1; n <= 25; ++n) names.push_back("buy" + std::to_string(n));
    for (int s = 1; s <= 10; ++s) {
        names.push_back("platform" + std::to_string(s));
        // The tier comes before the slot: cark23 is tier 2 in slot 3, and cark110 is tier 1 in
        // slot 10. The tier is a single digit, so the names cannot be confused.
        for (int t = 1; t <= 3; ++t)
            names.push_back("cark" + std::to_string(t) + std::to_string(s));
    }
    return names;
}

// randomInput presses these whatever view or panel is open. The runner has to accept each of them
// at such a moment, because a line it refuses ends the play as a failure.
const std::vector<std::string> kButtons = {"upgradeButton",
                                           "sagOk",
                                           "solOk",
                                           "xButton",
                                           "arkaTikla",
                                           "CarkBuy",
                                           "hamsterSatinal",
                                           "carkGelistir",
                                           "sehirButton",
                                           "collectbutonu",
                                           "reklamButtonu",
                                           "rewardAdButton",
                                           "reklamKatlaButton",
                                           "reklamUpgradeButton",
                                           "reklamlarsxButton",
                                           "direkxButton"};

const std::vector<std::string> kPlacements = {"Rewarded_Android", "Katla_Android",
                                              "Upgrade_Android", "Interstitial_Android"};

class Bot {
  public:
    // One seed feeds both the bot's own choices and the simulator's options.
    explicit Bot(const SoakOptions& options)
        : options_(options), random_(options.seed), taps_(tapTargets()) {
        std::string error;
        simOptions_ = *parseSimOptions({}, error);
        simOptions_.seed = options.seed;
        // Must be set before openRunner, which copies clockMicros_ back into the options;
        // otherwise the first runner would start at time zero.
        clockMicros_ = simOptions_.now.micros;
        openRunner();
    }

    // Meant to be called once per Bot, as the result, the script and the highest tutorial step
    // carry on from what they hold.
    SoakResult play() {
        try {
            run("launch");
            checkRestoredScene();
            const double target = options_.hours * 3600.0;
            // Only frames add to playedSeconds. Time skipped with the clock while the game is
            // paused or closed does not bring the end nearer, so one hour means 3600 s of frames.
            while (result_.playedSeconds < target) {
                step();
                ++result_.steps;
                if (running()) checkBooks();
                // This reads every property's key back from the store, so it is done on one step
                // in 64, whereas checkBooks looks at memory alone and follows each step.
                if (running() && result_.steps % 64 == 0) checkStoreAgreesWithMemory("now");
            }
            // The totals below come from GameData, so a game that the last step left stopped is
            // launched first.
            if (!running()) run("launch");
            result_.parcels = GameData::Parsel;
            result_.wheels = GameData::Carksatildi;
            result_.hamsters = GameData::HamsterSayisi;
            result_.tutorialStep = GameData::Ogretici;
        } catch (const std::exception& e) {
            // Catches every standard exception, not just Broken, so an error from the file system
            // or the store also comes with its seed and step. After 5400 s of play the text ends
            // in 1.500000 h played.
            result_.failure = std::string(e.what()) + " (seed " + std::to_string(options_.seed) +
                              ", step " + std::to_string(result_.steps) + ", " +
                              std::to_string(result_.playedSeconds / 3600.0) + " h played)";
            result_.scriptPath = writeScript();
        }
        // Done after success and failure alike, so the runner and the store it was given are gone
        // before the caller gets the result.
        runner_.reset();
        return result_;
    }

  private:
    // ---- the runner -----------------------------------------------------------------------
    void openRunner() {
        // Copied so that the factory holds its own string. With an empty directory the save lives
        // in memory and goes with its runner, which is why relaunch reopens only a store that has
        // a directory.
        std::string dir = options_.storeDir;
        ScriptRunner::StoreFactory makeStore = [dir](Log& log) -> std::unique_ptr<KeyValueStore> {
            if (dir.empty()) return std::make_unique<MemoryStore>(log);
            GameStore opened = openGameStore(dir, log);
            // Any notice counts as a failure here, even when a store came along with it.
            if (opened.notice) throw Broken("the store did not open: " + *opened.notice);
            return std::move(opened.store);
        };
        // A runner opened in the middle of the play goes on from the bot's present time, not from
        // the time the play began.
        simOptions_.now = LocalTime{clockMicros_};
        runner_ = std::make_unique<ScriptRunner>(simOptions_, gameRegistry(), makeStore,
                                                 makeIcuLocale("en-US"), out_);
    }

    void run(const std::string& line) {
        // Recorded before it is executed, so that a line that breaks something is the last one in
        // the written script.
        script_.push_back(line);
        try {
            runner_->execute(line);
        } catch (const ScriptError& e) {
            throw Broken("the runner refused \"" + line + "\": " + e.what());
        } catch (const SceneError& e) {
            throw Broken("the scene did not load: " + std::string(e.what()));
        }
    }

    bool running() const { return runner_ && runner_->running(); }
    Engine& engine() const { return *runner_->engine(); }
    GameObject& object(const std::string& name) const {
        GameObject* o = engine().find(name);
        if (!o) throw Broken("the scene has no object " + name);
        return *o;
    }
    // Asks for the object's own flag, so an object under a hidden parent still counts as shown.
    // Where the parents matter, as for sehirButton in goToCity, activeInHierarchy is asked
    // instead.
    bool shown(const std::string& name) const { return object(name).activeSelf(); }
    SehirScriptler& city() const {
        return *object("sehirScriptler").getComponent<SehirScriptler>();
    }

    // ---- time -----------------------------------------------------------------------------
    // Frame times in whole microseconds, so that the bot's clock and the runner's agree.
    float frameTime() {
        // Each time has at most three decimals, because frames() prints it with %.3f. A time of
        // 0.0167 would reach the runner as 0.017 while the bot's clock moved by 16700
        // microseconds, and the two would drift apart.
        static constexpr float kTimes[] = {0.02f, 0.02f, 0.02f, 0.016f, 0.033f, 0.05f, 0.1f};
        return kTimes[pick(std::size(kTimes))];
    }

    // A count of zero sends nothing, which callers rely on when they draw from a range that starts
    // at 0. A call of frames(60) sends "wait 1.200 0.020".
    void frames(int count, float dt = 0.02f) {
        if (count <= 0) return;
        char line[64];
        if (count == 1)
            std::snprintf(line, sizeof line, "frame %.3f", static_cast<double>(dt));
        else
            std::snprintf(line, sizeof line, "wait %.3f %.3f", count * static_cast<double>(dt),
                          static_cast<double>(dt));
        run(line);
        result_.playedSeconds += count * static_cast<double>(dt);
        // Each frame is rounded to microseconds before the multiplication. For 3000 frames of
        // 0.033 s this gives 99000000; rounding the product instead would give 98999999.
        clockMicros_ += count * toMicros(dt);
    }

    void clockForward(int seconds) {
        run("clock +" + std::to_string(seconds));
        // Widened before the multiplication: pauseAndResume asks for up to 4000 s, and 4000000000
        // microseconds do not fit in a 32-bit int.
        clockMicros_ += int64_t{seconds} * 1'000'000;
    }

    // ---- randomness -----------------------------------------------------------------------
    size_t pick(size_t count) {
        // The count must be at least 1, since for 0 the upper bound wraps round to the largest
        // size_t.
        return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
    }
    // Both ends are included, so between(0, 99) has a hundred outcomes.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // ---- one step ---------------------------------------------------------------------------
    void step() {
        // An advert comes first, then the offline credit, then an open panel; a new action is
        // drawn only when none of these takes the step. The credit is collected half the time, and
        // otherwise the play goes on with its button still showing.
        if (advertPlaying()) return finishAdvert();
        if (shown("collectbutonu") && chance(0.5)) {
            run("press collectbutonu");
            return frames(between(1, 5));
        }
        if (shown("binaUpgrade")) return buildingPanel();
        if (shown("reklamlars")) return advertsPanel();
        // The weights add up to 100, so each is a percentage. The roll is taken down weight by
        // weight: 70 loses 40 and then 25, and the 5 left is below 10, which picks action 2,
        // tapTheRoom. As the roll is below the total, the loop stops within the table.
        static constexpr int kWeights[] = {40, 25, 10, 6, 3, 3, 3, 8, 2};
        int total = 0;
        for (int w : kWeights) total += w;
        int roll = between(0, total - 1);
        int action = 0;
        while (roll >= kWeights[action]) roll -= kWeights[action++];
        switch (action) {
            case 0:
                return buyCheapest();
            case 1:
                return idle();
            case 2:
                return tapTheRoom();
            case 3:
                return switchView();
            case 4:
                return openAdvertsPanel();
            case 5:
                return pauseAndResume();
            case 6:
                return relaunch();
            case 7:
                return randomInput();
            default:
                return tapOverTheInterface();
        }
    }

    void idle() {
        float dt = frameTime();
        // Three times in a hundred the player stays away for long: 3000 frames of 0.1 s are five
        // minutes in a single step.
        int count = chance(0.03) ? between(200, 3000) : between(1, 100);
        frames(count, dt);
    }

    // ---- the greedy player ------------------------------------------------------------------
    enum class Kind { Parcel, Open, Upgrade, Wheel, WheelUpgrade, Hamster };
    // An opening has cost 0 because it takes power and not coins, and tier is 0 for whatever is
    // not done on an existing wheel.
    struct Offer {
        Kind kind;
        float cost;
        int number;  // building or slot
        int tier;    // of the wheel to tap
    };

    bool inRoom() const { return GameData::Sehirgecis == 1; }
    // These two hold the tutorial steps from which a view can be left, 6 for the room and 2 for
    // the city. goToCity and goToRoom test the same numbers, so a change belongs in both places.
    bool canReachCity() const { return !inRoom() || GameData::Ogretici >= 6; }
    bool canReachRoom() const { return inRoom() || GameData::Ogretici >= 2; }

    // Lists what can be paid for now and reached at this tutorial step, in whichever view it lies.
    // The order matters to buyCheapest: the parcel stands first, then the buildings by number,
    // then the wheels.
    std::vector<Offer> offers() const {
        std::vector<Offer> list;
        const float coins = GameData::Coins, power = GameData::Power;
        const int32_t parcels = GameData::Parsel;
        if (canReachCity()) {
            if (parcels < 25 && coins >= GameData::Binafiyat)
                list.push_back({Kind::Parcel, GameData::Binafiyat, parcels + 1, 0});
            // The cap at 25 keeps n - 1 within the building table even if Parsel is too high,
            // which only checkBooks reports, after the step.
            for (int n = 1; n <= std::min(parcels, 25); ++n) {
                if (GameData::buildingLevel(n) == 0 && power >= kBuildings[n - 1].openingPrice)
                    list.push_back({Kind::Open, 0.0f, n, 0});
                if (GameData::buildingLevel(n) >= 1 && coins >= GameData::buildingPrice(n))
                    list.push_back({Kind::Upgrade, GameData::buildingPrice(n), n, 0});
            }
        }
        if (!canReachRoom()) return list;
        int next = GameData::Carksatildi + 1;
        if (next <= 10 && coins >= wheelSlot(next).wheelPrice)
            list.push_back({Kind::Wheel, wheelSlot(next).wheelPrice, next, 0});
        for (int s = 1; s <= 10; ++s) {
            int tier = GameData::wheelTier(s), count = GameData::wheelHamsters(s);
            const WheelSlot& slot = wheelSlot(s);
            if (tier == 1 && coins >= slot.upgradePriceTier1)
                list.push_back({Kind::WheelUpgrade, slot.upgradePriceTier1, s, tier});
            if (tier == 2 && coins >= slot.upgradePriceTier2)
                list.push_back({Kind::WheelUpgrade, slot.upgradePriceTier2, s, tier});
            // A slot holds as many hamsters as its tier. Tier 1 gets no offer here; in tier 3 the
            // hamster that joins two others costs thirdHamsterPrice, and the other cases cost
            // hamsterPrice.
            if (tier >= 2 && count < tier) {
                float price = tier == 3 && count == 2 ? slot.thirdHamsterPrice : slot.hamsterPrice;
                if (coins >= price) list.push_back({Kind::Hamster, price, s, tier});
            }
        }
        return list;
    }

    // The first parcel or opening in the list wins outright; otherwise the lowest cost does, and
    // the earlier offer on a tie. With an upgrade at 50 and a hamster at 30, the hamster is
    // chosen. best points into list, which must stay unchanged until the end.
    void buyCheapest() {
        std::vector<Offer> list = offers();
        const Offer* best = nullptr;
        for (const Offer& o : list) {
            if (o.kind == Kind::Open || o.kind == Kind::Parcel) {  // power buys nothing else
                best = &o;
                break;
            }
            if (!best || o.cost < best->cost) best = &o;
        }
        // Half the time the player saves for the next parcel rather than buy a cheaper thing,
        // so that a long game reaches the last buildings.
        if (best && best->kind != Kind::Open && best->kind != Kind::Parcel &&
            GameData::Parsel < 25 && chance(0.5))
            best = nullptr;
        if (!best) return idle();
        // Counted when the purchase is chosen, before the way to its view is tried.
        ++result_.purchases;
        switch (best->kind) {
            case Kind::Parcel:
                if (!goToCity()) return;
                run("tap buy" + std::to_string(best->number));
                // Now and then the next move comes within the 0.1 s before the count follows.
                return frames(chance(0.2) ? 1 : between(5, 20));
            case Kind::Open:
            case Kind::Upgrade:
                if (!goToCity()) return;
                // Opening and upgrading share these lines, as the panel's one button does either,
                // depending on the building's level.
                run(std::string("tap ") + kBuildings[best->number - 1].object);
                frames(between(1, 3));
                run("press upgradeButton");
                frames(1);
                return;  // the panel is still open: the next steps deal with it
            case Kind::Wheel:
                if (!goToRoom()) return;
                run("tap platform" + std::to_string(best->number));
                frames(1);
                run("press CarkBuy");
                return frames(between(1, 10));
            case Kind::WheelUpgrade:
            case Kind::Hamster:
                if (!goToRoom()) return;
                run("tap cark" + std::to_string(best->tier) + std::to_string(best->number));
                frames(1);
                run(best->kind == Kind::Hamster ? "press hamsterSatinal" : "press carkGelistir");
                return frames(between(1, 10));
        }
    }

    // The views: a switch glides for 1.1 s.
    bool goToCity() {
        if (!inRoom()) return true;
        if (GameData::Ogretici < 6 || !object("sehirButton").activeInHierarchy()) {
            // Frames run even when the switch is not possible, so that playedSeconds, on which
            // play() ends, still grows.
            frames(between(1, 20));
            return false;
        }
        run("press sehirButton");
        // 60 frames of 0.02 s are 1.2 s, just longer than the glide. The view is then read again,
        // so the answer tells whether the switch really happened.
        frames(60);
        return !inRoom();
    }

    bool goToRoom() {
        if (inRoom()) return true;
        // The building is tapped only while arkaPlan is 0, the same condition openAdvertsPanel
        // sets for its button.
        if (GameData::Ogretici < 2 || city().arkaPlan != 0) {
            frames(between(1, 20));
            return false;
        }
        run("tap hamsterBuilding");
        frames(60);
        return inRoom();
    }

    void switchView() {
        if (inRoom())
            goToCity();
        else
            goToRoom();
    }

    void tapTheRoom() {
        if (!inRoom()) return idle();
        int taps = between(1, 20);
        for (int i = 0; i < taps; ++i) {
            run("tap tapSurface");
            frames(between(1, 15));
        }
    }

    // ---- panels -----------------------------------------------------------------------------
    void buildingPanel() {
        int32_t n = GameData::Parselsecili;
        bool affordable = false;
        // The selection can be 0, for instance after a launch; without this test the level and
        // price would be asked for a building that does not exist.
        if (n >= 1 && n <= 25) {
            affordable = GameData::buildingLevel(n) == 0
                             ? GameData::Power >= GameData::Acmafiyati
                             : GameData::Coins >= GameData::buildingPrice(n);
        }
        if (affordable && chance(0.7)) {
            run("press upgradeButton");
        } else {
            // Of these rolls 10 in 100 go right, 10 left, 5 to the advert button, 65 close the
            // panel and 10 just wait. When the building is affordable only 30 % of the steps get
            // here, so the panel is then closed in about one step out of five.
            int roll = between(0, 99);
            if (roll < 10)
                run("press sagOk");
            else if (roll < 20)
                run("press solOk");
            else if (roll < 25)
                run("press reklamUpgradeButton");
            else if (roll < 90)
                run(shown("xButton") ? "press xButton" : "press arkaTikla");
            else
                return frames(between(10, 200));  // a closed panel is refused in the tutorial
        }
        frames(between(1, 8));
    }

    void openAdvertsPanel() {
        if (!goToCity() || city().arkaPlan != 0) return idle();
        run("press reklamButtonu");
        frames(between(1, 3));
    }

    void advertsPanel() {
        int roll = between(0, 99);
        if (roll < 35)
            run("press rewardAdButton");
        else if (roll < 65)
            run("press reklamKatlaButton");
        else
            run("press reklamlarsxButton");
        frames(between(1, 8));
    }

    bool advertPlaying() {
        // Emptied first, so that the text holds nothing but the answer to "ads". The search from
        // position 0 then asks whether that answer begins with ad=none; anything else means an
        // advert is on.
        out_.str("");
        run("ads");
        return out_.str().rfind("ad=none", 0) != 0;
    }

    void finishAdvert() {
        frames(between(0, 200));  // the game runs on while the advert plays
        // Repeated entries serve as weights: of ten adverts, seven finish on average, two are
        // skipped and one fails.
        static constexpr const char* kResults[] = {"finished", "finished", "finished", "finished",
                                                   "finished", "finished", "finished", "skipped",
                                                   "skipped",  "failed"};
        run(std::string("ad finish ") + kResults[pick(std::size(kResults))]);
        ++result_.adverts;
        frames(between(1, 5));
    }

    // ---- random input -------------------------------------------------------------------------
    void randomInput() {
        int roll = between(0, 99);
        if (roll < 50) {
            run("tap " + taps_[pick(taps_.size())]);
        } else if (roll < 95) {
            run("press " + kButtons[pick(kButtons.size())]);
        } else {
            run("ad ready " + kPlacements[pick(kPlacements.size())] +
                (chance(0.5) ? " no" : " yes"));
        }
        // With zero frames the next step's input follows before the game has run a frame, so two
        // inputs can meet in one.
        frames(between(0, 5));
    }

    void tapOverTheInterface() {
        run("overui on");
        run("tap " + taps_[pick(taps_.size())]);
        frames(1);
        // Switched off within the same step, as later taps would otherwise count as made over the
        // interface too.
        run("overui off");
    }

    // ---- the process ----------------------------------------------------------------------------
    void pauseAndResume() {
        run("pause");
        ++result_.pauses;
        if (chance(0.5)) clockForward(between(0, 4000));
        // relaunch quits and launches by itself, so this path sends no resume.
        if (chance(0.2)) return relaunch();  // killed while in the background
        run("resume");
        frames(between(1, 10));
    }

    // The order is the point: the store is checked and memory copied while the game still runs,
    // the store is checked again before the launch can rewrite it, and only then is the launched
    // game compared with the copy.
    void relaunch() {
        checkStoreAgreesWithMemory("at the kill");
        Snapshot before = Snapshot::take();
        bool doublingRan = runner_->store().hasKey("KATLANDI");
        run("quit");
        ++result_.relaunches;
        // With a store in memory the second test is not reached and draws no random number, so the
        // same seed leads to a different play with and without a directory.
        if (!options_.storeDir.empty() && chance(0.5)) {
            // A new process: the store is closed and opened again from its files.
            runner_.reset();
            openRunner();
            // Added directly and not through run(), since the reopening is done by the bot and is
            // no line for the runner.
            script_.push_back("# (a new process: the store is opened again)");
            ++result_.reopenings;
        }
        checkStoreHolds(before, "after the kill");
        // Read before the launch, which takes an interrupted boost out of the rates. A missing
        // key, or one that is not a float, gives the factor 0, meaning no boost.
        std::optional<StoredValue> boost = runner_->store().read(TapTapTap::kBoostKey);
        float factor = boost && boost->type == StoredValue::Type::Float ? boost->floatValue : 0;
        // A parcel paid for within the 0.1 s before its count came is counted at the launch.
        std::optional<StoredValue> paid = runner_->store().read("OdenenParsel");
        int32_t paidParcel = paid && paid->type == StoredValue::Type::Int ? paid->intValue : 0;
        if (chance(0.7)) clockForward(between(0, 3000));
        run("launch");
        checkLaunchedFrom(before, factor, paidParcel);
        checkRestoredScene();
        if (doublingRan && !runner_->store().hasKey("KATLANDI"))
            throw Broken("the doubling's start time was lost across the relaunch");
    }

    // ---- the checks -----------------------------------------------------------------------------
    // After every step: the wheel model, the amounts, the parcels and the tutorial step.
    void checkBooks() {
        int32_t counts = 0, tiers = 0, bought = GameData::Carksatildi;
        for (int s = 1; s <= 10; ++s) {
            int32_t tier = GameData::wheelTier(s), count = GameData::wheelHamsters(s);
            if (tier < 0 || tier > 3)
                throw Broken("slot " + std::to_string(s) + " has tier " + std::to_string(tier));
            if (count < 0 || count > tier)
                throw Broken("slot " + std::to_string(s) + " holds " + std::to_string(count) +
                             " hamsters at tier " + std::to_string(tier));
            // Wheels fill the slots from 1 upwards without gaps: with 3 bought, slots 1 to 3 have
            // a tier and 4 to 10 have none. Comparing the two conditions catches a missing wheel
            // as well as one too many.
            if ((s <= bought) != (tier >= 1))
                throw Broken("slot " + std::to_string(s) + " has tier " + std::to_string(tier) +
                             " with " + std::to_string(bought) + " wheels bought");
            counts += count;
            tiers += tier;
        }
        if (GameData::HamsterSayisi != counts)
            throw Broken("HamsterSayisi is " + std::to_string(GameData::HamsterSayisi) +
                         ", the slots hold " + std::to_string(counts));
        // The limit is the sum of the tiers: wheels of tiers 3, 2 and 1 give room for 6 hamsters.
        if (GameData::Hamsterlimit != tiers)
            throw Broken("Hamsterlimit is " + std::to_string(GameData::Hamsterlimit) +
                         ", the tiers add up to " + std::to_string(tiers));
        for (const PropertyInfo& p : GameData::properties()) {
            if (!p.isFloat) continue;
            float v = p.getFloat();
            if (!std::isfinite(v) || v < 0)
                throw Broken("the amount " + std::string(p.name) + " is " + num(v));
        }
        if (GameData::Parsel < 0 || GameData::Parsel > 25)
            throw Broken("Parsel is " + std::to_string(GameData::Parsel));
        int32_t step = GameData::Ogretici;
        // highestStep_ outlives relaunches, so a tutorial that falls back after a kill is caught
        // here too.
        if (step < highestStep_ || step > 7)
            throw Broken("the tutorial step went from " + std::to_string(highestStep_) + " to " +
                         std::to_string(step));
        highestStep_ = step;
    }

    // Every key reads back from the store what memory holds (write-through); a key that was
    // never written is absent and memory holds its default.
    void checkStoreAgreesWithMemory(const char* when) { checkStoreHolds(Snapshot::take(), when); }

    // Takes a snapshot rather than reading memory itself, so that relaunch can hold the store
    // against the values from before the kill.
    void checkStoreHolds(const Snapshot& memory, const char* when) {
        KeyValueStore& store = runner_->store();
        auto all = GameData::properties();
        for (size_t i = 0; i < all.size(); ++i) {
            const PropertyInfo& p = all[i];
            std::optional<StoredValue> v = store.read(p.key);
            std::string held = p.isFloat ? num(memory.floats[i]) : std::to_string(memory.ints[i]);
            if (!v) {
                bool isDefault = p.isFloat
                                     ? sameFloat(memory.floats[i], p.floatProperty->defaultValue())
                                     : memory.ints[i] == p.intProperty->defaultValue();
                if (!isDefault)
                    throw Broken(std::string(when) + ": \"" + std::string(p.key) +
                                 "\" is not stored, memory held " + held);
                continue;
            }
            // The type must match as well as the value: a whole number stored as a float fails for
            // an integer property, even when the two are equal.
            bool same = p.isFloat
                            ? v->type == StoredValue::Type::Float &&
                                  sameFloat(v->floatValue, memory.floats[i])
                            : v->type == StoredValue::Type::Int && v->intValue == memory.ints[i];
            if (!same) {
                std::string stored = v->type == StoredValue::Type::Float ? num(v->floatValue)
                                     : v->type == StoredValue::Type::Int
                                         ? std::to_string(v->intValue)
                                         : "text " + v->text;
                throw Broken(std::string(when) + ": \"" + std::string(p.key) + "\" reads back " +
                             stored + ", memory held " + held);
            }
        }
    }

    // What the launch loaded equals what memory held at the kill, but for what the start-up
    // rewrites on purpose: the view state and the selection go back to 0, the offline credit
    // goes to Coins, a boost cut short is taken out of the rates, and a parcel paid for but not
    // yet counted is counted.
    void checkLaunchedFrom(const Snapshot& before, float boostFactor, int32_t paidParcel) {
        auto all = GameData::properties();
        const size_t coins = indexOf("Coins"), offline = indexOf("Offlinegelir");
        const size_t coinRate = indexOf("Coinartis"), powerRate = indexOf("Powerartis");
        const size_t view = indexOf("Sehirgecis"), selected = indexOf("Parselsecili");
        const size_t parcels = indexOf("Parsel");
        Snapshot after = Snapshot::take();
        for (size_t i = 0; i < all.size(); ++i) {
            // These two change together when a credit is given, so they are checked as a pair
            // after the loop.
            if (i == coins || i == offline) continue;
            bool same;
            std::string want;
            if (i == parcels) {
                // With 7 parcels before the kill and parcel 8 paid for, 8 are expected; a paid
                // number of 0 or one already counted leaves 7.
                int32_t expected = std::max(before.ints[i], paidParcel);
                same = after.ints[i] == expected;
                want = std::to_string(expected);
            } else if (i == view || i == selected) {
                same = after.ints[i] == 0;
                want = "0";
            } else if ((i == coinRate || i == powerRate) && boostFactor != 0) {
                // The result must match to the bit, so this has to be the same single float
                // division that the start-up makes. A rate of 30 with a factor of 2 must come back
                // as 15.
                float expected = before.floats[i] / boostFactor;
                same = sameFloat(after.floats[i], expected);
                want = num(expected) + " (the boost taken out)";
            } else if (all[i].isFloat) {
                same = sameFloat(after.floats[i], before.floats[i]);
                want = num(before.floats[i]);
            } else {
                same = after.ints[i] == before.ints[i];
                want = std::to_string(before.ints[i]);
            }
            if (!same)
                throw Broken(
                    "after the relaunch " + std::string(all[i].name) + " is " +
                    (all[i].isFloat ? num(after.floats[i]) : std::to_string(after.ints[i])) +
                    ", expected " + want);
        }
        bool credited = shown("collectbutonu");
        float earned = after.floats[offline];
        // The button tells whether a credit was given. With 100 coins before and 25 earned,
        // exactly 125 are expected; without a credit the coins must be unchanged, and so must
        // Offlinegelir.
        float expectedCoins = credited ? before.floats[coins] + earned : before.floats[coins];
        if (!sameFloat(after.floats[coins], expectedCoins))
            throw Broken("after the relaunch Coins is " + num(after.floats[coins]) + ", expected " +
                         num(expectedCoins) + (credited ? " with the offline credit" : ""));
        if (!credited && !sameFloat(earned, before.floats[offline]))
            throw Broken("Offlinegelir changed to " + num(earned) + " without a credit");
        // With Coinartis at 10 the credit may reach 3000, plus one part in ten thousand for float
        // rounding. The condition is written as a negated range so that a NaN fails as well.
        if (credited && !(earned >= 0 && earned <= after.floats[coinRate] * 300.0f * 1.0001f))
            throw Broken("the offline credit " + num(earned) + " is more than 20 minutes of " +
                         num(after.floats[coinRate]));
    }

    // The scene after a launch shows what the stored values call for.
    void checkRestoredScene() {
        // With 3 parcels, buildings 1 to 3 and the sign buy4 must show, and no other sign. With
        // all 25 bought, no sign is left.
        const int32_t parcels = GameData::Parsel;
        for (int n = 1; n <= 25; ++n) {
            if (shown(kBuildings[n - 1].object) != (n <= parcels))
                throw Broken(std::string(kBuildings[n - 1].object) +
                             " shown wrongly at start with " + std::to_string(parcels) +
                             " parcels");
            if (shown("buy" + std::to_string(n)) != (n == parcels + 1))
                throw Broken("buy" + std::to_string(n) + " shown wrongly at start with " +
                             std::to_string(parcels) + " parcels");
        }
        for (int s = 1; s <= 10; ++s) {
            int32_t tier = GameData::wheelTier(s), count = GameData::wheelHamsters(s);
            // One wheel shows per slot, the one of its tier, while the hamsters add up: slot 4 at
            // tier 3 with two hamsters shows cark34, hamster14 and hamster24.
            for (int k = 1; k <= 3; ++k) {
                std::string wheel = "cark" + std::to_string(k) + std::to_string(s);
                std::string hamster = "hamster" + std::to_string(k) + std::to_string(s);
                if (shown(wheel) != (k == tier))
                    throw Broken(wheel + " shown wrongly at start with tier " +
                                 std::to_string(tier));
                if (shown(hamster) != (k <= count))
                    throw Broken(hamster + " shown wrongly at start with " + std::to_string(count) +
                                 " hamsters");
            }
        }
        const int32_t bought = GameData::Carksatildi;
        for (int s = 1; s <= 10; ++s) {
            bool want = s == bought + 1;
            if (shown("tabela" + std::to_string(s)) != want)
                throw Broken("tabela" + std::to_string(s) + " shown wrongly at start with " +
                             std::to_string(bought) + " wheels");
        }
    }

    std::string writeScript() const {
        // Named by the seed alone, so a later failure with the same seed replaces the file.
        std::string path = (std::filesystem::temp_directory_path() /
                            ("soak-seed-" + std::to_string(options_.seed) + ".sim"))
                               .string();
        std::ofstream file(path);
        file << "# The soak bot's lines up to the failure (seed " << options_.seed << ").\n";
        for (const std::string& line : script_) file << line << '\n';
        return path;
    }

    SoakOptions options_;
    SimOptions simOptions_;
    std::mt19937 random_;
    std::vector<std::string> taps_;
    // Declared before runner_, so it is destroyed after the runner that was given it.
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<std::string> script_;
    // The bot's own copy of the simulated time. Whatever sends a line that moves the runner's
    // clock must move this too, as frames() and clockForward() do, or a reopened runner starts at
    // a different moment.
    int64_t clockMicros_ = 0;
    int32_t highestStep_ = 0;
    SoakResult result_;
};

}  // namespace

std::string SoakResult::summary() const {
    char text[320];
    std::snprintf(text, sizeof text,
                  "%.2f simulated hours, %lld steps, %d relaunches (%d with the store opened "
                  "again), %d pauses, %d adverts, %d purchases; reached %d parcels, %d wheels, "
                  "%d hamsters, tutorial step %d",
                  playedSeconds / 3600.0, static_cast<long long>(steps), relaunches, reopenings,
                  pauses, adverts, purchases, parcels, wheels, hamsters, tutorialStep);
    return text;
}

// Each call plays with a Bot of its own, but GameData is shared by the whole process, so plays
// must run one after another.
SoakResult playSoak(const SoakOptions& options) {
    return Bot(options).play();
}

}  // namespace spinville::soak
