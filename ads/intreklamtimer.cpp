#include "ads/intreklamtimer.h"

namespace spinville {

void intreklamtimer::start() {}
void intreklamtimer::update() {}
void intreklamtimer::ShowInterstitialAd() {}

}  // namespace spinville
