#pragma once
// A line through world points with a width at each end. The renderer has no line
// primitive, so a polyline with `arrowSpacing` > 0 shows itself as flat arrow
// markers laid along it (child objects it keeps), pointing from the first point
// towards the last.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Polyline : public Component {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color color{1, 0.85f, 0.1f, 1};
    float arrowSpacing = 0;  // metres between arrows; 0: no arrows
    int maxArrows = 40;

    void setPoints(const std::vector<Vec3>& points);
    void setPointCount(std::size_t n) { points_.resize(n); }
    void setPoint(std::size_t i, Vec3 p) {
        if (i < points_.size()) points_[i] = p;
    }
    const std::vector<Vec3>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }
    void setWidths(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    // The arrow markers now shown, in order along the line.
    std::size_t arrowsShown() const { return shown_; }

    void lateUpdate() override;
    void onDisable() override;

    static void describe(ClassBuilder<Polyline>& c) {
        c.field("startWidth", &Polyline::startWidth)
            .field("endWidth", &Polyline::endWidth)
            .field("color", &Polyline::color)
            .field("arrowSpacing", &Polyline::arrowSpacing)
            .field("maxArrows", &Polyline::maxArrows);
    }

private:
    void layArrows();
    Object& arrow(std::size_t i);

    std::vector<Vec3> points_;
    std::vector<Ref<Object>> arrows_;
    std::size_t shown_ = 0;
    bool dirty_ = true;
};

}  // namespace furrow
