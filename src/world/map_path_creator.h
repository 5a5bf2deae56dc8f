#pragma once
// Route guidance: the way over the navigation mesh from the player to the
// current target, as a line on the minimap and a line (arrows) on the road,
// recomputed every frame. DrawArrow lines a chain of arrow markers up along a
// route and lays them on the ground; DrawnArrow and ArrowEndSpotIdentifier mark
// the arrows of a path and its end spot.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/navigation.h"
#include "platform/render/polyline.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Engine;

using PathCalculationStarted = std::function<void(bool calculationStarted, Polyline* onRoadLR)>;

class mapPathCreator : public Component {
public:
    // Told once per target when a route guidance of this engine first draws its route.
    static std::vector<PathCalculationStarted>& pathCalculationStartedEvent(Engine& engine);

    bool pathEventInvoked = false;
    bool showOnRoadLine = false;
    Ref<Polyline> minimapLineRenderer;
    Ref<Polyline> onRoadLineRenderer;
    float onRoadYPosition = 0.1f;
    NavPath Drawpath;
    std::vector<Vec3> wayPoint;
    Ref<Object> tpStartPos;
    Ref<Object> tractorStartPos;
    Ref<Object> StartTransform;
    Ref<Object> EndTransform;
    int AreaNumber = -1;
    bool startCalculation = true;
    float width = 10;
    float onRoadLineWidth = 5;

    // World height of the minimap line's points.
    static constexpr float kMinimapHeight = -120;

    // Registers before anything else in the scene starts.
    int executionOrder() const override { return -900; }
    void awake() override;
    void update() override;

    void SetStart(bool tractorInitialized);
    void SetTarget(Object* newTarget);
    void StartCalculation(bool start);
    void EnablePathLine(bool enable);
    void EnableOnRoadLineRenderer(bool enable);
    void ResetPath();
    void DoUpdate();

    static void describe(ClassBuilder<mapPathCreator>& c);
};

class DrawArrow : public Component {
public:
    Ref<Object> arrow;  // the template the markers were made from
    std::vector<Ref<Object>> Points;

    // Turns each marker but the last towards the next one and lays it on the ground below.
    void RefreshDirection();

    static void describe(ClassBuilder<DrawArrow>& c) {
        c.field("arrow", &DrawArrow::arrow)
            .field("Points", &DrawArrow::Points)
            .method("RefreshDirection", &DrawArrow::RefreshDirection);
    }
};

class DrawnArrow : public Component {
public:
    Ref<DrawArrow> m_DrawArrow;

    static void describe(ClassBuilder<DrawnArrow>& c) { c.field("m_DrawArrow", &DrawnArrow::m_DrawArrow); }
};

class ArrowEndSpotIdentifier : public Component {
public:
    static void describe(ClassBuilder<ArrowEndSpotIdentifier>&) {}
};

}  // namespace furrow
