#pragma once
// Numbers to text and back, the same texts in every build. Where the C++ library has the
// floating-point <charconv> functions these are those; where it has not (the browser build's
// library) they are exact equivalents built on printf and strtod, which round correctly too.
#include <string>
#include <string_view>

namespace spinville {

// The shortest text that reads back to the same float, fixed or scientific, whichever is
// shorter (fixed on a tie): "1e-08", "0.4", "10000", "1e+11". As std::to_chars(first, last, v).
std::string shortestFloatText(float value);

// "d.ddde+XX" with `decimals` digits after the point, correctly rounded: printf's "%.*e".
std::string scientificText(double value, int decimals);

// The whole of `text` as a number, read as std::from_chars does (no blanks, no '+', no hex;
// "inf" and "nan" are numbers). False when the text is not one number, or when its value does
// not fit the type (too large, or so small that it would read as zero).
bool parseNumber(std::string_view text, float& value);
bool parseNumber(std::string_view text, double& value);

}  // namespace spinville
