#pragma once
// The root of a screen's interface. Overlay canvases draw over everything;
// camera canvases are drawn through a camera object. Layout is in pixels of a
// 1280x720 reference screen, scaled to the real screen by the front end.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

enum class CanvasRenderMode { ScreenOverlay, Camera };

template <>
struct EnumNames<CanvasRenderMode> {
    static const std::vector<std::pair<CanvasRenderMode, const char*>>& list() {
        static const std::vector<std::pair<CanvasRenderMode, const char*>> names{
            {CanvasRenderMode::ScreenOverlay, "ScreenOverlay"}, {CanvasRenderMode::Camera, "Camera"}};
        return names;
    }
};

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    Ref<Object> camera;  // the camera object a Camera-mode canvas renders through
    int sortOrder = 0;
    float referenceWidth = 1280, referenceHeight = 720;

    static void describe(ClassBuilder<Canvas>& c) {
        c.field("renderMode", &Canvas::renderMode)
            .field("camera", &Canvas::camera)
            .field("sortOrder", &Canvas::sortOrder)
            .field("referenceWidth", &Canvas::referenceWidth)
            .field("referenceHeight", &Canvas::referenceHeight);
    }
};

}  // namespace furrow
