#include "city/DirekTikla.h"

#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"

namespace spinville {

// Opens the pole panel the way a building tap opens the building panel: not through the user
// interface or behind an open panel, the background and close button 0.01 s later, and the city
// behind it closed to taps until 0.1 s after the panel closes.
void DirekTikla::onTap() {
    if (engine().pointerOverUi().raycastHitsUi()) return;
    if (sehirscriptler->arkaPlan != 0) return;
    sehirscriptler->direkUpgrade->setActive(true);
    invoke("direkArkaTikla", 0.01f);
    sehirscriptler->arkaPlan = 1;
}

void DirekTikla::direkArkaTikla() {
    sehirscriptler->direkarkaTikla->setActive(true);
    sehirscriptler->direkxButton->setActive(true);
}

}  // namespace spinville
