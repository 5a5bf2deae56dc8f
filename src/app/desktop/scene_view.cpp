/*
 * Reduces the engine's object tree to the plain values of a SceneView. A depth-first walk from
 * each root files meshes by shape and keeps pointers to the chosen cameras and the first route
 * met. finish() then copies those into the view, so it has to follow the last visit and precede
 * any change to the objects. A separate helper derives a fallback view from the collected bounds.
 */
#include "app/desktop/scene_view.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/kits/minimap_route.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace furrow::desktop {

namespace {

class Gatherer {
public:
    explicit Gatherer(SceneView& out) : out_(out) {}

    // An inactive object ends the walk of its whole branch. A disabled component is skipped but
    // still counts in `i`, so a mesh's key does not shift when a neighbour is switched off.
    void visit(const Object& o) {
        if (!o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            if (!c->activeAndEnabled()) continue;
            if (auto* m = dynamic_cast<Mesh*>(c))
                mesh(o, *m, i);
            else if (auto* cam = dynamic_cast<Camera*>(c))
                camera(o, *cam);
            else if (auto* sun = dynamic_cast<DirectionalLight*>(c))
                light(o, *sun);
            else if (auto* route = dynamic_cast<MinimapRoute*>(c); route && !route_)
                route_ = route;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    }

    void finish() {
        if (out_.drawn == 0) out_.boundsMin = out_.boundsMax = {};
        if (mainCam_) out_.camera = pose(*mainCam_);
        if (miniCam_) {
            MinimapView m;
            m.pose = pose(*miniCam_);
            if (route_) {
                if (Object* p = route_->player.get(); p && p->activeInHierarchy()) {
                    m.player = p->position();
                    m.playerForward = p->forward();
                }
                if (route_->showRoute) m.route = route_->points;
            }
            out_.minimap = std::move(m);
        }
    }

private:
    void mesh(const Object& o, const Mesh& m, std::size_t index) {
        if (m.color.a <= 0) return;
        auto shape = static_cast<std::size_t>(m.shape);
        ShapeFit fit = fitShape(m.shape, m.size);
        Vec3 s = o.lossyScale();
        Vec3 p = o.position();
        out_.shapes[shape].push_back({(o.id() << 16) | (index & 0xffffu), p, o.rotation(),
                                      furrow::scale(s, fit.scale), fit.stretch, m.color, m.castsShadow});
        Vec3& lo = out_.boundsMin;
        Vec3& hi = out_.boundsMax;
        // Bounds start at the first mesh, so a world far from the origin is not stretched to
        // include it. They hold positions only, not the meshes' sizes.
        if (out_.drawn++ == 0) lo = hi = p;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    void camera(const Object&, const Camera& c) {
        const Camera*& slot = c.minimap ? miniCam_ : mainCam_;
        // Strictly greater: of cameras with equal priority, the one met first wins.
        if (!slot || c.priority > slot->priority) slot = &c;
    }
    void light(const Object& o, const DirectionalLight& l) {
        // The first light replaces the default sun even if it is dimmer; after that only a
        // stronger one does.
        if (sunSet_ && l.intensity <= out_.sun.intensity) return;
        sunSet_ = true;
        out_.sun = {o.forward().normalized(), l.color, l.intensity, l.ambient};
    }
    static ViewPose pose(const Camera& c) {
        const Object& o = c.object();
        return {o.position(), o.rotation(), c.fieldOfView, c.nearClip, c.farClip, c.orthographicSize};
    }

    SceneView& out_;
    const Camera* mainCam_ = nullptr;
    const Camera* miniCam_ = nullptr;
    const MinimapRoute* route_ = nullptr;
    bool sunSet_ = false;
};

}  // namespace

SceneView gatherScene(Engine& engine) {
    SceneView view;
    Gatherer g(view);
    for (std::size_t i = 0; i < engine.rootCount(); ++i) g.visit(*engine.root(i));
    g.finish();
    return view;
}

ViewPose framingView(const SceneView& scene) {
    Vec3 centre = (scene.boundsMin + scene.boundsMax) * 0.5f;
    // The floor of 10 keeps the eye off the centre when there is one mesh or none, where
    // lookRotation would get a zero vector. An empty scene gives an eye at (0, 6, -11) and a far
    // clip of 60.
    float extent = std::max(10.f, (scene.boundsMax - scene.boundsMin).length() * 0.5f);
    Vec3 eye = centre + Vec3{0, extent * 0.6f, -extent * 1.1f};
    ViewPose v;
    v.eye = eye;
    v.rotation = Quat::lookRotation(centre - eye);
    v.farClip = extent * 6;
    return v;
}

}  // namespace furrow::desktop
