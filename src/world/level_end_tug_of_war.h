#pragma once
// A line zone of a tug-of-war level: the first tagged body over the line decides
// it. The player's tractor ("Tractor") wins, the opponent ("Enemy") loses; then
// the zone closes and reports the result behind a fade.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class LevelEnd_TugOfWar : public Component {
public:
    bool isLateGameOver = false;  // a win shows the particles first, then completes 3 s later
    Ref<Object> particles;
    bool gameWin = false;
    bool gameLost = false;

    void onTriggerEnter(Object& other) override;

    static void describe(ClassBuilder<LevelEnd_TugOfWar>& c) {
        c.field("isLateGameOver", &LevelEnd_TugOfWar::isLateGameOver)
            .field("particles", &LevelEnd_TugOfWar::particles)
            .field("gameWin", &LevelEnd_TugOfWar::gameWin)
            .field("gameLost", &LevelEnd_TugOfWar::gameLost);
    }

private:
    Task FadeInDelay();
    void GameDone();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
