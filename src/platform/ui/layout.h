#pragma once
// Where the interface sits on the screen and which control a finger reaches.
// Pure logic (no drawing), shared by every front end and tested headless.
//
// Screen points are pixels with y growing upwards from the bottom edge, like
// canvas layout. A canvas is laid out inside the screen's safe area, scaled so
// its reference size (1280x720) fits it: on screens wider than 16:9 the height
// decides and the canvas grows wider; on narrower ones the width decides.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/host/app.h"
#include "platform/ui/rect.h"

namespace furrow {

class Engine;
class Object;
class Component;
class InputField;
class PointerTarget;

// How a canvas maps onto the screen.
struct CanvasFrame {
    PixelRect screen;  // the canvas in screen pixels: the safe area
    float scale = 1;   // screen pixels per canvas unit
    // The canvas in its own units (at least the reference size on each side).
    PixelRect canvas() const { return {0, 0, screen.width / scale, screen.height / scale}; }
};
CanvasFrame canvasFrame(float referenceWidth, float referenceHeight, ScreenRect safeArea);

// One laid-out interface element. `object` stays valid until the next engine frame.
struct UiNode {
    Object* object = nullptr;
    PixelRect rect;    // screen pixels
    PixelRect clip;    // drawing and touches are limited to this (scroll views)
    Vec2 scale{1, 1};  // screen pixels per canvas unit here (canvas scale times object scales)
    int parent = -1;   // index of the parent element, -1 for a canvas
    int canvasSortOrder = 0;
};

// Every active canvas and its active elements, in draw order: canvases by sortOrder
// (ties keep scene order), each parent before its children, later siblings later.
// Elements without a UiRect fill their parent.
std::vector<UiNode> layoutInterface(Engine& engine);

// What a press at `point` reaches. A touch lands on the topmost element that catches
// touches (a control, or an Image with catchesTouches) and goes to the nearest control
// at or above it; a control that does not accept it takes the touch and does nothing.
struct UiHit {
    Component* control = nullptr;  // the control reached, or nullptr
    int node = -1;                 // the element the touch landed on, -1 when nothing caught it
    PixelRect rect;                // the control's rectangle
};
UiHit hitTest(const std::vector<UiNode>& nodes, Vec2 point);

// The component of `object` that reacts to touch, if any (enabled, on an active object).
PointerTarget* pointerTargetOf(Component* component);
Component* controlOf(const Object& object);

// Turns pointer and finger events into calls on the controls, as a player's
// touches would: down on press, up on release, click when released over the same
// control. Several fingers can each hold a control. Typed text goes to the input
// field being edited; a press elsewhere ends editing.
class PointerRouter {
public:
    void pointerDown(Engine& engine, std::int64_t pointer, Vec2 point);
    void pointerMove(Engine& engine, std::int64_t pointer, Vec2 point);
    void pointerUp(Engine& engine, std::int64_t pointer, Vec2 point);
    // Lifts every finger without clicks (the window lost focus).
    void cancelAll();

    bool holding(std::int64_t pointer) const { return presses_.contains(pointer); }
    // The control a pointer holds, or nullptr.
    Component* held(std::int64_t pointer) const;

    // The input field being edited, or nullptr.
    InputField* editing() const;
    void typeText(const std::string& text);
    void backspace();
    // Return: ends editing.
    void submit();

private:
    struct Press {
        Ref<Component> control;
        PixelRect rect;
    };
    static void moveHeld(const Press& press, Vec2 point);
    void endEditing();

    std::map<std::int64_t, Press> presses_;
    Ref<Component> editing_;
};

}  // namespace furrow
