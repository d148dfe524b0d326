#include "tools/Screenshot.h"

namespace spinville {

void Screenshot::update() {}

}  // namespace spinville
