#pragma once
// What a level may ask of the controller that hosts it: the loading screen, the
// in-play buttons and prompts, the level timer, the minimap route, the world and
// its tug-of-war copy, the seed shop, and the end of the level. The gameplay
// controller registers itself as its engine's host when it wakes; a level
// component looks the host up on first use and keeps it (`hostOf`).

#include <string>

#include "platform/core/component.h"

namespace furrow {

class LevelHost : public Component {
public:
    // The level has set itself up: the loading screen goes.
    virtual void hideLoadingScreen() = 0;
    // The in-play buttons of a crop, transport or tug-of-war level.
    virtual void showControls() = 0;
    virtual void hideControls() = 0;
    // The open world's own buttons.
    virtual void hideOpenWorldControls() = 0;
    virtual void showInstruction(const std::string& text) = 0;
    virtual void showRideButton(bool on) = 0;
    // ATTACH when `attach`, else RELEASE.
    virtual void showToolButton(bool attach) = 0;
    // The moving joystick and its arrow of a level that starts on foot.
    virtual void showJoystickHint(bool on) = 0;

    // The level timer: its length, then armed from the crop or the tug-of-war level.
    virtual void setLevelTime(float seconds) = 0;
    virtual void armCropLevelTimer() = 0;
    virtual void armTugOfWarTimer() = 0;

    // The minimap route a level points at its next goal, or nullptr.
    virtual Object* minimapRoutes() = 0;
    // The world, and the copy of it a tug of war is played in.
    virtual Object* world() = 0;
    virtual Object* worldCopy() = 0;

    // The seed shop: opening it, its panel, the purchase and its refusal.
    virtual void openSeedShop() = 0;
    virtual Object* seedShop() = 0;
    virtual void seedsBought() = 0;
    virtual void notEnoughCoins() = 0;
    // The coin bar shows the wallet again, when the scene has one.
    virtual void refreshCoins() = 0;
    virtual void clickSound() = 0;

    // The level is over: won or lost.
    virtual void endLevel(bool won) = 0;
};

// The host of `level`'s engine, kept in `cache` once found; nullptr while there is none.
LevelHost* hostOf(const Component& level, Ref<LevelHost>& cache);

}  // namespace furrow
