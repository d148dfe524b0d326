#pragma once
// What the rewards buttons give, in a smaller line under the game's own text: the bonus's coins
// and power, the doubling's length, and while the doubling runs the time it has left (on its
// button and on the "2x" badge of the top bar). The amounts are the game's amount texts.
#include <string>

#include "platform/core/Engine.h"

namespace spinville::look {

// The line for `element`; empty for elements that carry none.
std::string rewardCaption(const Engine& engine, const GameObject& element);

// Minutes and seconds, "14:05"; a time below zero shows as "0:00".
std::string minutesAndSeconds(double seconds);

}  // namespace spinville::look
