// Date texts and decimal marks of the device locale, through ICU.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/locale/IcuLocale.h"
#include "platform/locale/SystemClock.h"
#include "tests/support/ScopedEnv.h"

namespace spinville {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    // Rounds down for negative years too: a plain division would put year -1 in era 0 and make the
    // year of the era negative.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since 1 March. For 17 December the month term is (153 * 9 + 2) / 5 = 275, and 275 + 17
    // - 1 gives 291.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the day count of 1970-01-01 from 1 March
    // of year 0. That date gives era 4 and day 135080 of it: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Wall clock fields to microseconds with no time zone applied, so expected values don't depend on
// the zone of the machine. The fields aren't range-checked; callers pass real dates.
LocalTime at(int y, int mo, int d, int h, int mi, int s) {
    int64_t seconds = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return LocalTime{seconds * 1'000'000};
}

TEST(DateText, EnglishUsIsTheGeneralPatternWithPlainBlanks) {
    auto locale = makeIcuLocale("en-US");
    // Expects an ordinary space before PM, although locale data may put a narrow no-break space
    // there.
    EXPECT_EQ(locale->formatDateTime(at(2026, 12, 17, 15, 15, 3)), "12/17/2026 3:15:03 PM");
    EXPECT_EQ(locale->formatDateTime(at(2026, 1, 1, 0, 0, 0)), "1/1/2026 12:00:00 AM");
}

TEST(DateText, OtherLocalesUseTheirOwnPatterns) {
    struct Case {
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"de-DE", "17.12.2026 15:15:03"},
        {"fr-FR", "17/12/2026 15:15:03"},
        {"tr-TR", "17.12.2026 15:15:03"},
        {"ja-JP", "2026/12/17 15:15:03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeIcuLocale(c.tag)->formatDateTime(at(2026, 12, 17, 15, 15, 3)), c.text)
            << c.tag;
}

TEST(DateText, ParsesBackToTheSameLocalSecondInEveryLocale) {
    // Edge cases of the round trip: 2:30 on 29 March 2026 is skipped by the clock change in much
    // of Europe, so any zone conversion would move it. The others include midnight and noon on a
    // 12-hour clock, a leap day, and a time one second before 1970, whose count is negative.
    const LocalTime times[] = {
        at(2026, 12, 17, 15, 15, 3),  at(2026, 1, 1, 0, 0, 0),    at(2026, 3, 29, 2, 30, 0),
        at(2024, 2, 29, 23, 59, 59),  at(1999, 12, 31, 12, 0, 0), at(2099, 7, 4, 11, 59, 59),
        at(1969, 12, 31, 23, 59, 59),
    };
    for (const char* tag : {"en-US", "de-DE", "tr-TR", "fr-FR", "ja-JP", "ar-EG"}) {
        auto locale = makeIcuLocale(tag);
        for (LocalTime t : times) {
            std::string text = locale->formatDateTime(t);
            std::optional<LocalTime> back = locale->parseDateTime(text);
            // Stops the test here, since the next line dereferences the result.
            ASSERT_TRUE(back.has_value()) << tag << " \"" << text << "\"";
            EXPECT_EQ(back->micros, t.micros) << tag << " \"" << text << "\"";
        }
    }
}

// Locales with calendars of their own (Buddhist, Persian, Islamic). A build that ships the
// data of the game's own locales only (the browser's) has none of them.
bool ownCalendarLocalesAvailable() {
    // One missing locale is enough to skip both calendar tests, as each uses more than one of
    // these tags.
    for (const char* tag : {"th-TH", "fa-IR", "ar-SA"})
        if (!isKnownLocaleTag(tag)) return false;
    return true;
}

// The year of a save's date text is the Gregorian one wherever it is written, so that another
// locale's calendar never shifts the time by centuries.
TEST(DateText, EveryLocaleWritesTheGregorianCalendar) {
    if (!ownCalendarLocalesAvailable()) GTEST_SKIP() << "no locale data of other calendars";
    struct Case {
        const char* tag;
        const char* text;
    };
    // Only the calendar is Gregorian; the order of the fields and the digits remain the locale's
    // own.
    const Case cases[] = {
        {"th-TH", "17/12/2026 15:15:03"},
        {"fa-IR",
         "\u06f2\u06f0\u06f2\u06f6/\u06f1\u06f2/\u06f1\u06f7 "
         "\u06f1\u06f5:\u06f1\u06f5:\u06f0\u06f3"},
    };
    for (const Case& c : cases) {
        auto locale = makeIcuLocale(c.tag);
        EXPECT_EQ(locale->formatDateTime(at(2026, 12, 17, 15, 15, 3)), c.text) << c.tag;
        EXPECT_EQ(locale->parseDateTime(c.text)->micros, at(2026, 12, 17, 15, 15, 3).micros);
    }
    for (const char* tag : {"th-TH", "fa-IR", "ar-SA"}) {
        auto locale = makeIcuLocale(tag);
        for (LocalTime t : {at(2026, 1, 1, 0, 0, 0), at(1999, 12, 31, 12, 0, 0),
                            at(1969, 12, 31, 23, 59, 59), at(2099, 7, 4, 11, 59, 59)})
            EXPECT_EQ(locale->parseDateTime(locale->formatDateTime(t))->micros, t.micros) << tag;
    }
}

// What earlier versions wrote in a locale's own calendar still reads as the same time there.
TEST(DateText, TextsInALocalesOwnCalendarStillRead) {
    if (!ownCalendarLocalesAvailable()) GTEST_SKIP() << "no locale data of other calendars";
    struct Case {
        const char* tag;
        const char* text;
    };
    // The same moment as in the Gregorian test, so one parser has to take both calendars: for
    // th-TH the years 2026 and 2569 (2569 - 543 = 2026) must give equal times.
    const Case cases[] = {
        {"th-TH", "17/12/2569 15:15:03"},  // the Buddhist year 2569
        {"fa-IR",
         "\u06f1\u06f4\u06f0\u06f5/\u06f9/\u06f2\u06f6 "
         "\u06f1\u06f5:\u06f1\u06f5:\u06f0\u06f3"},  // 26 Azar 1405
        {"ar-SA",
         "\u0668\u200f/\u0667\u200f/\u0661\u0664\u0664\u0668 \u0647\u0640 "
         "\u0663:\u0661\u0665:\u0660\u0663 \u0645"},  // 8 Rajab 1448
    };
    for (const Case& c : cases) {
        std::optional<LocalTime> t = makeIcuLocale(c.tag)->parseDateTime(c.text);
        ASSERT_TRUE(t) << c.tag;
        EXPECT_EQ(t->micros, at(2026, 12, 17, 15, 15, 3).micros) << c.tag;
    }
}

TEST(DateText, FractionsOfASecondAreLeftOut) {
    auto locale = makeIcuLocale("en-US");
    LocalTime t = at(2026, 12, 17, 15, 15, 3);
    // One microsecond short of the next second: the fraction is cut off, not rounded.
    t.micros += 999'999;
    EXPECT_EQ(locale->formatDateTime(t), "12/17/2026 3:15:03 PM");
    LocalTime before1970 = at(1969, 12, 31, 23, 59, 59);
    // The count is now -500,000 microseconds. Division that truncates toward zero would give
    // second 0 and print 1 January 1970, so the formatter has to round down.
    before1970.micros += 500'000;
    EXPECT_EQ(locale->formatDateTime(before1970), "12/31/1969 11:59:59 PM");
}

TEST(DateText, NoBreakSpacesOfNewerLocaleDataAreRead) {
    auto locale = makeIcuLocale("en-US");
    for (const char* text : {"12/17/2026 3:15:03\u202FPM", "12/17/2026\u00A03:15:03\u202FPM"}) {
        std::optional<LocalTime> t = locale->parseDateTime(text);
        ASSERT_TRUE(t.has_value()) << text;
        EXPECT_EQ(t->micros, at(2026, 12, 17, 15, 15, 3).micros);
    }
}

TEST(DateText, GarbageAndTrailingJunkAreRefused) {
    auto locale = makeIcuLocale("en-US");
    // Month 13, 30 February and minute 61 need strict parsing, because a lenient one would roll
    // them over into a later valid time. The rest have text left over, lack a part, follow another
    // locale's pattern or aren't valid UTF-8.
    const char* refused[] = {
        "",
        "garbage",
        "12/17/2026 3:15:03 PM junk",
        "12/17/2026 3:15:03 PMX",
        "12/17/2026 3:15:03",
        "12/17/2026",
        "13/17/2026 3:15:03 PM",
        "2/30/2026 3:15:03 PM",
        "12/17/2026 3:61:03 PM",
        "17.12.2026 15:15:03",
        "\xff\xfe",
    };
    for (const char* text : refused)
        EXPECT_FALSE(locale->parseDateTime(text).has_value()) << '"' << text << '"';
    // A text is read by its own locale's pattern only; there is no fallback to the US form.
    EXPECT_FALSE(makeIcuLocale("de-DE")->parseDateTime("12/17/2026 3:15:03 PM").has_value());
}

TEST(DateText, TimesParsedBackDifferInSecondsWithFraction) {
    auto locale = makeIcuLocale("en-US");
    LocalTime left = *locale->parseDateTime("12/31/2026 11:59:30 PM");
    LocalTime back = *locale->parseDateTime("1/1/2027 12:19:30 AM");
    // The result is the second argument minus the first, here across midnight and New Year: 30 s +
    // 19 min 30 s = 1200 s.
    EXPECT_EQ(secondsBetween(left, back), 1200.0);
    EXPECT_EQ(secondsBetween(back, left), -1200.0);
    LocalTime now{back.micros + 250'000};
    EXPECT_DOUBLE_EQ(secondsBetween(left, now), 1200.25);
}

TEST(DecimalMark, IsTheLocalesOwn) {
    EXPECT_EQ(makeIcuLocale("en-US")->decimalMark(), ".");
    EXPECT_EQ(makeIcuLocale("de-DE")->decimalMark(), ",");
    EXPECT_EQ(makeIcuLocale("tr-TR")->decimalMark(), ",");
    // This mark takes two bytes in UTF-8, so it can't be handled as a single char.
    EXPECT_EQ(makeIcuLocale("ar-EG")->decimalMark(), "\u066B");
}

TEST(LocaleTag, UnknownOrMalformedTagsAreRefused) {
    EXPECT_THROW(makeIcuLocale("xx-YY"), UnknownLocale);
    EXPECT_THROW(makeIcuLocale("not a tag"), UnknownLocale);
    EXPECT_THROW(makeIcuLocale(""), UnknownLocale);
    // The underscore form is accepted as well as the hyphen.
    EXPECT_NO_THROW(makeIcuLocale("de_DE"));
}

using spinville::testing::ScopedEnv;

TEST(LocaleTag, SystemLocaleComesFromLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* tag;
    };
    // The first variable that isn't empty decides, even when it names no usable locale: "C" in
    // LC_ALL gives en-US although LANG asks for German. The encoding and modifier after the dot or
    // @ are dropped.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8", "de-DE"},
        {nullptr, "fr_FR.UTF-8", "tr_TR.UTF-8", "fr-FR"},
        {"", "", "tr_TR.UTF-8@euro", "tr-TR"},
        {nullptr, nullptr, nullptr, "en-US"},
        {"C", nullptr, "de_DE.UTF-8", "en-US"},
        {"POSIX", nullptr, nullptr, "en-US"},
        {"xx_YY.UTF-8", nullptr, nullptr, "en-US"},
    };
    for (const Case& c : cases) {
        // All three are set for each case, so the settings of the machine running the test can't
        // decide the result.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages),
            lang("LANG", c.lang);
        EXPECT_EQ(systemLocaleTag(), c.tag);
    }
}

TEST(SystemClock, ReadsTheLocalWallClock) {
    // POSIX zone strings count offsets westward, hence the minus sign for a zone ahead of UTC.
    ScopedEnv zone("TZ", "UTC-3");  // three hours east of UTC
    // Makes the C library take up the changed TZ before the clock is read.
    tzset();
    SystemClock clock;
    int64_t local = clock.now().micros / 1'000'000;
    int64_t utc = time(nullptr);
    // The two clocks are read one after the other, so a second may tick over in between; the
    // tolerance of 2 s absorbs that.
    EXPECT_NEAR(static_cast<double>(local - utc), 3 * 3600, 2);
}

}  // namespace
}  // namespace spinville
