#pragma once
// The level-end zone: the tractor driving into it is stopped behind a fade and
// the level is won, at once or after a short celebration.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class LevelEndTrigger : public Component {
public:
    bool isLateGameOver = false;
    Ref<Object> particles;
    Ref<Object> currentTractor;

    void onTriggerEnter(Object& other) override;

    static void describe(ClassBuilder<LevelEndTrigger>& c) {
        c.field("isLateGameOver", &LevelEndTrigger::isLateGameOver)
            .field("particles", &LevelEndTrigger::particles);
    }

private:
    Task FadeInDelay();
    void GameDone();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
