#pragma once
// What the level's trigger zones share: the fader, braking, parking and the
// registry's objects, each looked up when a zone needs it.

#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "world/ui_fader.h"

namespace furrow::zones {

inline Game_Controller& registry() {
    return require(Game_Controller::Instance(), "the Game_Controller registry");
}

inline bool cropMode() {
    return registry().Mode != ModeType::Mode_4;
}

inline void fadeOut() {
    if (UIFader* f = registry().ref_UIFader.get()) f->Fade(UIFader::FADE::FadeOut, 1, 0);
}

inline void fadeIn(float seconds) {
    if (UIFader* f = registry().ref_UIFader.get()) f->Fade(UIFader::FADE::FadeIn, seconds, 0);
}

inline void setDrag(Object* tractor, float drag) {
    if (RigidBody* b = tractor ? tractor->getComponent<RigidBody>() : nullptr) b->drag = drag;
}
inline void brake(Object* tractor) {
    setDrag(tractor, 5);
}
inline void releaseBrake(Object* tractor) {
    setDrag(tractor, 0.01f);
}
inline void park(Object* tractor) {
    if (RigidBody* b = tractor ? tractor->getComponent<RigidBody>() : nullptr) b->isKinematic = true;
}

inline void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

}  // namespace furrow::zones
