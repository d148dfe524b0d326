#include "city/DirekTikla.h"

#include "city/SehirScriptler.h"

namespace spinville {

void DirekTikla::onTap() {}

void DirekTikla::direkArkaTikla() {}

}  // namespace spinville
