#include "hamster/TapTapTap.h"

namespace spinville {

void TapTapTap::onTap() {}
void TapTapTap::coinKatla() {}
void TapTapTap::coinAzalt() {}
void TapTapTap::ogretici() {}
void TapTapTap::undoUnfinishedBoost(KeyValueStore&) {}

}  // namespace spinville
