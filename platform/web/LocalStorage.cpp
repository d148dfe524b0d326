/*
 * Forwards each storage call to the page's functions and takes over the texts they return. Nothing
 * is cached, so every read asks the page again.
 */
#include "platform/web/LocalStorage.h"

#include "platform/web/PageCalls.h"
#include "platform/web/PageText.h"

namespace spinville::web {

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
    return spinville_storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorage::remove(const std::string& key) {
    spinville_storage_remove(key.c_str());
}

}  // namespace spinville::web
