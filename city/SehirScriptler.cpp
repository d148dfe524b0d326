#include "city/SehirScriptler.h"

namespace spinville {

void SehirScriptler::awake() {}
void SehirScriptler::start() {}
void SehirScriptler::update() {}

void SehirScriptler::UpgradeBina() {}
void SehirScriptler::SagOk() {}
void SehirScriptler::SolOk() {}
void SehirScriptler::upgradeSayfaKapat() {}
void SehirScriptler::direkSayfaKapat() {}
void SehirScriptler::reklamlarSayfaKapat() {}
void SehirScriptler::reklamlarButton() {}
void SehirScriptler::arkatiklanir() {}
void SehirScriptler::arkaTiklaReklam() {}

std::string SehirScriptler::FormatBinaGelir(int) const {
    return {};
}
std::string SehirScriptler::FormatBinaFiyat(int) const {
    return {};
}
std::string SehirScriptler::FormatNumberAcma() const {
    return {};
}
std::string SehirScriptler::FormatNumberTap() const {
    return {};
}

void SehirScriptler::fillPanel(int) {}
void SehirScriptler::applyOpenedLook(int) {}

}  // namespace spinville
