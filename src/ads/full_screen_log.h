#pragma once
// The lines a full-screen advert's script writes as the advert pays, is seen, is clicked
// and covers the screen; each is written only while that script still lives.

#include <string>

#include "platform/core/ref.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

template <class Script>
void logFullScreenEvents(FullScreenAdEvents& events, Script& script, const std::string& kind) {
    Ref<Script> self(&script);
    events.onPaid = [self, kind](const AdValue& v) {
        if (Script* s = self.get())
            s->log().info(kind + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    };
    events.onImpression = [self, kind] {
        if (Script* s = self.get()) s->log().info(kind + " recorded an impression.");
    };
    events.onClicked = [self, kind] {
        if (Script* s = self.get()) s->log().info(kind + " was clicked.");
    };
    events.onOpened = [self, kind] {
        if (Script* s = self.get()) s->log().info(kind + " full screen content opened.");
    };
}

}  // namespace furrow
