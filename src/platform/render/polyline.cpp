/*
 * Shows a line through world points as a row of flat arrow markers. Each late update with a
 * positive spacing lays the arrows afresh, so changed points, widths or colour appear without any
 * further call. The markers are child objects kept in `arrows_`, which only grows; the first
 * `shown_` of them are in use and the rest wait, inactive, for a longer line.
 */
#include "platform/render/polyline.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh.h"

namespace furrow {

void Polyline::setPoints(const std::vector<Vec3>& points) {
    points_ = points;
    dirty_ = true;
}

void Polyline::onDisable() {
    for (std::size_t i = 0; i < shown_; ++i)
        if (Object* a = arrows_[i].get()) a->setActive(false);
    shown_ = 0;
    dirty_ = true;
}

void Polyline::lateUpdate() {
    if (arrowSpacing <= 0) return;
    layArrows();
}

// Grows the pool until index i exists. The mesh sits on a child so its 90 degree tilt survives
// when `layArrows` overwrites the parent's pose and scale.
Object& Polyline::arrow(std::size_t i) {
    while (arrows_.size() <= i) {
        Object& a = engine().createObject("Arrow", &object());
        Object& head = engine().createObject("Head", &a);
        auto& m = head.addComponent<Mesh>();
        m.shape = MeshShape::Cone;
        m.castsShadow = false;
        // A cone laid flat, its tip forwards.
        head.setLocalRotation(Quat::euler(90, 0, 0));
        arrows_.push_back(&a);
    }
    return *arrows_[i];
}

// `along` is the next arrow's distance from the line's start, `walked` the length of the segments
// already passed. With segments of 3 and 5 and a spacing of 2, arrows fall at 1, 3, 5 and 7; the
// one at 5 lies 5 - 3 = 2 into the second segment. Going from width 1 to 3, its share is 5/8 and
// its width 2.25.
void Polyline::layArrows() {
    std::size_t n = 0;
    // Clamped before the cast, as a negative count would turn into a huge unsigned one.
    std::size_t limit = static_cast<std::size_t>(std::max(0, maxArrows));
    float total = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) total += distance(points_[i - 1], points_[i]);
    float along = arrowSpacing * 0.5f, walked = 0;
    for (std::size_t i = 1; i < points_.size() && n < limit; ++i) {
        Vec3 a = points_[i - 1], b = points_[i];
        float len = distance(a, b);
        // Repeated points give no direction, and dividing by their length would blow up.
        if (len < 1e-4f) continue;
        Vec3 dir = (b - a) * (1 / len);
        while (along <= walked + len && n < limit) {
            float share = total > 0 ? along / total : 0;
            float width = startWidth + (endWidth - startWidth) * share;
            Object& o = arrow(n);
            // The position follows the slope, but the heading drops y so the marker stays level.
            o.setPose(a + dir * (along - walked), Quat::lookRotation({dir.x, 0, dir.z}));
            o.setLocalScale({width, 0.05f, width * 1.4f});
            if (Object* head = o.childCount() ? o.child(0) : nullptr)
                if (Mesh* m = head->getComponent<Mesh>()) m->color = color;
            o.setActive(true);
            ++n;
            along += arrowSpacing;
        }
        walked += len;
    }
    // Hides only what the previous pass showed beyond the new count.
    for (std::size_t i = n; i < shown_; ++i)
        if (Object* a = arrows_[i].get()) a->setActive(false);
    shown_ = n;
    dirty_ = false;
}

}  // namespace furrow
