#pragma once
// The script of a crop or transport level. This holds what the gameplay
// controller reads when it arms the level timer; the level's checkpoints,
// dialogues and set-up build on it.

#include "gameplay/timer_script.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class LevelMeta : public Component {
public:
    bool isTimeOn = false;
    float timeAlotedPerLevel = 120;
    Ref<TimerScript> timerScript;
    int checkPointnum = 0;
    // Where the tractor stands once the fork lifter has loaded it.
    Ref<Object> tractorSpawnPosToLoad;

    void start() override;

    static void describe(ClassBuilder<LevelMeta>& c) {
        c.field("isTimeOn", &LevelMeta::isTimeOn)
            .field("timeAlotedPerLevel", &LevelMeta::timeAlotedPerLevel)
            .field("timerScript", &LevelMeta::timerScript)
            .field("checkPointnum", &LevelMeta::checkPointnum)
            .field("tractorSpawnPosToLoad", &LevelMeta::tractorSpawnPosToLoad);
    }
};

// The script of a tug-of-war level; its timer settings, as the controller reads them.
class LevelMeta_TugOfWar : public Component {
public:
    bool isTimeOn = false;
    float timeAlotedPerLevel = 60;
    Ref<TimerScript> timerScript;

    void start() override;

    static void describe(ClassBuilder<LevelMeta_TugOfWar>& c) {
        c.field("isTimeOn", &LevelMeta_TugOfWar::isTimeOn)
            .field("timeAlotedPerLevel", &LevelMeta_TugOfWar::timeAlotedPerLevel)
            .field("timerScript", &LevelMeta_TugOfWar::timerScript);
    }
};

}  // namespace furrow
