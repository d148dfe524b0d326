#include "hamster/Upgradeler.h"

namespace spinville {

void Upgradeler::awake() {}
void Upgradeler::start() {}
void Upgradeler::update() {}
void Upgradeler::OnlineArtis() {}
void Upgradeler::canvasac() {}
void Upgradeler::HamsterSatinAl() {}
void Upgradeler::CarkGelistir() {}
void Upgradeler::CarkSatinAlButton() {}
std::string Upgradeler::FormatNumber() const {
    return {};
}
std::string Upgradeler::FormatNumberPower() const {
    return {};
}
std::string Upgradeler::FormatCoinArtis() const {
    return {};
}
std::string Upgradeler::FormatPowerArtis() const {
    return {};
}
std::string Upgradeler::FormatNumberPrice() const {
    return {};
}
std::string Upgradeler::FormatNumberHamsterFiyat() const {
    return {};
}
void Upgradeler::restoreSigns() {}
void Upgradeler::restoreWheels() {}
void Upgradeler::restoreHamsters() {}
void Upgradeler::easeWheelSpeed() {}
void Upgradeler::refreshHamsterButton() {}
void Upgradeler::refreshUpgradeSection() {}
void Upgradeler::setWheelSpeed(float) {}

}  // namespace spinville
