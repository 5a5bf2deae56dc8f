#pragma once
// Draws one frame of the running game: the world through the active camera,
// the minimap, then every canvas.

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/ui_batch.h"
#include "app/desktop/world_renderer.h"
#include "platform/host/app.h"
#include "platform/ui/layout.h"

namespace furrow {
class Engine;
class InputField;
}  // namespace furrow

namespace furrow::desktop {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool init(std::string& error);
    // Into the bound framebuffer, `width` x `height` pixels.
    void drawFrame(Engine& engine, int width, int height, const InputField* editing);
    // Draws only when the frame would differ from the last one drawn this way (or after
    // forceRedraw); false when the picture on screen is still right.
    bool drawFrameIfChanged(Engine& engine, int width, int height, const InputField* editing);
    // The window lost its picture (exposed, resized): the next frame is drawn in any case.
    void forceRedraw() { lastValid_ = false; }
    std::size_t lastDrawnObjects() const { return drawn_; }
    // The last frame drawn: the time spent in the drawing code (from gathering the scene to
    // the last GL call, not the swap) and what it sent.
    const RendererFrame& lastFrame() const { return lastFrame_; }
    const WorldRenderer& world() const { return world_; }

private:
    void draw(Engine& engine, const SceneView& scene, const std::vector<UiNode>& nodes, int width, int height,
              const InputField* editing);
    // The map's picture is redrawn every few frames into its own framebuffer and copied
    // to the screen in between; the marker and route are drawn fresh every frame over it.
    void refreshMinimap(const SceneView& scene, int pass, int width, int height);
    void drawMinimap(const SceneView& scene, const PixelRect& rect, GLuint target);

    Font font_;
    WorldRenderer world_;
    UiBatch ui_{font_};
    std::size_t drawn_ = 0;
    RendererFrame lastFrame_;
    GLuint mapFbo_ = 0, mapColour_ = 0, mapDepth_ = 0, mapVao_ = 0;
    GlProgram mapCopy_;
    GLint mapOriginAt_ = -1;
    int mapDraws_ = 0;
    int mapWidth_ = 0, mapHeight_ = 0;
    int mapAge_ = 0;  // frames since the map was last drawn (counting stops at the refresh interval)
    std::uint64_t mapScene_ = 0;  // the world's fingerprint when the map was drawn
    Mat4 mapViewProj_;            // the view the map's picture was drawn with
    bool mapValid_ = false;
    bool mapStale_ = false;   // the world or the map's view changed since its picture was drawn
    std::uint64_t last_ = 0;  // the fingerprint of the last frame drawn by drawFrameIfChanged
    bool lastValid_ = false;
};

// Where the minimap goes: the top-right corner below the top bar, in screen pixels.
PixelRect minimapRect(const ScreenRect& safeArea);

}  // namespace furrow::desktop
