#include "platform/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/web/PageText.h"

namespace spinville::web {

namespace {

// Texts handed from the page are allocated with malloc; null for none.
EM_JS(int, storage_count, (), {
    try {
        return localStorage.length;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, storage_key, (int index), {
    try {
        return Module.spinvilleText(localStorage.key(index));
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, storage_get, (const char* key), {
    try {
        return Module.spinvilleText(localStorage.getItem(UTF8ToString(key)));
    } catch (e) {
        return 0;
    }
});

EM_JS(int, storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;  // QuotaExceededError, or no storage at all
    }
});

EM_JS(void, storage_remove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

}  // namespace

std::vector<std::string> LocalStorage::keys() {
    std::vector<std::string> list;
    int count = storage_count();
    for (int i = 0; i < count; ++i)
        if (std::optional<std::string> key = takePageText(storage_key(i))) list.push_back(*key);
    return list;
}

std::optional<std::string> LocalStorage::get(const std::string& key) {
    return takePageText(storage_get(key.c_str()));
}

bool LocalStorage::set(const std::string& key, const std::string& value) {
    return storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorage::remove(const std::string& key) {
    storage_remove(key.c_str());
}

}  // namespace spinville::web
