/*
 * Binds members of the city components to the strings by which scene data and deferred calls refer
 * to them. SehirScriptler has a function of its own, where loops register the numbered families
 * and give each name an accessor for one array element. The strings are a contract: changing one
 * here without changing its users breaks the link, while a C++ member can be renamed freely.
 */
#include <string>

#include "city/BinayaTikla.h"
#include "city/DirekTikla.h"
#include "city/RegisterCityComponents.h"
#include "city/SehirScriptler.h"
#include "city/sehirSatinAlma.h"
#include "platform/core/ComponentRegistry.h"
#include "state/BuildingTable.h"

namespace spinville {

namespace {

void registerSehirScriptler(ComponentRegistry& registry) {
    using S = SehirScriptler;
    auto type = registry.add<S>("SehirScriptler");
    // Per-building families: farm1 ... bina25, farm1konfeti ... bina25konfeti, buy1 ... buy25,
    // img1 ... img25.
    for (int i = 0; i < kBuildingCount; ++i) {
        // Index i stands for building i + 1, so bina3 reaches binalar[2]. The lambda captures i by
        // value and so keeps its own index after the loop moves on; it returns a reference to the
        // pointer, which lets the caller set the element.
        std::string object = kBuildings[i].object;
        type.field(object.c_str(), [i](S& s) -> GameObject*& { return s.binalar[i]; });
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        std::string konfeti = std::string(kBuildings[i].object) + "konfeti";
        type.field(konfeti.c_str(), [i](S& s) -> GameObject*& { return s.konfetiler[i]; });
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        std::string buy = "buy" + std::to_string(i + 1);
        type.field(buy.c_str(), [i](S& s) -> GameObject*& { return s.buys[i]; });
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        std::string img = "img" + std::to_string(i + 1);
        type.field(img.c_str(), [i](S& s) -> GameObject*& { return s.imgs[i]; });
    }
    type.field("humans", &S::humans).field("dumans", &S::dumans);
    for (int i = 0; i < kParcelPartCount; ++i) {
        // The position in kParcelPartNames is also the part number with which setMaterials indexes
        // parseller, so reordering the names alone would put materials on the wrong parts.
        std::string part(kParcelPartNames[i]);
        type.field(part.c_str(), [i](S& s) -> Renderer*& { return s.parseller[i]; });
    }
    type.field("yenimaterial", &S::yenimaterial)
        .field("isik", &S::isik)
        .field("isik2", &S::isik2)
        .field("plus", &S::plus)
        .field("binaUpgrade", &S::binaUpgrade)
        .field("arkaTikla", &S::arkaTikla)
        .field("xButton", &S::xButton)
        .field("binaIsmi", &S::binaIsmi)
        .field("binaLevel", &S::binaLevel)
        .field("binaArtis", &S::binaArtis)
        .field("binaFiyat", &S::binaFiyat)
        .field("upgradeButton", &S::upgradeButton)
        .field("reklamUpgradeButton", &S::reklamUpgradeButton)
        .field("elektrikler", &S::elektrikler)
        .field("direkUpgrade", &S::direkUpgrade)
        .field("direkarkaTikla", &S::direkarkaTikla)
        .field("direkxButton", &S::direkxButton)
        .field("reklamlars", &S::reklamlars)
        .field("reklamlarsArkaTikla", &S::reklamlarsArkaTikla)
        .field("reklamlarsxButton", &S::reklamlarsxButton)
        .field("reklamKatlaButton", &S::reklamKatlaButton)
        .field("ses", &S::ses)
        .field("salter", &S::salter)
        .field("upgrade", &S::upgrade)
        .field("build", &S::build);
    for (size_t i = 0; i < tutorial::kHints.size(); ++i) {
        // The names count from 1 and the array from 0: ogretici1 is element 0, which hint()
        // returns for step value 0.
        std::string hint = "ogretici" + std::to_string(i + 1);
        type.field(hint.c_str(), [i](S& s) -> GameObject*& { return s.ogretici[i]; });
    }
    // start() sets arkaPlan back to 0, so a value given to this field lasts only until then.
    // arkatiklanir and arkaTiklaReklam are also passed to invoke as text, so a rename has to reach
    // those calls too.
    type.field("arkaPlan", &S::arkaPlan)
        .handler("UpgradeBina", &S::UpgradeBina)
        .handler("SagOk", &S::SagOk)
        .handler("SolOk", &S::SolOk)
        .handler("upgradeSayfaKapat", &S::upgradeSayfaKapat)
        .handler("direkSayfaKapat", &S::direkSayfaKapat)
        .handler("reklamlarSayfaKapat", &S::reklamlarSayfaKapat)
        .handler("reklamlarButton", &S::reklamlarButton)
        .handler("arkatiklanir", &S::arkatiklanir)
        .handler("arkaTiklaReklam", &S::arkaTiklaReklam);
}

}  // namespace

void registerCityComponents(ComponentRegistry& registry) {
    registerSehirScriptler(registry);
    // onTap is a virtual override and has no entry here; arkaTikla is named in a string inside
    // onTap, which this entry has to match.
    registry.add<BinayaTikla>("BinayaTikla")
        .field("sehirscriptler", &BinayaTikla::sehirscriptler)
        .handler("arkaTikla", &BinayaTikla::arkaTikla);
    registry.add<sehirSatinAlma>("sehirSatinAlma")
        .field("sehirscriptler", &sehirSatinAlma::sehirscriptler)
        .handler("tiklandiktanSonra", &sehirSatinAlma::tiklandiktanSonra);
    registry.add<DirekTikla>("DirekTikla")
        .field("sehirscriptler", &DirekTikla::sehirscriptler)
        .handler("direkArkaTikla", &DirekTikla::direkArkaTikla);
}

}  // namespace spinville
