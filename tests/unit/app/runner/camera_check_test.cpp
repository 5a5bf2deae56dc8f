// The bot's camera check: it counts the frames a drawn chase camera has its eye
// inside a collider, names the first one, and ignores cameras not drawn.

#include "app/runner/camera_check.h"
#include "../../platform/kits/chase_rig.h"
#include "platform/render/camera.h"

namespace furrow::physicstest {
namespace {

class CameraCheckTest : public ChaseRig {
protected:
    CameraCheckTest() { camera = &chase->object().addComponent<Camera>(); }
    // Puts the eye somewhere by hand after the camera has placed itself (a camera without the pull-in).
    void frameWithEyeAt(CameraCheck& check, Vec3 eye) {
        steps(1);
        chase->object().setPosition(eye);
        check.frame(engine.time().gameTime());
    }

    Camera* camera = nullptr;
};

TEST_F(CameraCheckTest, CountsTheFramesWithTheEyeInASolidAndNamesTheFirst) {
    staticBox("Bale", {0, 3, -7}, {2, 2, 2});
    steps(1);
    CameraCheck check(engine);
    frameWithEyeAt(check, {0, 3, -10});  // clear
    EXPECT_EQ(check.framesInside(), 0u);
    EXPECT_TRUE(check.first().empty());
    frameWithEyeAt(check, {0, 3, -7});    // in the bale
    frameWithEyeAt(check, {0, 1, 0.5f});  // in the tractor itself
    frameWithEyeAt(check, {0, 3, -10});
    frameWithEyeAt(check, {4, -1, 0});  // under the ground
    EXPECT_EQ(check.framesInside(), 3u);
    EXPECT_NE(check.first().find("inside Bale"), std::string::npos) << check.first();
    EXPECT_NE(check.first().find("(0.0, 3.0, -7.0)"), std::string::npos) << check.first();
}

TEST_F(CameraCheckTest, AChaseCameraNotDrawnIsNotChecked) {
    staticBox("Bale", {0, 3, -7}, {2, 2, 2});
    steps(1);
    CameraCheck check(engine);
    camera->setEnabled(false);
    frameWithEyeAt(check, {0, 3, -7});
    camera->setEnabled(true);
    chase->object().setActive(false);
    check.frame(engine.time().gameTime());
    EXPECT_EQ(check.framesInside(), 0u);
    chase->object().setActive(true);
    frameWithEyeAt(check, {0, 3, -7});
    EXPECT_EQ(check.framesInside(), 1u);
}

}  // namespace
}  // namespace furrow::physicstest
