#include "platform/locale/IcuLocale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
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

class IcuLocale final : public Locale {
  public:
    explicit IcuLocale(const icu::Locale& locale) {
        icu::UnicodeString pattern = widenTwoDigitYear(stylePattern(locale, true));
        pattern.append(u' ').append(stylePattern(locale, false));
        plainBlanks(pattern);
        UErrorCode status = U_ZERO_ERROR;
        format_ = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) throw UnknownLocale("no date patterns for this locale");
        // The fields are the local wall clock already; ICU's own zone data must not shift them.
        format_->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        format_->setLenient(false);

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
        icu::ParsePosition position(0);
        UDate millis = format_->parse(input, position);
        if (position.getErrorIndex() >= 0 || position.getIndex() == 0 ||
            position.getIndex() != input.length())
            return std::nullopt;
        return LocalTime{static_cast<int64_t>(millis) * 1000};
    }

    std::string decimalMark() override { return decimalMark_; }

  private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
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
