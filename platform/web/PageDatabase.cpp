/*
 * Carries the saved game between the page's script and the browser store: records read before the
 * start come in as key and text pairs, and later changes go out as puts closed by one send.
 */
#include "platform/web/PageDatabase.h"

#include "platform/web/PageCalls.h"
#include "platform/web/PageText.h"

namespace spinville::web {

OpenedSave PageDatabase::opened() {
    OpenedSave save;
    save.refused = spinville_save_opened_refused() != 0;
    int count = spinville_save_opened_count();
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> key = takePageText(spinville_save_opened_key(i));
        std::optional<std::string> text = takePageText(spinville_save_opened_text(i));
        // Both halves were already taken over and freed, so a record missing either one is dropped
        // without a leak.
        if (key && text) save.records.emplace_back(std::move(*key), std::move(*text));
    }
    return save;
}

void PageDatabase::taken() {
    spinville_save_ready();
}

void PageDatabase::send(bool whole, const std::vector<Change>& changes, bool pause) {
    for (const Change& c : changes)
        spinville_save_put(c.key.c_str(), c.text ? c.text->c_str() : nullptr);
    spinville_save_send(whole ? 1 : 0, pause ? 1 : 0);
}

}  // namespace spinville::web
