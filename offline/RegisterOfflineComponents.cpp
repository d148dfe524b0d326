/*
 * Ties the names used in scene data to OfflineDeneme's members, so the loader can fill its
 * pointers and clip and CollectButton can be called by name.
 */
#include "offline/RegisterOfflineComponents.h"
#include "offline/OfflineDeneme.h"
#include "platform/core/ComponentRegistry.h"

namespace spinville {

void registerOfflineComponents(ComponentRegistry& registry) {
    // Each field below is a reference type, so the builder marks it required.
    registry.add<OfflineDeneme>("OfflineDeneme")
        .field("goldText", &OfflineDeneme::goldText)
        .field("hamsterSayisitext", &OfflineDeneme::hamsterSayisitext)
        .field("timeText", &OfflineDeneme::timeText)
        .field("powerText", &OfflineDeneme::powerText)
        .field("powerLimitText", &OfflineDeneme::powerLimitText)
        .field("collectbutonu", &OfflineDeneme::collectbutonu)
        .field("coinBackground", &OfflineDeneme::coinBackground)
        .field("ses", &OfflineDeneme::ses)
        .field("collect", &OfflineDeneme::collect)
        .handler("CollectButton", &OfflineDeneme::CollectButton);
}

}  // namespace spinville
