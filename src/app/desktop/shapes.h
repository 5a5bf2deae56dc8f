#pragma once
// Unit meshes for each shape a Mesh component can name, built once and drawn
// many times with per-object size, pose and colour.
//
// Every shape is centred on its object: box and plane 1 m edges (the plane lies
// in x-z, seen from both sides), cylinder, cone and sphere 1 m across and 1 m tall. The
// capsule is 1 m across; its two half spheres sit at y = 0 and each vertex says
// which half it belongs to (cap -1 or +1), so the renderer can pull them apart to
// any height without squashing the rounded ends.

#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace furrow::desktop {

struct ShapeVertex {
    float x, y, z;
    float nx, ny, nz;
    float cap;
};

struct ShapeMesh {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, clockwise seen from outside
};

// Round shapes come in four levels of detail, picked by how large they look: fine for
// what is big on screen, medium and coarse further out, tiny for a few pixels across
// (and for the minimap).
enum class ShapeDetail { Fine, Medium, Coarse, Tiny };
constexpr int kShapeDetails = 4;
ShapeMesh buildShape(MeshShape shape, ShapeDetail detail = ShapeDetail::Fine);
constexpr int kShapeCount = 6;

// The scale and capsule stretch that turn the unit mesh into a Mesh of `size`.
struct ShapeFit {
    Vec3 scale;
    float stretch = 0;  // capsule: how far each half sphere moves out, in unit-mesh metres
};
ShapeFit fitShape(MeshShape shape, Vec3 size);

}  // namespace furrow::desktop
