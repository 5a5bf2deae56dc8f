/*
 * Hurts nearby animals in rounds: time gathers until an interval has passed, then one pass over
 * the herd's direct children damages those still living, active and in range.
 */
#include "animals/animal_hazard.h"

#include <cmath>

#include "animals/animal_ai.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace furrow {

void AnimalHazard::update() {
    sinceLast_ += time().delta();
    if (sinceLast_ < interval || !herd) return;
    // Starting again from zero means one long frame deals one round of damage, not several.
    sinceLast_ = 0;
    const Vec3 here = object().position();
    for (std::size_t i = 0; i < herd->childCount(); ++i) {
        Object* o = herd->child(i);
        auto* animal = o ? o->getComponent<Animal_AI>() : nullptr;
        if (!animal || animal->is_Died || !o->activeInHierarchy()) continue;
        Vec3 p = o->position();
        if (std::hypot(p.x - here.x, p.z - here.z) <= radius) animal->ApplyDamage(damage);
    }
}

}  // namespace furrow
