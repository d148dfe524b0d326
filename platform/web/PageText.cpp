/*
 * Moves texts between the page's script and the game through malloc memory: the script side
 * allocates and fills a buffer, and the game copies it into a string and frees it.
 */
#include "platform/web/PageText.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
EMSCRIPTEN_KEEPALIVE char* spinville_alloc(int size) {
    return static_cast<char*>(std::malloc(static_cast<size_t>(size)));
}
EMSCRIPTEN_KEEPALIVE void spinville_release(char* text) {
    std::free(text);
}
}

namespace spinville::web {

namespace {

EM_JS(void, install_text_helper, (), {
    Module.spinvilleText = function(s) {
        if (s == = null || s == = undefined) return 0;
        s = String(s);
        // Counts bytes, not characters, plus the closing zero: "é" needs 2 + 1 = 3.
        const size = lengthBytesUTF8(s) + 1;
        const p = _spinville_alloc(size);
        stringToUTF8(s, p, size);
        return p;
    };
});

}  // namespace

void installPageText() {
    install_text_helper();
}

std::optional<std::string> takePageText(char* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace spinville::web
