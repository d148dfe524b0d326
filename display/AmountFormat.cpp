#include "display/AmountFormat.h"

#include <utility>

namespace spinville {

namespace {
std::string& decimalMark() {
    static std::string mark = ".";
    return mark;
}
}  // namespace

std::string formatAmount(float value, float subtracted, Ladder ladder, bool perSecond) {
    (void)value;
    (void)subtracted;
    (void)ladder;
    (void)perSecond;
    return "0";
}

void setAmountDecimalMark(std::string mark) {
    decimalMark() = std::move(mark);
}
const std::string& amountDecimalMark() {
    return decimalMark();
}

}  // namespace spinville
