#pragma once
// How much detail the renderer spends at each graphics quality level (the app's
// level, lowest first): the shadow map's size and how far the main view reaches.

namespace furrow::desktop {

struct RenderDetail {
    int shadowMapSize = 1024;  // texels on a side
    float drawDistance = 400;  // metres; the camera's far clip is cut to this
    bool operator==(const RenderDetail&) const = default;
};

// Levels below the lowest get the lowest detail, above the highest the highest.
RenderDetail renderDetailFor(int qualityLevel);

}  // namespace furrow::desktop
