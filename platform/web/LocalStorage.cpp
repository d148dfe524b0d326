#include "platform/web/LocalStorage.h"

#include <emscripten.h>

#include "platform/web/PageCalls.h"
#include "platform/web/PageText.h"

namespace spinville::web {

namespace {
// Set once another tab has taken the game over: this tab's writes are dropped from then on, as
// if they were written (no "storage is full" notice for them).
bool stopped = false;
}  // namespace

std::vector<std::string> LocalStorage::keys() {
    std::vector<std::string> list;
    int count = spinville_storage_count();
    // The count is taken once before the loop; an index that gives null is skipped.
    for (int i = 0; i < count; ++i)
        if (std::optional<std::string> key = takePageText(spinville_storage_key(i)))
            list.push_back(*key);
    return list;
}

std::optional<std::string> LocalStorage::get(const std::string& key) {
    return takePageText(spinville_storage_get(key.c_str()));
}

bool LocalStorage::set(const std::string& key, const std::string& value) {
    return stopped || spinville_storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorage::remove(const std::string& key) {
    if (!stopped) spinville_storage_remove(key.c_str());
}

}  // namespace spinville::web

// Called by the page (page-save.js) when the game moves to another tab.
extern "C" EMSCRIPTEN_KEEPALIVE void spinville_storage_stop() {
    spinville::web::stopped = true;
}
