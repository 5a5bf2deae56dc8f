#pragma once
// What an object looks like: one simple shape with a colour. Compound models are
// objects with children, each with its own shape. The desktop renderer draws
// every active object that has one; the headless game ignores them.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

enum class MeshShape { Box, Cylinder, Sphere, Cone, Plane, Capsule };

template <>
struct EnumNames<MeshShape> {
    static const std::vector<std::pair<MeshShape, const char*>>& list() {
        static const std::vector<std::pair<MeshShape, const char*>> n{
            {MeshShape::Box, "Box"},   {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Sphere, "Sphere"},
            {MeshShape::Cone, "Cone"}, {MeshShape::Plane, "Plane"},       {MeshShape::Capsule, "Capsule"}};
        return n;
    }
};

class Mesh : public Component {
public:
    MeshShape shape = MeshShape::Box;
    // Size in metres before the object's scale: box and plane edges (a plane lies in x-z),
    // cylinder/cone/capsule (diameter, height, diameter), sphere (diameter, -, -).
    Vec3 size{1, 1, 1};
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool castsShadow = true;

    static void describe(ClassBuilder<Mesh>& c) {
        c.field("shape", &Mesh::shape)
            .field("size", &Mesh::size)
            .field("color", &Mesh::color)
            .field("castsShadow", &Mesh::castsShadow);
    }
};

}  // namespace furrow
