#pragma once
// What the renderer needs from the running game for one frame, gathered by one
// walk over the active objects: the meshes by shape, the cameras, the sun and
// the minimap's route. Holds no pointers to objects, so it outlives the frame.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/desktop/shapes.h"
#include "platform/core/math.h"

namespace furrow {
class Engine;
}

namespace furrow::desktop {

struct MeshInstance {
    // Tells the same mesh from frame to frame: its object's id and the component's place.
    std::uint64_t key = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale;  // object scale times the mesh's size
    float stretch = 0;
    Color color;
    bool castsShadow = true;
};

struct ViewPose {
    Vec3 eye;
    Quat rotation;
    float fieldOfView = 60;
    float nearClip = 0.3f, farClip = 1000;
    float orthographicSize = 0;  // > 0: orthographic with this half height
};

struct Sun {
    Vec3 direction{0.35f, -0.8f, 0.45f};  // where the light travels
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float ambient = 0.35f;
};

struct MinimapView {
    ViewPose pose;
    std::optional<Vec3> player;
    Vec3 playerForward{0, 0, 1};
    std::vector<Vec3> route;
};

struct SceneView {
    std::array<std::vector<MeshInstance>, kShapeCount> shapes;
    std::optional<ViewPose> camera;  // the active camera; none: the renderer frames the world
    Sun sun;
    std::optional<MinimapView> minimap;
    Vec3 boundsMin, boundsMax;  // of every drawn position
    std::size_t drawn = 0;
};

SceneView gatherScene(Engine& engine);
// A view of the whole world from above and behind, for scenes without a camera.
ViewPose framingView(const SceneView& scene);

}  // namespace furrow::desktop
