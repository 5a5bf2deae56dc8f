#pragma once
// The tool zone. The tractor driving into it is put at the tool behind a fade,
// shown through the tool camera, and offered the attach or the release button;
// a zone marked as the level end finishes the level instead.

#include "game_core/enums.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class ToolPickAndDrop : public Component {
public:
    ToolType toolType = ToolType::None;
    bool attachTool = true;
    bool endLevel = false;
    bool isLateGameOver = false;
    float animationSpeed = 1;
    Ref<Object> startAnimPos;
    Ref<Object> endAnimPos;
    Ref<Object> toolHandlingPosition;
    Ref<Object> toolCam;
    Ref<Object> confettiParticles;
    Ref<Object> currentTractor;
    // The tool standing in a hitching zone until the tractor hitches it.
    Ref<Object> waitingTool;
    float startTime = 0;
    float journeyLength = 0;
    bool animateTractor = false;

    void onEnable() override;
    void onTriggerEnter(Object& other) override;
    void update() override;

    static void describe(ClassBuilder<ToolPickAndDrop>& c);

private:
    Task FadeInDelay();
    Task LevelEndFadeInDelay();
    void GameDone();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
