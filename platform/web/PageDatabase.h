#pragma once
// The page's IndexedDB as the browser store's database (platform/web/page-save.js): the save
// it read before the game started, and a transaction at a time afterwards.
#include "platform/store/BrowserStore.h"

namespace spinville::web {

class PageDatabase final : public SaveDatabase {
  public:
    // What the page read before main; afterwards the page drops its copy (see taken()).
    static OpenedSave opened();
    static void taken();

    void send(bool whole, const std::vector<Change>& changes, bool pause) override;
};

}  // namespace spinville::web
