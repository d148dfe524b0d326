#pragma once
// Texts the page's script hands to the game (page-library.js): UTF-8 in memory from malloc,
// null for none. The game takes each one over here.
#include <cstdlib>
#include <optional>
#include <string>

namespace spinville::web {

inline std::optional<std::string> takePageText(char* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace spinville::web
