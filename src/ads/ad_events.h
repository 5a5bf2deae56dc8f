#pragma once
// Moments of the adverts that the rest of the game may want to hear of (the analytics
// listener reports them). The advertising code announces them here and knows nothing
// of who listens; a listener is heard for as long as its component lives.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace furrow {

class EngineCore;

class AdEvents {
public:
    // `fn` runs each time an interstitial has loaded, until `who` forgets it or is gone.
    // A second call for the same component replaces its first.
    void onInterstitialLoaded(Component& who, std::function<void()> fn);
    void forget(const Component& who);

    void interstitialLoaded();

private:
    struct Listener {
        Ref<Component> who;
        std::function<void()> fn;
    };
    std::vector<Listener> interstitialLoaded_;
};

// The engine's advert moments.
AdEvents& adEventsOf(EngineCore& engine);

}  // namespace furrow
