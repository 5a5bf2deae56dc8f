/*
 * Lays out the active canvases as one flat list of screen rectangles, finds what a point touches
 * in that list, and turns pointer events into calls on controls. The layout walk appends each
 * parent before its children, so reading the list backwards meets the topmost element first, and
 * parent indices lead from an element up to its canvas. The router lays the interface out afresh
 * for a press and again for its release. Between the two it remembers, for each pointer, the
 * control and the rectangle it had when pressed.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace furrow {

// The smaller of the two ratios wins, so the whole reference size fits. A 2400x1080 safe area with
// a 1280x720 reference gives min(1.875, 1.5) = 1.5, and so a canvas of 1600x720 units. The floor
// of 1e-6 keeps canvas() from dividing by zero when the area has no size.
CanvasFrame canvasFrame(float referenceWidth, float referenceHeight, ScreenRect safeArea) {
    CanvasFrame f;
    f.screen = {safeArea.x, safeArea.y, safeArea.width, safeArea.height};
    float rw = referenceWidth > 0 ? referenceWidth : 1280;
    float rh = referenceHeight > 0 ? referenceHeight : 720;
    float s = std::min(safeArea.width / rw, safeArea.height / rh);
    f.scale = s > 1e-6f ? s : 1e-6f;
    return f;
}

namespace {

// Maps an element's local layout units to screen pixels: screen = local * scale + offset.
struct Placement {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    // A negative scale swaps the two edges, so they are sorted again here and the width and height
    // never come out negative.
    PixelRect toScreen(const PixelRect& r) const {
        float x0 = r.x * scale.x + offset.x, x1 = (r.x + r.width) * scale.x + offset.x;
        float y0 = r.y * scale.y + offset.y, y1 = (r.y + r.height) * scale.y + offset.y;
        return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
};

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

class LayoutWalk {
public:
    LayoutWalk(std::vector<UiNode>& out, PixelRect screen) : out_(out), screen_(screen) {}

    void canvas(Object& o, const Canvas& c, const CanvasFrame& frame) {
        Placement p{{frame.scale, frame.scale}, {frame.screen.x, frame.screen.y}};
        PixelRect local = frame.canvas();
        UiNode n;
        n.object = &o;
        n.rect = p.toScreen(local);
        n.clip = n.rect;
        n.scale = p.scale;
        n.canvasSortOrder = c.sortOrder;
        out_.push_back(n);
        children(o, static_cast<int>(out_.size() - 1), local, p, c.sortOrder);
    }

private:
    // Appending to out_ may move its storage, so the parent is passed as an index and its clip is
    // copied before the loop.
    void children(Object& o, int index, const PixelRect& local, const Placement& p, int order) {
        const ScrollView* scroll = o.getComponent<ScrollView>();
        PixelRect clip = out_[index].clip;
        if (scroll) clip = intersect(clip, out_[index].rect);
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            Object* ch = o.child(i);
            if (!ch->activeInHierarchy()) continue;
            const UiRect* ui = ch->getComponent<UiRect>();
            PixelRect r = ui ? ui->resolve(local) : local;
            // The next step divides by the parent's scale, so an element under a zero or mirrored
            // scale keeps its ordinary rectangle.
            bool wholeScreen = ui && ui->fillsScreen && p.scale.x > 0 && p.scale.y > 0;
            // Inverts the parent's placement to express the real screen in local units, reaching
            // past the safe area. With scale 1.5 and offset 60, screen x 0 becomes local x -40.
            if (wholeScreen)
                r = {(screen_.x - p.offset.x) / p.scale.x, (screen_.y - p.offset.y) / p.scale.y,
                     screen_.width / p.scale.x, screen_.height / p.scale.y};
            Vec2 pivot = ui ? ui->pivot : Vec2{0.5f, 0.5f};
            if (scroll && scroll->content.get() == ch) {
                // Position 0 shows the content as laid out; 1 shows its right edge at the view's.
                float overflow = r.width - local.width;
                // Content 2000 wide in a view 1280 wide overflows by 720, so position 0.5 moves it
                // 360 to the left. Content that fits does not move.
                if (overflow > 0) r.x -= overflow * scroll->horizontalPosition();
            }
            // The object's scale shrinks or grows it about its pivot.
            Vec3 s = ch->localScale();
            Vec2 at{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
            Placement cp;
            cp.scale = {p.scale.x * s.x, p.scale.y * s.y};
            // Chosen so that the pivot lands where the parent's placement alone would put it. With
            // the pivot at 100, parent scale 2 and offset 10, an object scale of 0.5 gives scale 1
            // and offset 110: the pivot stays at 210.
            cp.offset = {at.x * (1 - s.x) * p.scale.x + p.offset.x,
                         at.y * (1 - s.y) * p.scale.y + p.offset.y};
            UiNode n;
            n.object = ch;
            n.rect = cp.toScreen(r);
            // The inherited clip starts as the safe area and would cut a full-screen element, so
            // it is replaced, except directly inside a scroll view.
            n.clip = wholeScreen && !scroll ? screen_ : clip;
            n.scale = {std::fabs(cp.scale.x), std::fabs(cp.scale.y)};
            n.parent = index;
            n.canvasSortOrder = order;
            out_.push_back(n);
            // The children are laid out in the unscaled r; the object's own scale reaches them
            // through cp.
            children(*ch, static_cast<int>(out_.size() - 1), r, cp, order);
        }
    }

    std::vector<UiNode>& out_;
    PixelRect screen_;
};

// An inactive object hides its whole branch, but a disabled canvas does not: the search goes on
// below it, and a canvas found there becomes a root of its own.
void findCanvases(Object& o, std::vector<std::pair<Object*, const Canvas*>>& out) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = o.getComponent<Canvas>(); c && c->activeAndEnabled()) {
        out.push_back({&o, c});
        return;  // a canvas inside a canvas is laid out as part of the outer one
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) findCanvases(*o.child(i), out);
}

// A control counts even while it refuses touches, so it still shields whatever lies behind it.
bool catchesTouches(const Object& o) {
    if (controlOf(o)) return true;
    for (const Image* img : o.getComponents<Image>())
        if (img->activeAndEnabled() && img->catchesTouches) return true;
    return false;
}

}  // namespace

std::vector<UiNode> layoutInterface(Engine& engine) {
    std::vector<std::pair<Object*, const Canvas*>> canvases;
    for (std::size_t i = 0; i < engine.rootCount(); ++i) findCanvases(*engine.root(i), canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.second->sortOrder < b.second->sortOrder; });
    std::vector<UiNode> nodes;
    const App& app = engine.app();
    LayoutWalk walk(nodes,
                    {0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())});
    ScreenRect safe = app.safeArea();
    for (auto& [o, c] : canvases)
        walk.canvas(*o, *c, canvasFrame(c->referenceWidth, c->referenceHeight, safe));
    return nodes;
}

PointerTarget* pointerTargetOf(Component* component) {
    if (!component || !component->alive() || !component->activeAndEnabled()) return nullptr;
    return dynamic_cast<PointerTarget*>(component);
}

Component* controlOf(const Object& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (pointerTargetOf(object.component(i))) return object.component(i);
    return nullptr;
}

UiHit hitTest(const std::vector<UiNode>& nodes, Vec2 point) {
    UiHit hit;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes[static_cast<std::size_t>(i)];
        if (n.rect.width <= 0 || n.rect.height <= 0) continue;
        if (!n.rect.contains(point) || !n.clip.contains(point)) continue;
        if (!catchesTouches(*n.object)) continue;
        hit.node = i;
        for (int j = i; j >= 0; j = nodes[static_cast<std::size_t>(j)].parent) {
            const UiNode& up = nodes[static_cast<std::size_t>(j)];
            // The climb stops at the first control even if that one refuses the touch, so a
            // disabled button inside a larger control does not pass its press outwards. The hit
            // then has a node but no control.
            if (Component* c = controlOf(*up.object)) {
                if (pointerTargetOf(c)->acceptsPointer()) {
                    hit.control = c;
                    hit.rect = up.rect;
                }
                break;
            }
        }
        return hit;
    }
    return hit;
}

namespace {
// The point's offset from the centre in half sizes: for x 100 and width 200, a point at 250 gives
// 0.5. It is not clamped, so a finger outside the rectangle gives values beyond 1 or -1.
Vec2 offsetFraction(const PixelRect& r, Vec2 p) {
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    return {hw > 0 ? (p.x - (r.x + hw)) / hw : 0.f, hh > 0 ? (p.y - (r.y + hh)) / hh : 0.f};
}
}  // namespace

Component* PointerRouter::held(std::int64_t pointer) const {
    auto it = presses_.find(pointer);
    return it == presses_.end() ? nullptr : it->second.control.get();
}

void PointerRouter::moveHeld(const Press& press, Vec2 point) {
    Component* c = press.control.get();
    PointerTarget* t = pointerTargetOf(c);
    if (!t) return;
    if (auto* s = dynamic_cast<Slider*>(c); s && press.rect.width > 0)
        s->dragTo((point.x - press.rect.x) / press.rect.width);
    t->pointerMove(offsetFraction(press.rect, point));
}

void PointerRouter::pointerDown(Engine& engine, std::int64_t pointer, Vec2 point) {
    // A second press from a pointer already held first finishes the old one as a full release, so
    // its control is not left pressed.
    if (presses_.contains(pointer)) pointerUp(engine, pointer, point);
    UiHit hit = hitTest(layoutInterface(engine), point);
    // Editing ends before the new control hears of the press; pressing the field being edited
    // keeps it going.
    if (editing_ && editing_.get() != hit.control) endEditing();
    PointerTarget* t = pointerTargetOf(hit.control);
    if (!t) return;
    Press& press = presses_[pointer];
    // The rectangle stays as it was at the press, so later moves are measured against it even if
    // the control shifts.
    press = {hit.control, hit.rect};
    // Buttons, toggles and sliders act on release; other controls while held.
    if (!dynamic_cast<Selectable*>(hit.control))
        engine.input().noteTouch(Touch::Hold, hit.control->object().path());
    t->pointerDown();
    // Counts the press itself as a first move, so a slider jumps to the finger without waiting for
    // a drag.
    moveHeld(press, point);
}

void PointerRouter::pointerMove(Engine&, std::int64_t pointer, Vec2 point) {
    auto it = presses_.find(pointer);
    if (it != presses_.end()) moveHeld(it->second, point);
}

void PointerRouter::pointerUp(Engine& engine, std::int64_t pointer, Vec2 point) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    Press press = it->second;
    // Forgotten before any control is called, so code run by the release already sees this pointer
    // as free.
    presses_.erase(it);
    Component* c = press.control.get();
    PointerTarget* t = pointerTargetOf(c);
    if (!t) {
        // Hidden or destroyed while held: it still learns that the finger is gone.
        if (c && c->alive())
            if (auto* any = dynamic_cast<PointerTarget*>(c)) any->pointerUp();
        return;
    }
    t->pointerUp();
    auto* selectable = dynamic_cast<Selectable*>(c);
    if (!selectable) engine.input().noteTouch(Touch::Release, c->object().path());
    if (auto* s = dynamic_cast<Slider*>(c))
        engine.input().noteTouch(Touch::Slide, c->object().path(), s->value());
    // Laid out again after pointerUp, whose calls may have moved or hidden things. A release
    // elsewhere, or on a control that no longer accepts touches, is not a click.
    if (hitTest(layoutInterface(engine), point).control != c) return;
    if (selectable && !dynamic_cast<Slider*>(c)) engine.input().noteTouch(Touch::Press, c->object().path());
    t->pointerClick();
    // Checked after the click, because it is the click that switches a field to editing, and only
    // if the field accepts it.
    if (auto* field = dynamic_cast<InputField*>(c); field && field->editing()) editing_ = c;
}

void PointerRouter::cancelAll() {
    // Emptied before the controls are told, so calls they trigger cannot disturb the loop.
    // Disabled controls are told too, since pointerTargetOf is not asked.
    auto presses = std::move(presses_);
    presses_.clear();
    for (auto& [id, press] : presses)
        if (Component* c = press.control.get())
            if (auto* t = dynamic_cast<PointerTarget*>(c)) t->pointerUp();
}

// A hidden or disabled field receives no text, though it stays remembered until endEditing.
InputField* PointerRouter::editing() const {
    auto* f = dynamic_cast<InputField*>(editing_.get());
    return f && f->editing() && f->activeAndEnabled() ? f : nullptr;
}

void PointerRouter::typeText(const std::string& text) {
    if (InputField* f = editing()) f->typeText(text);
}

void PointerRouter::backspace() {
    if (InputField* f = editing()) f->backspace();
}

void PointerRouter::submit() {
    endEditing();
}

void PointerRouter::endEditing() {
    // Casts directly instead of asking editing(), so a field hidden in the middle of editing is
    // still told to end.
    if (auto* f = dynamic_cast<InputField*>(editing_.get())) f->endEdit();
    editing_.reset();
}

}  // namespace furrow
