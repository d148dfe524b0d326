#include "hamster/CarkSatinAl.h"

namespace spinville {

void CarkSatinAl::onTap() {}
void CarkSatinAl::update() {}
void CarkSatinAl::boolkapat() {
    hareketetcekmi = false;
}
bool CarkSatinAl::IsPointerOverUIObject() const {
    return false;
}
std::string CarkSatinAl::FormatNumberCarkFiyat() const {
    return {};
}
void CarkSatinAl::offerPurchase(float) {}

}  // namespace spinville
