#include "city/BinayaTikla.h"

#include "city/SehirScriptler.h"

namespace spinville {

void BinayaTikla::onTap() {}

void BinayaTikla::arkaTikla() {}

}  // namespace spinville
