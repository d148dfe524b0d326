#pragma once
// What the player is told an advert is for (the placement's own name stays in the log).
#include <string>

namespace spinville::look {

// "For your bonus", "For a free upgrade", ...; "An advert" for a placement the game has not.
std::string advertPurpose(const std::string& placement);

}  // namespace spinville::look
