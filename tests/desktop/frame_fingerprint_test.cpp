// A still frame is told from one that changed, so only changed frames are drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/support/temp_folder.h"
#include "app/desktop/frame_fingerprint.h"
#include "app/desktop/scene_view.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace furrow::desktop {
namespace {

// Compares fingerprints with each other and never with fixed numbers. The fixture builds a small
// scene: a mesh box, and a canvas holding a label and an input field. frame() gathers that scene
// and lays out the interface afresh on each call, so whatever a test changes through box_, text_
// or field_ is in the next value.
class FrameFingerprintTest : public ::testing::Test {
protected:
    FrameFingerprintTest() : engine_(config()) {
        box_ = &engine_.createObject("Box");
        box_->addComponent<Mesh>();
        Object& canvas = engine_.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& label = engine_.createObject("Label", &canvas);
        label.addComponent<UiRect>();
        text_ = &label.addComponent<Text>();
        text_->text = "0";
        Object& field = engine_.createObject("Field", &canvas);
        UiRect& r = field.addComponent<UiRect>();
        r.offset = {0, -200};
        field.addComponent<Image>();
        field_ = &field.addComponent<InputField>();
    }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    std::uint64_t frame(double realTime = 0, const InputField* editing = nullptr) {
        FrameFingerprint f;
        f.add(gatherScene(engine_));
        f.addInterface(layoutInterface(engine_), realTime, editing, {0, 0, 1280, 720});
        return f.value();
    }
    // Must stay above engine_: members are built in the order they are declared, and config()
    // reads this folder's path while engine_ is being built. It also means the folder outlives the
    // engine.
    testing::TempFolder data_{"furrow-fingerprint-"};
    Engine engine_;
    Object* box_ = nullptr;
    Text* text_ = nullptr;
    InputField* field_ = nullptr;
};

TEST_F(FrameFingerprintTest, AStillFrameLooksTheSame) {
    EXPECT_EQ(frame(), frame());
    EXPECT_EQ(frame(0.1), frame(7.3));  // time alone changes nothing without a caret
}

// Each change is compared with the value taken just before it, so the move, the text and the
// colour are each tested alone.
TEST_F(FrameFingerprintTest, WhatAPlayerWouldSeeChangeChangesIt) {
    std::uint64_t before = frame();
    box_->setPosition({0, 0, 0.01f});
    std::uint64_t moved = frame();
    EXPECT_NE(moved, before);

    text_->text = "10";
    std::uint64_t counted = frame();
    EXPECT_NE(counted, moved);

    box_->getComponent<Mesh>()->color = {1, 0, 0, 1};
    EXPECT_NE(frame(), counted);
}

TEST_F(FrameFingerprintTest, ABlinkingCaretChangesItEvenWhenNothingElseDoes) {
    field_->pointerClick();  // editing
    // The caret differs between 0.1 s and 0.8 s and looks the same again at 1.1 s, one full second
    // after the first, as a blink repeating each second would.
    EXPECT_NE(frame(0.1, field_), frame(0.8, field_));
    EXPECT_EQ(frame(0.1, field_), frame(1.1, field_));
}

}  // namespace
}  // namespace furrow::desktop
