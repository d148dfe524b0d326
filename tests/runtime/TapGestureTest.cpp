// A press taps the scene only when it is let go near where it went down, and soon.
#include "platform/runtime/input/TapGesture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace spinville::runtime {
namespace {

// Plays scripted pointer steps into a TapGesture and compares what takeTap gives with the expected
// point. The steps of a case run in order on a gesture of its own, so nothing carries over from
// one case to the next. A case with a point in `tap` expects the place of the release, not of the
// press; an empty one expects no tap.
struct Step {
    enum Kind { Press, Move, Release, Cancel } kind;
    glm::vec2 at{0, 0};
    // Handed on for Press and Release only; the times written on Move steps do not reach the
    // gesture.
    double seconds = 0;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::optional<glm::vec2> tap;
};

TEST(TapGesture, TellsATapFromADragAHoldAndAPressOnTheUi) {
    using S = Step;
    // The cases bracket the limits: a release (7, 6) from the press, about 9.2 away, still taps
    // while one 10.5 away does not, and 0.1 s taps while 0.8 s does not. The pan that returns ends
    // at distance 0, so the gesture has to remember the move that went 40 away.
    const Case cases[] = {
        {"a still tap", {{S::Press, {100, 200}, 1.0}, {S::Release, {100, 200}, 1.1}}, {{100, 200}}},
        {"a tap and release in one instant",
         {{S::Press, {5, 5}, 2.0}, {S::Release, {5, 5}, 2.0}},
         {{5, 5}}},
        {"a finger that rolls a little",
         {{S::Press, {100, 200}, 0}, {S::Move, {106, 205}, 0.05}, {S::Release, {107, 206}, 0.1}},
         {{107, 206}}},
        {"a pan",
         {{S::Press, {100, 200}, 0}, {S::Move, {100, 260}, 0.1}, {S::Release, {100, 260}, 0.2}},
         std::nullopt},
        {"a pan that comes back to where it began",
         {{S::Press, {100, 200}, 0}, {S::Move, {140, 200}, 0.1}, {S::Release, {100, 200}, 0.2}},
         std::nullopt},
        {"a release just beyond reach",
         {{S::Press, {0, 0}, 0}, {S::Release, {0, 10.5f}, 0.1}},
         std::nullopt},
        {"a hold without moving",
         {{S::Press, {50, 50}, 0}, {S::Release, {50, 50}, 0.8}},
         std::nullopt},
        {"a press on the UI",
         {{S::Press, {50, 50}, 0}, {S::Cancel}, {S::Release, {50, 50}, 0.1}},
         std::nullopt},
        {"a quick tap on the UI, cancelled after its release",
         {{S::Press, {50, 50}, 0}, {S::Release, {50, 50}, 0}, {S::Cancel}},
         std::nullopt},
        {"a release with no press", {{S::Release, {50, 50}, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        TapGesture gesture;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case S::Press:
                    gesture.press(s.at, s.seconds);
                    break;
                case S::Move:
                    gesture.move(s.at);
                    break;
                case S::Release:
                    gesture.release(s.at, s.seconds);
                    break;
                case S::Cancel:
                    gesture.cancel();
                    break;
            }
        }
        // Asked only after the last step, so that a Cancel coming after the release can still
        // withdraw the tap.
        EXPECT_EQ(gesture.takeTap(), c.tap) << c.what;
        EXPECT_EQ(gesture.takeTap(), std::nullopt) << c.what << ": a tap is taken once";
    }
}

}  // namespace
}  // namespace spinville::runtime
