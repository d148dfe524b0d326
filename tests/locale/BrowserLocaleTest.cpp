// The locale a page plays in, from the browser's languages.
#include <gtest/gtest.h>

#include "platform/locale/BrowserLocale.h"

namespace spinville {
namespace {

TEST(BrowserLocale, TheFirstKnownLanguageWinsByTagThenByLanguage) {
    struct Case {
        std::vector<std::string> languages;
        const char* tag;
    };
    const Case cases[] = {
        {{"de-DE", "en-US"}, "de-DE"},
        {{"en-GB"}, "en-GB"},
        {{"pt-br"}, "pt-BR"},
        {{"zh_CN"}, "zh-CN"},
        {{"de-AT", "en-GB"}, "de-DE"},  // the first language, in the form the game knows
        {{"de"}, "de-DE"},
        {{"en"}, "en-US"},
        {{"sw-KE", "fr-CA"}, "fr-FR"},  // an unknown one is passed over
        {{"sw-KE"}, "en-US"},
        {{}, "en-US"},
        {{""}, "en-US"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& l : c.languages) joined += l + " ";
        EXPECT_EQ(chooseLocaleTag(c.languages), c.tag) << joined;
    }
}

}  // namespace
}  // namespace spinville
