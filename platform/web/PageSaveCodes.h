#pragma once
// Save codes in a page: the browser's clipboard for Export save and Import save (a paste into
// the page reaches the import box too), an exported code offered as a download, and the save
// that an import replaces kept in the page's storage and offered as a download as well.
#include <functional>
#include <string>

#include "platform/runtime/app/GameRuntime.h"
#include "platform/store/BrowserStore.h"

namespace spinville::web {

// The page's storage key of the save an import replaced at `stamp` ("2026-12-23-141502"), with
// "-2", "-3", ... after it for further imports within the same second. It lies outside the
// game's own prefix, so the game never reads it as one of its values.
std::string beforeImportKey(const std::string& stamp);

// Fills the save-code settings of a page's runtime. `game` gives the running game, or null.
void addPageSaveCodes(runtime::RuntimeSettings& settings, TextStorage& storage,
                      std::function<runtime::GameRuntime*()> game);

}  // namespace spinville::web
