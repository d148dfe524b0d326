#pragma once
// A parcel's buy sign: buys the parcel that is for sale next.
#include "platform/core/Component.h"

namespace spinville {

class KeyValueStore;
class SehirScriptler;

class sehirSatinAlma : public Component {
  public:
    SehirScriptler* sehirscriptler = nullptr;

    void onTap() override;
    // Deferred 0.1 s after a purchase: counts the bought parcel.
    void tiklandiktanSonra();

    // At launch, before anything reads the parcel count: a parcel that was paid for in a game
    // that ended before the count came is counted now.
    static void countPaidParcel(KeyValueStore& store);
};

}  // namespace spinville
