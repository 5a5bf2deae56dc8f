/*
 * Finds a navigation-mesh route between two objects and copies its corners into two polylines, one
 * at minimap height and one at road height. SetStart and SetTarget choose the ends, update finds
 * the path, and DoUpdate passes it to the lines and wayPoint and notifies the engine's listeners.
 * Calculation runs while startCalculation is set and both ends exist. DrawArrow works separately,
 * on its own list of markers.
 */
#include "world/map_path_creator.h"

#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace furrow {

namespace {
// Kept in the engine's instance state, so listeners belong to one engine and not to the whole
// process.
struct PathCalculationListeners {
    std::vector<PathCalculationStarted> list;
};
}  // namespace

std::vector<PathCalculationStarted>& mapPathCreator::pathCalculationStartedEvent(Engine& engine) {
    return engine.instances().state<PathCalculationListeners>().list;
}

void mapPathCreator::describe(ClassBuilder<mapPathCreator>& c) {
    c.field("pathEventInvoked", &mapPathCreator::pathEventInvoked)
        .field("showOnRoadLine", &mapPathCreator::showOnRoadLine)
        .field("minimapLineRenderer", &mapPathCreator::minimapLineRenderer)
        .field("onRoadLineRenderer", &mapPathCreator::onRoadLineRenderer)
        .field("onRoadYPosition", &mapPathCreator::onRoadYPosition)
        .field("tpStartPos", &mapPathCreator::tpStartPos)
        .field("tractorStartPos", &mapPathCreator::tractorStartPos)
        .field("StartTransform", &mapPathCreator::StartTransform)
        .field("EndTransform", &mapPathCreator::EndTransform)
        .field("AreaNumber", &mapPathCreator::AreaNumber)
        .field("startCalculation", &mapPathCreator::startCalculation)
        .field("width", &mapPathCreator::width)
        .field("onRoadLineWidth", &mapPathCreator::onRoadLineWidth)
        .method("SetStart", &mapPathCreator::SetStart)
        .method("SetTarget", &mapPathCreator::SetTarget)
        .method("StartCalculation", &mapPathCreator::StartCalculation)
        .method("EnablePathLine", &mapPathCreator::EnablePathLine)
        .method("EnableOnRoadLineRenderer", &mapPathCreator::EnableOnRoadLineRenderer)
        .method("ResetPath", &mapPathCreator::ResetPath);
}

void mapPathCreator::awake() {
    if (Game_Controller* gc = Game_Controller::of(engine())) gc->ref_mapPathCreator = this;
    Drawpath = NavPath{};
    // Widths are applied once at awake; changing the fields later does not reach the lines by
    // itself.
    if (Polyline* l = minimapLineRenderer.get()) l->setWidths(width, width);
    if (Polyline* l = onRoadLineRenderer.get()) l->setWidths(onRoadLineWidth, onRoadLineWidth);
}

void mapPathCreator::update() {
    if (!startCalculation || !StartTransform || !EndTransform) return;
    Drawpath =
        navigationOf(engine()).findPath(StartTransform->position(), EndTransform->position(), kAllNavAreas);
    // Must run before the copy below, which reads the points DoUpdate has just put on the minimap
    // line.
    DoUpdate();
    Polyline* mini = minimapLineRenderer.get();
    Polyline* road = onRoadLineRenderer.get();
    if (showOnRoadLine && mini && road && mini->pointCount() >= 2) {
        // Replaces the fixed onRoadYPosition with the start's height plus 0.1: a start at y = 2
        // puts the whole road line at 2.1.
        float y = StartTransform->position().y + 0.1f;
        road->setPointCount(mini->pointCount());
        for (std::size_t i = 0; i < mini->pointCount(); ++i) {
            Vec3 p = mini->points()[i];
            road->setPoint(i, {p.x, y, p.z});
        }
    }
}

void mapPathCreator::DoUpdate() {
    const std::vector<Vec3>& corners = Drawpath.corners;
    // A route with fewer than two corners leaves the lines and wayPoint as they were, so the last
    // usable route stays drawn.
    if (corners.size() >= 2) {
        wayPoint = corners;
        std::vector<Vec3> mini, road;
        mini.reserve(corners.size());
        road.reserve(corners.size());
        for (Vec3 c : corners) {
            // With the default road height, corner (3, 1, 8) becomes (3, -120, 8) here and (3,
            // 0.1, 8) on the road.
            mini.push_back({c.x, kMinimapHeight, c.z});
            road.push_back({c.x, onRoadYPosition, c.z});
        }
        if (Polyline* l = minimapLineRenderer.get()) l->setPoints(mini);
        if (Polyline* l = onRoadLineRenderer.get()) l->setPoints(road);
    }
    auto& listeners = pathCalculationStartedEvent(engine());
    if (!listeners.empty() && !pathEventInvoked) {
        // Set before the calls, so a listener that picks a new target resets the flag and that
        // reset survives. With no listeners the flag stays false, and one added later is still
        // told.
        pathEventInvoked = true;
        // Loops over a copy, because a listener may add or remove entries and invalidate iterators
        // of the real list.
        for (auto& fn : std::vector<PathCalculationStarted>(listeners)) fn(true, onRoadLineRenderer.get());
    }
}

void mapPathCreator::SetStart(bool tractorInitialized) {
    StartTransform = tractorInitialized ? tractorStartPos : tpStartPos;
}

// A null target makes update return early, leaving the old points on the lines.
void mapPathCreator::SetTarget(Object* newTarget) {
    pathEventInvoked = false;
    startCalculation = true;
    EnablePathLine(true);
    EndTransform = newTarget;
}

// Passing false freezes the route but does not hide it: the lines are enabled either way.
void mapPathCreator::StartCalculation(bool start) {
    pathEventInvoked = false;
    startCalculation = start;
    EnablePathLine(true);
}

void mapPathCreator::EnablePathLine(bool enable) {
    if (Polyline* l = minimapLineRenderer.get()) l->setEnabled(enable);
    if (Polyline* l = onRoadLineRenderer.get()) l->setEnabled(enable);
}

void mapPathCreator::EnableOnRoadLineRenderer(bool enable) {
    if (Polyline* l = onRoadLineRenderer.get()) l->setEnabled(enable);
}

void mapPathCreator::ResetPath() {
    // Without this the next update would fill the emptied lines again. SetTarget or
    // StartCalculation(true) resumes guidance.
    startCalculation = false;
    if (Polyline* l = minimapLineRenderer.get()) l->setPoints({});
    if (Polyline* l = onRoadLineRenderer.get()) l->setPoints({});
}

void DrawArrow::RefreshDirection() {
    Physics& physics = physicsOf(engine());
    // Written as k + 1 < size so that an empty list does not wrap the unsigned subtraction size -
    // 1.
    for (std::size_t k = 0; k + 1 < Points.size(); ++k) {
        Object* marker = Points[k].get();
        Object* next = Points[k + 1].get();
        if (!marker || !next) continue;
        marker->lookAt(next->position(), Vec3::up());
        RayHit hit;
        // The marker's own down after lookAt, not the world's, so a marker pitched towards the
        // next one casts along its tilt.
        Vec3 down = marker->rotation() * Vec3{0, -1, 0};
        if (physics.raycast(marker->position(), down, 1e6f, hit)) {
            // Multiplied from the left, the correction turns the marker in world space from its
            // current up to the ground normal, on top of the heading from lookAt. With no hit, the
            // lookAt rotation stands.
            Quat correction = Quat::fromTo(marker->up(), hit.normal);
            marker->setRotation(correction * marker->rotation());
        }
    }
}

}  // namespace furrow
