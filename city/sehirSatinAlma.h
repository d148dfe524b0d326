#pragma once
// A parcel's buy sign: buys the parcel that is for sale next.
#include "platform/core/Component.h"

namespace spinville {

class SehirScriptler;

class sehirSatinAlma : public Component {
  public:
    SehirScriptler* sehirscriptler = nullptr;

    void onTap() override;
    // Deferred 0.1 s after a purchase: counts the bought parcel.
    void tiklandiktanSonra();
};

}  // namespace spinville
