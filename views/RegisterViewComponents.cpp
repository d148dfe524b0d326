/*
 * Binds the text names of the view components to C++ member pointers, one chained registration per
 * class. Run-time state such as the drag origin and the glide flags is left out.
 */
#include "views/RegisterViewComponents.h"
#include "city/SehirScriptler.h"
#include "platform/core/ComponentRegistry.h"
#include "views/HamsteraGec.h"
#include "views/KameraKaydir.h"
#include "views/SehirKamera.h"
#include "views/SehirKameraUst.h"

namespace spinville {

void registerViewComponents(ComponentRegistry& registry) {
    // The last two handler names are also the strings that HamsteraGec passes to invoke and
    // cancelInvoke. The compiler does not compare them, so rename them together. The collider is
    // no field because start() takes it from the component's own object.
    registry.add<HamsteraGec>("HamsteraGec")
        .field("kamera", &HamsteraGec::kamera)
        .field("hamstercamerapos", &HamsteraGec::hamstercamerapos)
        .field("sehircamerapos", &HamsteraGec::sehircamerapos)
        .field("sehirButton", &HamsteraGec::sehirButton)
        .field("carkUpgrade", &HamsteraGec::carkUpgrade)
        .field("hamsterSatinAl", &HamsteraGec::hamsterSatinAl)
        .field("carkSatinAl", &HamsteraGec::carkSatinAl)
        .field("peynirler", &HamsteraGec::peynirler)
        .field("reklamButtonu", &HamsteraGec::reklamButtonu)
        .field("sehirscriptler", &HamsteraGec::sehirscriptler)
        .handler("sehiregec", &HamsteraGec::sehiregec)
        .handler("sehregecbuttonacil", &HamsteraGec::sehregecbuttonacil)
        .handler("hamsteragecaktif", &HamsteraGec::hamsteragecaktif);

    registry.add<KameraKaydir>("KameraKaydir")
        .field("dragSpeed", &KameraKaydir::dragSpeed)
        .field("cameraDragging", &KameraKaydir::cameraDragging)
        .field("outerLeft", &KameraKaydir::outerLeft)
        .field("outerRight", &KameraKaydir::outerRight);

    // These two bounds limit world z, not x, since this pan moves its object in depth.
    registry.add<SehirKamera>("SehirKamera")
        .field("dragSpeed", &SehirKamera::dragSpeed)
        .field("cameraDragging", &SehirKamera::cameraDragging)
        .field("outerLeft", &SehirKamera::outerLeft)
        .field("outerRight", &SehirKamera::outerRight);

    // Despite their names, outerDown and outerUp are the lower and upper bounds on world x.
    registry.add<SehirKameraUst>("SehirKameraUst")
        .field("dragSpeed", &SehirKameraUst::dragSpeed)
        .field("cameraDragging", &SehirKameraUst::cameraDragging)
        .field("outerDown", &SehirKameraUst::outerDown)
        .field("outerUp", &SehirKameraUst::outerUp);
}

}  // namespace spinville
