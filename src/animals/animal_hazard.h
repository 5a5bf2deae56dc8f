#pragma once
// A patch of ground that hurts the farm animals standing in it (brambles, an
// electric fence): every `interval` seconds each living animal of `herd` within
// `radius` of it on the ground takes `damage`.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class AnimalHazard : public Component {
public:
    Ref<Object> herd;  // the animals are its children
    float radius = 3;
    int damage = 20;
    float interval = 1;

    void update() override;

    static void describe(ClassBuilder<AnimalHazard>& c) {
        c.field("herd", &AnimalHazard::herd)
            .field("radius", &AnimalHazard::radius)
            .field("damage", &AnimalHazard::damage)
            .field("interval", &AnimalHazard::interval);
    }

private:
    float sinceLast_ = 0;
};

}  // namespace furrow
