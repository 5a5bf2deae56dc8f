#pragma once
// Small components that panels and buttons carry as places for advert and promotion
// behaviour. Only the cross-promotion button does something of its own.

#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// A promotion button: opens the address its binding gives, as given.
class CrossPromotions : public Component {
public:
    void Call_CrossPromotion(std::string promotion);

    static void describe(ClassBuilder<CrossPromotions>& c) {
        c.method("Call_CrossPromotion", &CrossPromotions::Call_CrossPromotion);
    }
};

// On its panel's enable, a real-time call one second later that does nothing yet.
class ShowInterstiitialAtPanel : public Component {
public:
    void onEnable() override;

    static void describe(ClassBuilder<ShowInterstiitialAtPanel>&) {}
};

// Keeps its panel's set-up; showing or hiding the panel changes no advert.
class ShowHideMreact : public Component {
public:
    void onEnable() override {}
    void onDisable() override {}

    static void describe(ClassBuilder<ShowHideMreact>&) {}
};

class Ads_Handler : public Component {
public:
    static void describe(ClassBuilder<Ads_Handler>&) {}
};

}  // namespace furrow
