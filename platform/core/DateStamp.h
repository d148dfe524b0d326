#pragma once
// The local date and time in a file's name ("2026-12-25-143005"): a copy kept aside, a save
// code written out, a save kept before an import.
#include <string>

namespace spinville {

std::string dateStamp();

}  // namespace spinville
