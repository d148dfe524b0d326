/*
 * Turns floating-point numbers into text and back. Where the standard library has to_chars and
 * from_chars for them, those do the work; otherwise the second half builds the same forms on
 * printf and strtod. There, shortestFloatText() finds the fewest digits that read back, lays them
 * out both ways and takes the shorter. Parsing accepts a text only as a whole and leaves the
 * caller's value alone when it fails.
 */
#include "platform/core/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace spinville {

#if __cpp_lib_to_chars >= 201611L

std::string shortestFloatText(float value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the end of the text is taken from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// These texts are made several times in every frame: to_chars gives printf's text at a
// fraction of its cost.
std::string scientificText(double value, int decimals) {
    // Room for the sign, point, exponent and about 390 decimals; decimals has to stay below that.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, decimals);
    return std::string(buffer, result.ptr);
}

namespace {
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    // Reads into a local, so a failure leaves value unchanged. from_chars stops at the first
    // character it cannot use: "12x" ends early and is refused, as are a leading space or plus and
    // a number out of the type's range.
    T read = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    value = read;
    return true;
}
}  // namespace

bool parseNumber(std::string_view text, float& value) {
    return parseWhole(text, value);
}
bool parseNumber(std::string_view text, double& value) {
    return parseWhole(text, value);
}

#else

namespace {

// A float's decimal digits (no trailing zeros) and the power of ten of the first one.
struct Decimal {
    // Digits "125" with exponent -1 stand for 1.25e-1, that is 0.125.
    std::string digits;
    int exponent = 0;
};

Decimal decimalOf(uint64_t mantissa, int exponent) {
    // The exponent belongs to the first digit, so dropping zeros at the end changes nothing: 1200
    // with exponent 3 becomes "12" with exponent 3.
    Decimal d{std::to_string(mantissa), exponent};
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

bool readsBack(const Decimal& d, float value) {
    std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return std::strtof(text.c_str(), nullptr) == value;
}

double gap(const Decimal& d, float value) {
    std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    // Measured in double, because in float both candidates read back as the value itself and the
    // gap would be 0.
    return std::fabs(std::strtod(text.c_str(), nullptr) - static_cast<double>(value));
}

// The fewest digits that read back; among texts of that length the nearest to the value. The
// correctly rounded text of each length is the nearest; at a power of two the reading-back
// interval is narrower below than above, so a neighbour of it may read back where it does not.
Decimal shortestDecimal(float value) {
    // The value must be positive and finite; the caller deals with sign, zero, infinity and NaN.
    // For 0.1f the first round prints "1e-01", which reads back, so one digit is enough.
    for (int length = 1; length <= 9; ++length) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", length - 1, static_cast<double>(value));
        std::string digits;
        const char* p = text;
        // Gathers the digits before the e and skips the point: "1.25e-01" gives 125 and exponent
        // -1.
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        int exponent = std::atoi(p + 1);
        uint64_t mantissa = std::stoull(digits);
        Decimal nearest = decimalOf(mantissa, exponent);
        if (readsBack(nearest, value)) return nearest;

        // Ten to the power of length, one above the largest mantissa with that many digits.
        uint64_t top = 1;
        for (int i = 0; i < length; ++i) top *= 10;
        // One step up from 999 is 1000, a digit too long, so it becomes 100 with the exponent
        // raised by one.
        Decimal up = mantissa + 1 == top ? decimalOf(top / 10, exponent + 1)
                                         : decimalOf(mantissa + 1, exponent);
        bool upReads = readsBack(up, value);
        bool downReads = false;
        Decimal down;
        // Below top / 10 the mantissa would lose a digit, as from 100 to 99, so that neighbour is
        // not tried.
        if (mantissa - 1 >= top / 10) {
            down = decimalOf(mantissa - 1, exponent);
            downReads = readsBack(down, value);
        }
        if (upReads && downReads) return gap(up, value) < gap(down, value) ? up : down;
        if (upReads) return up;
        if (downReads) return down;
    }
    return decimalOf(0, 0);  // not reached: nine digits always read back
}

std::string scientificForm(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    int power = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    // The exponent has at least two digits, as printf writes it: 1e-07, 1e+20.
    if (power < 10) text += '0';
    return text + std::to_string(power);
}

// A whole number is written with its exact digits: as long as the shortest digits padded with
// zeros, and nearer to the value.
std::string fixedForm(const Decimal& d, float value) {
    int count = static_cast<int>(d.digits.size());
    // Digits "125" with exponent -3 get two zeros after the point: 0.00125.
    if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
    // No digits fall after the point here. For 1073741824 the shortest digits are 10737418, which
    // padding would turn into 1073741800; printf gives the exact number at the same length.
    if (d.exponent >= count - 1) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    // The point goes after exponent + 1 digits: "125" with exponent 1 becomes 12.5.
    return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

// How much of `text` from_chars would read as a number; 0 when none of it.
size_t numberLength(std::string_view text, bool& infOrNan, bool& nonzeroDigit) {
    size_t i = 0;
    // A minus is the only sign taken; a leading plus finds no digits and ends in 0.
    if (i < text.size() && text[i] == '-') ++i;
    auto word = [&](std::string_view w) {
        if (text.size() - i < w.size()) return false;
        // Setting bit 0x20 makes ASCII letters lower case, so the words match in any case; w
        // itself must be in lower case.
        for (size_t k = 0; k < w.size(); ++k)
            if ((text[i + k] | 0x20) != w[k]) return false;
        return true;
    };
    infOrNan = true;
    // The longer word is tried first, or "infinity" would count as three characters and be refused
    // for the rest.
    if (word("infinity")) return i + 8;
    if (word("inf")) return i + 3;
    if (word("nan")) {
        i += 3;
        // A bracketed tail of letters, digits and underscores belongs to the NaN, so "nan(ab1)"
        // counts in full. With any other character inside, only the "nan" counts.
        size_t close = text.find(')', i);
        if (i < text.size() && text[i] == '(' && close != std::string_view::npos) {
            bool plain = true;
            for (size_t k = i + 1; k < close; ++k)
                plain =
                    plain && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_');
            if (plain) return close + 1;
        }
        return i;
    }
    infOrNan = false;
    nonzeroDigit = false;
    size_t digits = 0;
    auto digitRun = [&] {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            nonzeroDigit = nonzeroDigit || text[i] != '0';
            ++i;
            ++digits;
        }
    };
    digitRun();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digitRun();
    }
    // A lone "." or "-" is no number, while "5." and ".5" are.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is read ahead with j and counted only if a digit follows. For "1e+" the
        // length stays 1, so parseWhole() refuses the text.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    return i;
}

