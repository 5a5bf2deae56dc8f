/*
 * Runs the zone as a chain of timed steps. A trigger hit stores the tractor in currentTractor,
 * brakes it and starts a fade. FadeInDelay then moves the tractor to the tool while the screen is
 * dark, and either offers the tool button and switches the zone off, or starts
 * LevelEndFadeInDelay, which leads to GameDone. An unset camera, spot or confetti reference skips
 * only its own step.
 */
#include "world/tool_pick_and_drop.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/colliders.h"
#include "world/level_meta.h"
#include "world/map_path_creator.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

// currentTractor and host_ are found at run time, so they are not listed here.
void ToolPickAndDrop::describe(ClassBuilder<ToolPickAndDrop>& c) {
    c.field("toolType", &ToolPickAndDrop::toolType)
        .field("attachTool", &ToolPickAndDrop::attachTool)
        .field("endLevel", &ToolPickAndDrop::endLevel)
        .field("isLateGameOver", &ToolPickAndDrop::isLateGameOver)
        .field("animationSpeed", &ToolPickAndDrop::animationSpeed)
        .field("startAnimPos", &ToolPickAndDrop::startAnimPos)
        .field("endAnimPos", &ToolPickAndDrop::endAnimPos)
        .field("toolHandlingPosition", &ToolPickAndDrop::toolHandlingPosition)
        .field("toolCam", &ToolPickAndDrop::toolCam)
        .field("confettiParticles", &ToolPickAndDrop::confettiParticles)
        .field("waitingTool", &ToolPickAndDrop::waitingTool)
        .field("animateTractor", &ToolPickAndDrop::animateTractor);
}

void ToolPickAndDrop::onEnable() {
    if (Game_Controller* gc = Game_Controller::of(engine())) gc->setToolFrom(toolType);
}

void ToolPickAndDrop::onTriggerEnter(Object& other) {
    if (!other.hasTag("Tractor") && !other.hasTag("BackCol")) return;
    BoxTrigger* volume = object().getComponent<BoxTrigger>();
    // Both colliders of one tractor may arrive in the same step; only the first counts.
    if (volume && !volume->enabled()) return;
    PlayerManager& pm = require(registry().ref_PlayerManager.get(), "the player manager");
    // Taken from the player manager and not from `other`, which may be the collider tagged
    // BackCol.
    currentTractor = pm.currentTractor;
    brake(currentTractor.get());
    // Switched off before the sequence starts, so a second hit is turned away by the check above
    // and cannot start it twice.
    if (volume) volume->setEnabled(false);
    fadeOut();
    startSequence(FadeInDelay());
}

Task ToolPickAndDrop::FadeInDelay() {
    // Gives the fade its one second. Counted from the hit, the tractor moves at 1 s, the picture
    // starts to come back at 1.5 s, and the button appears at 1 + 0.5 + 1 + 0.2 = 2.7 s.
    co_await Seconds{1};
    Object* tractor = currentTractor.get();
    // The drag goes back from 5 to 0.01 so that the brake is not still on when the body is freed.
    // Parking makes the body kinematic, so forces no longer move it out of the pose set below.
    releaseBrake(tractor);
    park(tractor);
    Game_Controller& gc = registry();
    if (PlayerManager* pm = gc.ref_PlayerManager.get()) show(pm->tractorControls, false);
    if (!cropMode()) {
        // The open world's controller hides its own buttons.
        if (LevelHost* h = host()) h->hideOpenWorldControls();
        if (mapPathCreator* route = gc.ref_mapPathCreator.get()) route->EnableOnRoadLineRenderer(false);
    } else {
        if (LevelHost* h = host()) h->hideControls();
        // With three paths, checkPointnum 0 to 2 hides one; -1 or 3 hides nothing.
        if (LevelMeta* level = gc.ref_LevelMeta.get();
            level && level->checkPointnum >= 0 &&
            static_cast<std::size_t>(level->checkPointnum) < level->levelTaskArrowPaths.size())
            show(level->levelTaskArrowPaths[static_cast<std::size_t>(level->checkPointnum)], false);
    }
    show(toolCam, true);
    if (Object* spot = toolHandlingPosition.get(); tractor && spot)
        tractor->setPose(spot->position(), spot->rotation());
    if (auto* v = tractor ? tractor->getComponent<VehicleController>() : nullptr) v->setEnabled(false);
    co_await Seconds{0.5};
    fadeIn(1);
    co_await Seconds{1};
    co_await Seconds{0.2};
    if (endLevel) {
        if (!isLateGameOver) {
            brake(currentTractor.get());
            fadeOut();
        }
        startSequence(LevelEndFadeInDelay());
        co_return;
    }
    if (LevelHost* h = host()) h->showToolButton(attachTool);
    // The tool stays where it stands until ATTACH puts it on the tractor.
    if (attachTool && waitingTool)
        if (ToolsHandler* tools = currentTractor ? currentTractor->getComponent<ToolsHandler>() : nullptr)
            tools->toolWaiting = waitingTool;
    // Flipped only after the button and the hand-over above have used the old value: a zone that
    // offered attach offers release the next time.
    attachTool = !attachTool;
    object().setActive(false);
}

// A plain end was faded out by the caller, so after 1 s the picture returns and the level ends at
// once, while it is still brightening. A late end had no fade: the confetti shows after 2 s and
// the level ends at 2 + 3 = 5 s.
Task ToolPickAndDrop::LevelEndFadeInDelay() {
    co_await Seconds{1};
    if (!isLateGameOver) {
        fadeIn(2);
        GameDone();
        co_return;
    }
    co_await Seconds{1};
    show(confettiParticles, true);
    callLater(Clock::Scaled, 3, [this] { GameDone(); });
}

void ToolPickAndDrop::GameDone() {
    if (LevelHost* h = host()) h->endLevel(true);
}

void ToolPickAndDrop::update() {
    if (!animateTractor) return;
    Object* tractor = currentTractor.get();
    Object *from = startAnimPos.get(), *to = endAnimPos.get();
    if (!tractor || !from || !to) return;
    startTime = static_cast<float>(time().gameTime());
    journeyLength = (to->position() - from->position()).length();
    float t = std::clamp(animationSpeed, 0.f, 1.f);
    tractor->setPosition(from->position() + (to->position() - from->position()) * t);
}

}  // namespace furrow
