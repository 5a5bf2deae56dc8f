#pragma once
// The reward box: watch an advert for coins or for gems. It keeps its own two
// counters under keys of its own; they are not the coin balance.

#include <string>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsManager;

class RewardBox : public Component {
public:
    Ref<Text> coinsText, gemsText;
    Ref<Text> statusText;  // says when no advert can be shown
    int coinsPerAdvert = 50;
    int gemsPerAdvert = 5;

    int coins() const;
    int gems() const;

    // Bound to the "watch an advert" buttons.
    void WatchForCoins();
    void WatchForGems();
    // What a watched advert pays (the completion actions).
    void RewardCoins();
    void RewardGems();
    void Refresh();

    void onEnable() override { Refresh(); }

    static void describe(ClassBuilder<RewardBox>& c) {
        c.field("coinsText", &RewardBox::coinsText)
            .field("gemsText", &RewardBox::gemsText)
            .field("statusText", &RewardBox::statusText)
            .field("coinsPerAdvert", &RewardBox::coinsPerAdvert)
            .field("gemsPerAdvert", &RewardBox::gemsPerAdvert)
            .method("WatchForCoins", &RewardBox::WatchForCoins)
            .method("WatchForGems", &RewardBox::WatchForGems)
            .method("Refresh", &RewardBox::Refresh);
    }

private:
    void watch(void (RewardBox::*reward)(), const std::string& text);
    // The advertising facade of this engine, looked up on first use.
    AdsManager* ads();

    InstanceRef<AdsManager> ads_;
};

}  // namespace furrow
