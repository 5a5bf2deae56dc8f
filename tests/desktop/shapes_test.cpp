// The unit meshes the renderer draws every shape with.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/shapes.h"

namespace furrow::desktop {
namespace {

Vec3 at(const ShapeVertex& v) {
    return {v.x, v.y, v.z};
}

TEST(ShapesTest, EveryShapeFitsItsUnitSizeAndFacesOutwardsClockwise) {
    for (int s = 0; s < kShapeCount; ++s)
        for (ShapeDetail d : {ShapeDetail::Fine, ShapeDetail::Medium, ShapeDetail::Coarse}) {
            SCOPED_TRACE(testing::Message() << "shape " << s << " detail " << static_cast<int>(d));
            ShapeMesh m = buildShape(static_cast<MeshShape>(s), d);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            for (const ShapeVertex& v : m.vertices) {
                EXPECT_LE(std::fabs(v.x), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.y), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.z), 0.5f + 1e-5f);
                EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.f, 1e-4f);
            }
            // Clockwise seen from outside: the winding's cross product points along the normals.
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                const ShapeVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                                  &c = m.vertices[m.indices[i + 2]];
                Vec3 lift{0, 0.5f, 0};  // a capsule's halves pulled apart, so no face is flat
                Vec3 pa = at(a) + lift * a.cap, pb = at(b) + lift * b.cap, pc = at(c) + lift * c.cap;
                Vec3 face = cross(pb - pa, pc - pa);
                Vec3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
                if (face.length() > 1e-7f) {
                    EXPECT_GT(dot(face, n), 0);
                }
            }
        }
}

TEST(ShapesTest, ACapsuleStretchesBetweenItsRoundEnds) {
    ShapeFit tall = fitShape(MeshShape::Capsule, {1, 3, 1});
    EXPECT_FLOAT_EQ(tall.scale.y, 1);  // the ends stay round
    EXPECT_FLOAT_EQ(tall.stretch, 1);  // each half moves out by 1: 3 tall in all
    EXPECT_FLOAT_EQ(fitShape(MeshShape::Capsule, {2, 1, 2}).stretch, 0);  // shorter than wide: a ball
    EXPECT_EQ(fitShape(MeshShape::Sphere, {2, 5, 7}).scale, (Vec3{2, 2, 2}));
    EXPECT_EQ(fitShape(MeshShape::Box, {2, 5, 7}).scale, (Vec3{2, 5, 7}));
}

}  // namespace
}  // namespace furrow::desktop
