#pragma once
// A file written once under a name that was free: for pictures the player keeps. It is created
// exclusively, so an existing file (or a link put in its place) is never replaced or followed.
#include <optional>
#include <string>
#include <string_view>

namespace spinville::runtime {

// Writes `bytes` into `folder` under `name`, or when that is taken the first free name after
// it: a number at the end of the name counts on ("screenshot0.png", "screenshot1.png", ...),
// else one is added ("picture-2.png"). A file that could not be written whole is removed. The
// path written, or nullopt with the reason.
std::optional<std::string> writeNewFile(const std::string& folder, std::string_view name,
                                        std::string_view bytes, std::string* error);

}  // namespace spinville::runtime
