#include "platform/fx/effect_lifetime.h"

#include "platform/core/engine_core.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace furrow {

namespace {
// Every emitter of `o` and its active children, `done` false at the first that still plays.
void visit(const Object& o, bool& any, bool& done) {
    for (ParticleEmitter* e : o.getComponents<ParticleEmitter>()) {
        if (!e->activeAndEnabled()) continue;
        any = true;
        // One that has not started yet (waiting for a play call) is not done either.
        if (e->alive() || !e->hasPlayed()) done = false;
    }
    for (std::size_t i = 0; i < o.childCount() && done; ++i)
        if (o.child(i)->activeInHierarchy()) visit(*o.child(i), any, done);
}
}  // namespace

bool SelfDestroyingEffect::emittersDone() const {
    bool any = false, done = true;
    visit(object(), any, done);
    return any && done;
}

void SelfDestroyingEffect::update() {
    if (object().destroyPending()) return;
    age_ += time().delta();
    bool timeUp = lifetime > 0 && age_ >= lifetime;
    if (timeUp || (lifetime <= 0 && emittersDone())) core().destroy(object());
}

}  // namespace furrow
