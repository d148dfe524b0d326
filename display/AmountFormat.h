#pragma once
// Amount texts: a scaled amount (1.0 stored = 1,000,000,000 shown) as a short text with a
// magnitude letter, "1.2K", "15M", "3.4B/s". Every formatter of the game is one call of
// formatAmount with its own value, subtracted amount, ladder and rate flag.
#include <string>
#include <string_view>

namespace spinville {

enum class Ladder {
    Full,   // K, M, B, T, q, Q, s, S
    Short,  // K, M, B, T; from 1e13 on always T (1000T, 10000T, ...)
};

// The text of `value - subtracted` (single precision), shown times 1e9. With `perSecond` every
// suffix carries "/s".
std::string formatAmount(float value, float subtracted, Ladder ladder, bool perSecond);

// The same for a value already shown (times 1e9): the magnitude letter and the rounding.
std::string formatShownAmount(float shown, Ladder ladder, bool perSecond);

// The decimal mark the texts use (the device locale's; "." until set). The runners set it once at
// launch, before any text is made.
void setAmountDecimalMark(std::string mark);
const std::string& amountDecimalMark();

}  // namespace spinville