template <typename T, typename Read>
bool parseWhole(std::string_view text, T& value, Read read) {
    bool infOrNan = false, nonzeroDigit = false;
    // Checked before reading because strtod is more lenient: it would take leading spaces, a plus
    // sign and hexadecimal such as "0x10".
    if (text.empty() || numberLength(text, infOrNan, nonzeroDigit) != text.size()) return false;
    // The copy supplies the terminating zero that a string_view need not have.
    T result = read(std::string(text).c_str());
    // Infinity from plain digits means overflow, and zero from a nonzero digit means underflow;
    // both are refused. As a float, "1e99" and "1e-99" fail, while "0e5" is a proper zero.
    if (!infOrNan && (std::isinf(result) || (result == 0 && nonzeroDigit))) return false;
    value = result;
    return true;
}

}  // namespace

std::string shortestFloatText(float value) {
    // signbit also sees the sign of negative zero, which is written "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    Decimal d = shortestDecimal(std::fabs(value));
    std::string fixed = fixedForm(d, std::fabs(value)), scientific = scientificForm(d);
    // A tie goes to the fixed form: 10000 stays as it is, since "1e+04" is just as long, but
    // 100000 becomes "1e+05".
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string scientificText(double value, int decimals) {
    char buffer[400];
    int length = std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

bool parseNumber(std::string_view text, float& value) {
    // strtof rounds straight to float; going through double could round twice and land on a
    // neighbouring value.
    return parseWhole(text, value, [](const char* s) { return std::strtof(s, nullptr); });
}
bool parseNumber(std::string_view text, double& value) {
    return parseWhole(text, value, [](const char* s) { return std::strtod(s, nullptr); });
}

#endif

}  // namespace spinville
