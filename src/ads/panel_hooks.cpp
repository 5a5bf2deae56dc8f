/*
 * Hands a promotion button's address to the app unchanged, and starts a one-second real-time call
 * whenever its panel is enabled.
 */
#include "ads/panel_hooks.h"

#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/tween.h"

namespace furrow {

void CrossPromotions::Call_CrossPromotion(std::string promotion) {
    engine().app().openUrl(promotion);
}

void ShowInterstiitialAtPanel::onEnable() {
    Tweens::delayedCall(
        *this, 1.0f, [] {}, Clock::Real);
}

}  // namespace furrow
