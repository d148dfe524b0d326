#include "city/sehirSatinAlma.h"

#include "city/SehirScriptler.h"

namespace spinville {

void sehirSatinAlma::onTap() {}

void sehirSatinAlma::tiklandiktanSonra() {}

}  // namespace spinville
