#pragma once
// The page's localStorage (per origin, kept across reloads and browser restarts) as the
// browser store's text storage. A page without it (storage blocked for the site) keeps
// nothing: every read finds nothing and every write fails as a full storage does. Once the game
// has moved to another tab (spinville_storage_stop), every write is dropped.
#include "platform/store/BrowserStore.h"

namespace spinville::web {

class LocalStorage final : public TextStorage {
  public:
    std::vector<std::string> keys() override;
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
};

}  // namespace spinville::web
