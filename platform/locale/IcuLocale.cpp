#include "platform/locale/IcuLocale.h"

#include <unicode/calendar.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>

namespace spinville {

namespace {

constexpr char16_t kNarrowNoBreakSpace = u'\u202F';
constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr int64_t kMicrosPerSecond = 1'000'000;

// Recent locale data puts no-break spaces into time patterns ("3:15:03\u202FPM"); the game's
// texts have plain blanks, and texts from elsewhere may have either.
void plainBlanks(icu::UnicodeString& text) {
    text.findAndReplace(icu::UnicodeString(kNarrowNoBreakSpace), icu::UnicodeString(u' '));
    text.findAndReplace(icu::UnicodeString(kNoBreakSpace), icu::UnicodeString(u' '));
}

// A two-letter year field "yy" (outside quoted literals) becomes "y": the full year.
icu::UnicodeString widenTwoDigitYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'y') {
            int32_t run = 1;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
            if (run == 2) {
                out.append(u'y');
            } else {
                out.append(pattern, i, run);
            }
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

icu::UnicodeString stylePattern(const icu::Locale& locale, bool date) {
    std::unique_ptr<icu::DateFormat> format(
        date ? icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale)
             : icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get()))
        simple->toPattern(pattern);
    return pattern;
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale localeOf(std::string_view tag, bool* ok) {
    std::string bcp(tag);
    for (char& c : bcp)
        if (c == '_') c = '-';
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(bcp, status);
    *ok = U_SUCCESS(status) && !locale.isBogus() && locale.getLanguage()[0] != '\0';
    if (!*ok) return locale;
    // A well-formed tag of a language ICU has no data for would quietly give the root locale.
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    *ok = false;
    for (int32_t i = 0; i < count && !*ok; ++i)
        *ok = std::string_view(available[i].getLanguage()) == locale.getLanguage();
    return locale;
}

// The date-and-time format of a locale: its short date pattern (full year), a blank, its
// medium time pattern, as the local wall clock.
std::unique_ptr<icu::SimpleDateFormat> dateTimeFormat(const icu::Locale& locale) {
    icu::UnicodeString pattern = widenTwoDigitYear(stylePattern(locale, true));
    pattern.append(u' ').append(stylePattern(locale, false));
    plainBlanks(pattern);
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) throw UnknownLocale("no date patterns for this locale");
    // The fields are the local wall clock already; ICU's own zone data must not shift them. A
    // zone of offset 0 made here needs none of ICU's zone data (the page ships none).
    format->adoptTimeZone(new icu::SimpleTimeZone(0, icu::UnicodeString(u"UTC")));
    format->setLenient(false);
    return format;
}

icu::Locale withGregorianCalendar(const icu::Locale& locale) {
    icu::Locale gregorian(locale);
    UErrorCode status = U_ZERO_ERROR;
    gregorian.setKeywordValue("calendar", "gregorian", status);
    return U_SUCCESS(status) ? gregorian : locale;
}

bool usesGregorianCalendar(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    return U_FAILURE(status) || std::string_view(calendar->getType()) == "gregorian";
}

// A time a save can hold: what a text in another calendar read as Gregorian is not (the Thai
// solar year 2569 is 2026, the Persian year 1405 too).
bool plausible(UDate millis) {
    constexpr double kYear1900 = -2208988800000.0, kYear2300 = 10413792000000.0;
    return millis >= kYear1900 && millis < kYear2300;
}

class IcuLocale final : public Locale {
  public:
    // Texts are written in the Gregorian calendar in every locale, so that a save reads the
    // same wherever it is read. Where the locale's own calendar is another, texts written in
    // that calendar (by earlier versions of the game) still read.
    explicit IcuLocale(const icu::Locale& locale)
        : format_(dateTimeFormat(withGregorianCalendar(locale))) {
        if (!usesGregorianCalendar(locale)) ownCalendar_ = dateTimeFormat(locale);
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(locale, status);
        decimalMark_ =
            U_SUCCESS(status)
                ? utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol))
                : ".";
    }

    std::string formatDateTime(LocalTime t) override {
        UDate millis = static_cast<UDate>(floorDiv(t.micros, kMicrosPerSecond) * 1000);
        icu::UnicodeString text;
        format_->format(millis, text);
        plainBlanks(text);
        return utf8(text);
    }

    std::optional<LocalTime> parseDateTime(std::string_view text) override {
        icu::UnicodeString input = icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        plainBlanks(input);
        std::optional<UDate> gregorian = parseWith(*format_, input);
        if (gregorian && (plausible(*gregorian) || !ownCalendar_)) return at(*gregorian);
        std::optional<UDate> own = ownCalendar_ ? parseWith(*ownCalendar_, input) : std::nullopt;
        if (own && plausible(*own)) return at(*own);
        if (gregorian) return at(*gregorian);
        if (own) return at(*own);
        return std::nullopt;
    }

    std::string decimalMark() override { return decimalMark_; }

  private:
    static std::optional<UDate> parseWith(const icu::SimpleDateFormat& format,
                                          const icu::UnicodeString& input) {
        icu::ParsePosition position(0);
        UDate millis = format.parse(input, position);
        if (position.getErrorIndex() >= 0 || position.getIndex() == 0 ||
            position.getIndex() != input.length())
            return std::nullopt;
        return millis;
    }
    static LocalTime at(UDate millis) { return LocalTime{static_cast<int64_t>(millis) * 1000}; }

    std::unique_ptr<icu::SimpleDateFormat> format_;
    std::unique_ptr<icu::SimpleDateFormat> ownCalendar_;  // null where it is the Gregorian
    std::string decimalMark_;
};

}  // namespace

bool isKnownLocaleTag(std::string_view tag) {
    bool ok = false;
    localeOf(tag, &ok);
    return ok;
}

std::unique_ptr<Locale> makeIcuLocale(std::string_view tag) {
    bool ok = false;
    icu::Locale locale = localeOf(tag, &ok);
    if (!ok) throw UnknownLocale("unknown locale \"" + std::string(tag) + "\"");
    return std::make_unique<IcuLocale>(locale);
}

std::string systemLocaleTag() {
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) {
            name = value;
            break;
        }
    }
    name = name.substr(0, name.find_first_of(".@"));  // "de_DE.UTF-8@euro" -> "de_DE"
    if (name.empty() || name == "C" || name == "POSIX" || !isKnownLocaleTag(name)) return "en-US";
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

}  // namespace spinville
