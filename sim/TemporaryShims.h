#pragma once
// A stand-in for the locale until the ICU one is in the tree.
#include <string>

#include "platform/services/Locale.h"

namespace spinville {

class ShimLocale final : public Locale {
  public:
    std::string formatDateTime(LocalTime t) override;
    std::optional<LocalTime> parseDateTime(std::string_view text) override;
    std::string decimalMark() override { return "."; }
};

}  // namespace spinville
