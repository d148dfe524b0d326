#pragma once
// Texts between the page's script and the game. Once installPageText() has run, the page's
// `Module.spinvilleText(s)` copies a script string into memory from malloc as UTF-8 and gives
// its address (0 for null or undefined); the game takes such a text over with takePageText.
#include <optional>
#include <string>

// Memory the page's script fills and gives back (exported to it).
extern "C" char* spinville_alloc(int size);
extern "C" void spinville_release(char* text);

namespace spinville::web {

void installPageText();
std::optional<std::string> takePageText(char* text);

}  // namespace spinville::web
