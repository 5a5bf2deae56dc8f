#pragma once
// Shared by the navigation and kit tests: a quiet engine over throw-away content
// and data folders, and helpers that lay out fields, fences and pens.

#include <gtest/gtest.h>

#include "../../support/temp_engine.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"

namespace furrow::navtest {

class EngineTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        registerPlatformClasses();
        startEngine("furrow-nav-");
    }
    Navigation& nav() { return navigationOf(*engine_); }

    // A walkable box whose top face is at `top`.
    Object& ground(Vec3 centerTop, Vec3 size, int area = 0) {
        Object& o = engine().createObject("Ground");
        o.setPosition(centerTop - Vec3{0, size.y * 0.5f, 0});
        auto& s = o.addComponent<NavSurface>();
        s.size = size;
        s.area = area;
        return o;
    }
    // A blocking box standing on y = 0, turned by `yaw` degrees.
    Object& wall(Vec3 footCenter, Vec3 size, float yaw = 0) {
        Object& o = engine().createObject("Wall");
        o.setPosition(footCenter + Vec3{0, size.y * 0.5f, 0});
        o.setRotation(Quat::euler(0, yaw, 0));
        o.addComponent<NavObstacle>().size = size;
        return o;
    }
    // A 100 m square field (top at y = 0) with a fence across it along z = 0 from
    // x = -50 to x = kFenceEnd, and a closed 10 m pen around kPenCenter.
    static constexpr float kFenceEnd = 30.0f;
    static constexpr Vec3 kPenCenter{-30, 0, 30};
    void fencedField(bool withPen = true) {
        ground({0, 0, 0}, {100, 1, 100});
        wall({(-50 + kFenceEnd) * 0.5f, 0, 0}, {kFenceEnd + 50, 1.5f, 0.2f});
        if (!withPen) return;
        const float h = 5;
        wall(kPenCenter + Vec3{0, 0, -h}, {2 * h + 0.2f, 1.5f, 0.2f});
        wall(kPenCenter + Vec3{0, 0, h}, {2 * h + 0.2f, 1.5f, 0.2f});
        wall(kPenCenter + Vec3{-h, 0, 0}, {0.2f, 1.5f, 2 * h + 0.2f});
        wall(kPenCenter + Vec3{h, 0, 0}, {0.2f, 1.5f, 2 * h + 0.2f});
    }
};

inline float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline int countLogLines(Engine& e, const std::string& fragment) {
    int n = 0;
    for (auto& l : e.log().lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace furrow::navtest
