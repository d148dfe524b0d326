/*
 * Takes the program's messages one line at a time, plain or warning.
 */
#pragma once
#include <string_view>

namespace spinville {

class Log {
  public:
    virtual ~Log() = default;
    virtual void plain(std::string_view line) = 0;
    virtual void warning(std::string_view line) = 0;
};

}  // namespace spinville
