// The stored times "LAST_LOGIN" and "KATLANDI" are locale date texts. A player who changes the
// device's language between two launches must still get them back as the same moment.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/locale/IcuLocale.h"
#include "platform/locale/KnownLocales.h"

namespace spinville {
namespace {

constexpr int64_t kMicros = 1'000'000;

// Moments whose day and month could be swapped, a morning and an afternoon, a day above 12.
constexpr int64_t kMoments[] = {
    1767268800,  // 2026-01-01 12:00:00
    1772593506,  // 2026-03-04 03:05:06
    1793457015,  // 2026-10-31 13:50:15
    1770076799,  // 2026-02-02 23:59:59
};

TEST(StoredTimeLocales, TextWrittenUnderAnyKnownLocaleReadsBackAsTheSameMomentUnderAnyOther) {
    for (std::string_view writerTag : knownLocaleTags()) {
        std::unique_ptr<Locale> writer = makeIcuLocale(writerTag);
        for (std::string_view readerTag : knownLocaleTags()) {
            std::unique_ptr<Locale> reader = makeIcuLocale(readerTag);
            for (int64_t seconds : kMoments) {
                std::string text = writer->formatDateTime(LocalTime{seconds * kMicros});
                std::optional<LocalTime> back = reader->parseDateTimeAnyKnownLocale(text);
                ASSERT_TRUE(back.has_value())
                    << "written in " << writerTag << ", read in " << readerTag << ": " << text;
                EXPECT_EQ(back->micros, seconds * kMicros)
                    << "written in " << writerTag << ", read in " << readerTag << ": " << text;
            }
        }
    }
}

TEST(StoredTimeLocales, CurrentLocaleReadsItsOwnTextFirst) {
    // Under en-GB "04/03/2026 03:05:06" is 4 March; the text must not be taken for 3 April.
    std::unique_ptr<Locale> british = makeIcuLocale("en-GB");
    std::optional<LocalTime> t = british->parseDateTimeAnyKnownLocale("04/03/2026 03:05:06");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->micros, int64_t{1772593506} * kMicros);
}

TEST(StoredTimeLocales, TextThatIsNoDateUnderAnyLocaleGivesNothing) {
    std::unique_ptr<Locale> german = makeIcuLocale("de-DE");
    for (const char* text : {"", "yesterday at noon", "1/1/2026", "1/1/2026 12:00:00 PM extra",
                             "13/13/2026 25:00:00"}) {
        EXPECT_FALSE(german->parseDateTimeAnyKnownLocale(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace spinville
