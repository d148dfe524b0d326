#pragma once
// What the runtime is told of the game it shows, beyond its scene file. The game's side fills
// it in, every member (look/Presentation.cpp); the window program and the page hand it to the
// runtime, which names nothing of the game itself.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Locale.h"

namespace spinville::runtime {

// The city as the arrow to the sign for sale and the framing of the building panel see it.
struct CityFraming {
    // The city is shown (rather than the hamster room).
    std::function<bool()> inCity;
    // The tag of the sign of the parcel for sale, and the panels that keep the arrow away.
    std::string signForSaleTag;
    std::vector<std::string> panels;
    // Where the city's camera may go of the place `to`, within the bounds of the player's pan.
    std::function<glm::vec3(const GameObject& camera, glm::vec3 to)> keepInPanBounds;
    // The building panel, and the tag of the building it shows (empty: none).
    std::string buildingPanel;
    std::function<std::string()> shownBuildingTag;
    // The middle parcel of the city's back row, which a tutorial hint must not cover.
    std::string backRowParcel;
    std::function<bool(const std::string& name)> isTutorialHint;
    // The object in the city that the tutorial's hint asks the player to tap now (empty: none).
    // While a panel is open the view frames it above the panel, and a tap on it there closes
    // the panel as the panel's backdrop does, then taps it.
    std::function<std::string()> tutorialTarget;
};

// The hamster room's slot for sale, which an arrow at the screen's edge reaches while it stands
// off the screen: its sign (with the price) and the object a tap on the arrow taps. Empty names
// while no slot is for sale.
struct RoomSale {
    std::function<std::string()> sign, target;
};

// The objects that mark the main camera's place over the city and in the hamster room; between
// them the lens turns from the city's to the room's.
struct CameraPlaces {
    std::string city, room;
};

// What the player can do now and what comes next, read from the game's values every frame.
struct Prompts {
    // The objects that stand for something the player can pay for now: 3D objects (a
    // building, a sign, the way into the other view) and UI buttons, by name.
    std::function<std::vector<std::string>(const Engine&)> affordable;
    // A sign's price is within the player's reach.
    std::function<bool(const SceneObject& sign)> signAffordable;
    // The next goal, in one short line; empty while a tutorial hint shows.
    std::function<std::string(const Engine&)> nextGoal;
    // The buttons whose press plays an advert.
    std::function<bool(const GameObject& button)> playsAdvert;
};

// The coin counter of the top bar, which counts up to each gain.
struct CoinCounter {
    // The UI label that shows the balance.
    std::string label;
    std::function<double()> balance;
    // The balance's steady rise a second: a rise beyond it is a gain.
    std::function<double()> risePerSecond;
    // An amount in the game's number format.
    std::function<std::string(double amount)> text;
    // A credit the balance holds already that the player has not been shown (the coins of the
    // time away, until the offline box is collected); 0 for none.
    std::function<double(const Engine&)> unshownCredit;
};

// The hamster room's tap boost.
struct TapBoost {
    // A tap on this object makes coins (the room's floor).
    std::function<bool(const GameObject& tapped)> makesCoins;
    // The boost runs now, and its factor as the top bar shows it ("x1.5").
    std::function<bool()> running;
    std::function<std::string()> factor;
    // The labels of the rates it multiplies.
    std::vector<std::string> rateLabels;
};

// What the 3D view draws beyond the scene's own shapes.
struct SceneLook {
    // The model an object is drawn with now (a building's step as it grows, a lot's own look);
    // empty for the one its shape names.
    std::function<std::string_view(const SceneObject&)> modelOf;
    // Models set about the view's edges, each at a world place, turned about the upright.
    struct Piece {
        std::string model;
        glm::vec3 position{0};
        float turn = 0;  // degrees
        float scale = 1;
    };
    std::vector<Piece> scenery;
};

struct Presentation {
    // Adds the game's component types and models.
    std::function<void(ComponentRegistry&)> registerTypes;
    // Keeps the game's state in `store` (null: in no store).
    std::function<void(KeyValueStore* store)> keepStateIn;
    // Has the game's state read afresh from its store at its next use, as in a new process.
    std::function<void()> rereadState;
    // The decimal mark of the device's locale, for the game's amount texts.
    std::function<void(const std::string& mark)> useDecimalMark;

    // The model of the signs whose face the 3D view writes a price on, and the price a sign
    // shows (none: it stays blank).
    std::string signModel;
    std::function<std::optional<std::string>(const SceneObject&)> signPrice;

    // The smaller line beneath a UI element's own text (empty: none), given how long the player
    // was away before this launch; and the line a panel shows under its name label instead.
    std::function<std::string(const Engine&, const GameObject&, std::optional<double> away)>
        caption;
    std::function<std::string(const GameObject&)> subtitle;
    // The line shown in the place of a UI element that the game keeps hidden while its parent
    // shows (why a button is not there); empty for none.
    std::function<std::string(const GameObject& hidden)> absentLine;
    // The seconds since the game was last paused, as its store records it (none: unknown).
    std::function<std::optional<double>(KeyValueStore&, Locale&, LocalTime now)> secondsAway;

    // What an advert shown at `placement` is for, as the player is told ("For your bonus").
    std::function<std::string(const std::string& placement)> advertPurpose;

    std::function<bool(const GameObject& button)> heldByTutorial;
    CityFraming city;
    RoomSale roomSale;
    CameraPlaces cameraPlaces;
    Prompts prompts;
    CoinCounter coins;
    TapBoost tapBoost;
    SceneLook sceneLook;

    // The frame benchmark: its full game, put into the state in memory; the object tapped
    // after the first view's frames to go over to the second view; the two views' names in
    // its report and its pictures (benchmark-NAME.png, spaces as hyphens).
    std::function<void()> fillBenchmarkGame;
    std::string benchmarkSecondView;
    std::array<std::string, 2> benchmarkViews;
};

}  // namespace spinville::runtime
