#pragma once
// The game's locale in a browser: the first of the player's languages (navigator.languages,
// most wanted first) that the game knows, by the whole tag ("de-DE", "pt-br") or else by its
// language ("de-AT" and "de" give "de-DE", "en" gives "en-US"); en-US when none is known.
#include <string>
#include <vector>

namespace spinville {

std::string chooseLocaleTag(const std::vector<std::string>& languages);

}  // namespace spinville
