/*
 * Keeps the listeners for a loaded interstitial, one entry per component, and tells them from a
 * copy of the list, each through its component's engine core; entries whose component is gone are
 * skipped, and swept out at the next registration or forget.
 */
#include "ads/ad_events.h"

#include <algorithm>

#include "platform/core/engine_core.h"

namespace furrow {

void AdEvents::onInterstitialLoaded(Component& who, std::function<void()> fn) {
    forget(who);
    interstitialLoaded_.push_back({Ref<Component>(&who), std::move(fn)});
}

void AdEvents::forget(const Component& who) {
    std::erase_if(interstitialLoaded_, [&](const Listener& l) { return !l.who || l.who.get() == &who; });
}

void AdEvents::interstitialLoaded() {
    // Copy first: a listener may come or go while it is told.
    std::vector<Listener> now = interstitialLoaded_;
    for (Listener& l : now)
        if (Component* who = l.who.get()) who->core().guarded(*who, "interstitial loaded", l.fn);
}

AdEvents& adEventsOf(EngineCore& engine) {
    return engine.instances().state<AdEvents>();
}

}  // namespace furrow
