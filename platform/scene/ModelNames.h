#pragma once
// The names of the modelled looks a scene may give its shapes ("model"). The window draws each
// of them; the headless backend only checks the name.
#include <string>
#include <string_view>
#include <vector>

namespace spinville {

// building1 ... building25, then the town's and the hamster room's props.
const std::vector<std::string>& modelNames();
bool isModelName(std::string_view name);

}  // namespace spinville
