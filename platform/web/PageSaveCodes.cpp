/*
 * Connects the runtime's save codes to the page. Copying, paste requests and downloads go out
 * through callbacks placed in the runtime's settings; pasted text and the test calls come in
 * through exported C functions. These find the game through one shared target, which
 * addPageSaveCodes fills; while it is unset or gives null, a paste is dropped.
 */
#include "platform/web/PageSaveCodes.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/DateStamp.h"
#include "platform/web/PageText.h"

extern "C" {
// platform/web/savecode-library.js
void spinville_page_offer_text(const char* text, const char* name);
void spinville_page_copy_text(const char* text);
void spinville_page_request_paste();  // calls spinville_on_paste
void spinville_page_watch_paste();    // calls spinville_on_paste
}

namespace spinville::web {

namespace {

std::function<runtime::GameRuntime*()> pasteTarget;

}  // namespace

std::string beforeImportKey(const std::string& when) {
    return "spinville-before-import-" + when;
}

void addPageSaveCodes(runtime::RuntimeSettings& s, TextStorage& storage,
                      std::function<runtime::GameRuntime*()> game) {
    // Set before the watch starts, so a paste arriving from then on finds its target.
    pasteTarget = std::move(game);
    spinville_page_watch_paste();
    s.copyText = [](const std::string& text) { spinville_page_copy_text(text.c_str()); };
    s.requestPaste = [] { spinville_page_request_paste(); };
    s.keepExportedSave = [](const std::string& code, std::string&) {
        std::string name = "spinville-save-" + dateStamp() + ".txt";
        spinville_page_offer_text(code.c_str(), name.c_str());
        return std::optional<std::string>("the download " + name);
    };
    // The storage is captured by reference, so it must outlive the settings and the runtime that
    // takes them.
    s.keepReplacedSave = [&storage](const std::string& code, std::string& error) {
        // Two imports within a second keep a copy each.
        const std::string key = unusedKey(storage, beforeImportKey(dateStamp()));
        // Storing comes before the download is offered: a full storage returns nullopt, on which
        // the import is refused and the current save stays.
        if (!storage.set(key, code)) {
            error = "the browser's storage is full";
            return std::optional<std::string>();
        }
        // The key "spinville-before-import-2026-12-23-141502" gives the file
        // "before-import-2026-12-23-141502.txt".
        std::string name = key.substr(std::string_view("spinville-").size()) + ".txt";
        spinville_page_offer_text(code.c_str(), name.c_str());
        // The player is told of the download; where the browser's copy is stored goes to the
        // log.
        std::printf("spinville: the replaced save is kept in localStorage \"%s\"\n", key.c_str());
        return std::optional<std::string>("the download " + name + ", with a copy in this browser");
    };
}

}  // namespace spinville::web

namespace {
// The copy is from malloc, so it outlives the local string; the receiver has to free it.
char* copied(const std::string& text) {
    return strdup(text.c_str());
}
}  // namespace

extern "C" {

// The test interface's export and import (savecode-library.js), between two frames.
EMSCRIPTEN_KEEPALIVE char* spinville_test_export_save() {
    spinville::runtime::GameRuntime* game =
        spinville::web::pasteTarget ? spinville::web::pasteTarget() : nullptr;
    return copied(game ? game->exportSaveCode() : "");
}

EMSCRIPTEN_KEEPALIVE char* spinville_test_import_save(const char* code) {
    spinville::runtime::GameRuntime* game =
        spinville::web::pasteTarget ? spinville::web::pasteTarget() : nullptr;
    if (!game) return copied("refused: no game is running");
    spinville::SaveCodeContents contents = spinville::readSaveCode(code);
    // A code that fails to read or to pass the game's checks stops here, before replaceSave can
    // touch the store.
    if (!contents.ok()) return copied("refused: " + contents.error);
    spinville::ImportOutcome outcome = game->replaceSave(contents);
    return copied((outcome.imported ? "imported: " : "refused: ") + outcome.message);
}

// A text pasted into the page, or the clipboard's text asked for by the Paste button.
EMSCRIPTEN_KEEPALIVE void spinville_on_paste(char* text) {
    // Taken over before the game is looked up, so the text is freed even when no game is running.
    std::optional<std::string> pasted = spinville::web::takePageText(text);
    spinville::runtime::GameRuntime* game =
        spinville::web::pasteTarget ? spinville::web::pasteTarget() : nullptr;
    if (pasted && game) game->pasteSaveCode(*pasted);
}
}
