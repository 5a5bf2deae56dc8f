/*
 * Walks the laid-out interface nodes in list order and turns each one's components into calls on a
 * UiPainter. For every node the slider, toggle or image look comes first, then an input field's
 * content, then its text, so labels end up on top. Nothing is kept between frames: pressed,
 * disabled and filled states are read from the components each time, and the caret's blink comes
 * from the time passed in. The painter only receives the calls; flushing is left to the caller,
 * who can hook in after each node.
 */
#include "app/desktop/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow::desktop {

namespace {

Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A control that takes no touch now looks washed out.
Color disabledLook(Color c) {
    // Mixes the colour down to a grey between 0.15 and 0.85: white becomes 0.85, black 0.15. Alpha
    // drops to 60 percent, so a fully transparent image stays invisible.
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {grey * 0.7f + 0.15f, grey * 0.7f + 0.15f, grey * 0.7f + 0.15f, c.a * 0.6f};
}

float luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

template <class T>
T* live(const Object& o) {
    // Treats a switched-off component like a missing one, so callers need a single null check.
    T* t = o.getComponent<T>();
    return t && t->activeAndEnabled() ? t : nullptr;
}

// Bars and panels against an edge of the canvas keep square corners; floating ones are rounded.
bool touchesCanvasEdge(const UiNode& n, const std::vector<UiNode>& nodes) {
    // Climbs to the topmost ancestor, whose rect stands for the canvas. A node without a parent
    // counts as touching. One pixel of slack absorbs rounding in the layout.
    int root = n.parent;
    while (root >= 0 && nodes[static_cast<std::size_t>(root)].parent >= 0)
        root = nodes[static_cast<std::size_t>(root)].parent;
    if (root < 0) return true;
    const PixelRect& c = nodes[static_cast<std::size_t>(root)].rect;
    const PixelRect& r = n.rect;
    return r.x <= c.x + 1 || r.y <= c.y + 1 || r.x + r.width >= c.x + c.width - 1 ||
           r.y + r.height >= c.y + c.height - 1;
}

// Holds references to the node list and painter, so it must not outlive the drawInterface call
// that makes it.
class Looks {
public:
    Looks(const std::vector<UiNode>& nodes, UiPainter& p, double t, const InputField* editing,
          const PixelRect& screen)
        : nodes_(nodes), p_(p), time_(t), editing_(editing), screen_(screen) {}

    void node(const UiNode& n) {
        const Object& o = *n.object;
        if (n.rect.width <= 0 || n.rect.height <= 0) return;
        Image* img = live<Image>(o);
        Slider* slider = live<Slider>(o);
        Toggle* toggle = live<Toggle>(o);
        InputField* field = live<InputField>(o);
        // A slider or toggle takes over the node's image and uses only its colour, so image() must
        // not run as well. A slider wins if a node has both. An input field is no such case: its
        // image is drawn as the background first.
        if (slider)
            sliderLook(n, *slider, img);
        else if (toggle)
            toggleLook(n, *toggle, img);
        else if (img)
            image(n, *img, live<Selectable>(o));
        if (field) fieldLook(n, *field, img);
        if (Text* t = live<Text>(o)) text(n, *t);
    }

private:
    // Needs all four edges at the canvas's border, where touchesCanvasEdge is content with one.
    bool coversCanvas(const UiNode& n) const {
        int root = n.parent;
        while (root >= 0 && nodes_[static_cast<std::size_t>(root)].parent >= 0)
            root = nodes_[static_cast<std::size_t>(root)].parent;
        if (root < 0) return true;
        const PixelRect& c = nodes_[static_cast<std::size_t>(root)].rect;
        const PixelRect& r = n.rect;
        return r.x <= c.x + 1 && r.y <= c.y + 1 && r.x + r.width >= c.x + c.width - 1 &&
               r.y + r.height >= c.y + c.height - 1;
    }

    float corner(const UiNode& n) const {
        // 10 canvas units, but at most 22 percent of the shorter side, so small controls do not
        // turn into pills: 200 x 40 at scale 1 gets 8.8.
        return std::min(10.f * n.scale.y, 0.22f * std::min(n.rect.width, n.rect.height));
    }

    void image(const UiNode& n, const Image& img, const Selectable* control) {
        Color c = img.color;
        // The disabled look wins over the pressed one.
        if (control && !control->interactable)
            c = disabledLook(c);
        else if (control && control->pressed())
            c = scaled(c, 0.72f);
        if (c.a <= 0) return;
        PixelRect r = n.rect;
        ShapeStyle s;
        s.ellipse = spriteIsRound(img.sprite);
        if (img.sprite == "backdrop") s.look = ShapeLook::Vignette;
        if (!s.ellipse && img.sprite != "square" && !touchesCanvasEdge(n, nodes_)) s.cornerRadius = corner(n);
        // Straight fills shrink the rect itself, from the left or from the bottom, so the filled
        // end keeps its rounded corners. A radial fill leaves the rect whole and lets the painter
        // cut the wedge.
        switch (img.fillMethod) {
            case FillMethod::Horizontal:
                r.width *= img.fillAmount();
                break;
            case FillMethod::Vertical:
                r.height *= img.fillAmount();
                break;
            case FillMethod::Radial:
                s.radialFill = img.fillAmount();
                break;
            case FillMethod::None:
                break;
        }
        if (r.width <= 0 || r.height <= 0 || s.radialFill <= 0) return;
        // A full-canvas image is stretched to `screen_` and clipped by it rather than by the node,
        // so it also covers any screen outside the canvas. Filled images are left out, since their
        // rect shows an amount.
        if (img.fillMethod == FillMethod::None && coversCanvas(n)) {
            p_.shape(screen_, c, s, screen_);
            return;
        }
        p_.shape(r, c, s, n.clip);
        if (img.sprite == "coin") {
            // A coin: a darker rim inside the disc.
            ShapeStyle rim = s;
            // The ring's inner radius as a share of its outer one. On a coin 100 pixels wide the
            // inner disc is 72 wide, and the darker band runs from about 26 to 36 pixels from the
            // centre.
            rim.ring = 0.72f;
            PixelRect inner{r.x + r.width * 0.14f, r.y + r.height * 0.14f, r.width * 0.72f, r.height * 0.72f};
            p_.shape(inner, scaled(c, 0.78f), rim, n.clip);
        }
    }

    void sliderLook(const UiNode& n, const Slider& s, const Image* img) {
        const PixelRect& r = n.rect;
        Color track = img ? img->color : Color{0.17f, 0.17f, 0.17f, 1};
        ShapeStyle round;
        round.cornerRadius = r.height * 0.5f;
        p_.shape(r, track, round, n.clip);
        float v = std::clamp(s.normalizedValue(), 0.f, 1.f);
        if (v > 0) {
            // Leaves a rim of track around the fill. A 200 x 20 slider at half has an inset of 2.4
            // and a fill 97.6 wide and 15.2 high.
            float inset = std::max(1.f, r.height * 0.12f);
            PixelRect fill{r.x + inset, r.y + inset, (r.width - 2 * inset) * v, r.height - 2 * inset};
            ShapeStyle fs;
            fs.cornerRadius = fill.height * 0.5f;
            if (fill.width > 0) p_.shape(fill, kSliderFill, fs, n.clip);
        }
        if (!s.interactable) return;  // a progress bar: no handle to drag
        float d = r.height * 1.5f;
        // Centred on the value along the full track, so at 0 and 1 half of the handle reaches past
        // the end, as far as the node's clip allows.
        PixelRect handle{r.x + r.width * v - d * 0.5f, r.y + r.height * 0.5f - d * 0.5f, d, d};
        ShapeStyle hs;
        hs.ellipse = true;
        p_.shape(handle, s.pressed() ? Color{0.85f, 0.85f, 0.85f, 1} : Color{1, 1, 1, 1}, hs, n.clip);
    }

    void toggleLook(const UiNode& n, const Toggle& t, const Image* img) {
        Color on = img ? img->color : Color{0.23f, 0.49f, 0.17f, 1};
        // The off state is a fixed grey but keeps the image's alpha, so a faded toggle stays faded
        // in both states.
        Color c = t.isOn() ? on : Color{0.33f, 0.33f, 0.33f, on.a};
        if (!t.interactable)
            c = disabledLook(c);
        else if (t.pressed())
            c = scaled(c, 0.72f);
        ShapeStyle s;
        s.cornerRadius = corner(n);
        p_.shape(n.rect, c, s, n.clip);
        float inset = std::min(n.rect.width, n.rect.height) * 0.2f;
        PixelRect inner{n.rect.x + inset, n.rect.y + inset, n.rect.width - 2 * inset,
                        n.rect.height - 2 * inset};
        if (t.isOn()) {
            p_.text(inner, "\u2713", {1, 1, 1, c.a}, inner.height * 1.1f, TextAlign::Centre, n.clip);
        } else {
            ShapeStyle hole;
            hole.cornerRadius = s.cornerRadius * 0.6f;
            p_.shape(inner, {0.12f, 0.12f, 0.12f, c.a}, hole, n.clip);
        }
    }

    void fieldLook(const UiNode& n, const InputField& f, const Image* img) {
        // Picks white ink on a dark image and near-black otherwise; a field without an image
        // counts as light.
        bool dark = img && luminance(img->color) < 0.5f;
        Color ink = dark ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1};
        if (!f.interactable) ink.a *= 0.5f;
        float px = std::min(28.f * n.scale.y, n.rect.height * 0.6f);
        float pad = std::max(6.f, 12.f * n.scale.x);
        PixelRect area{n.rect.x + pad, n.rect.y, n.rect.width - 2 * pad, n.rect.height};
        bool empty = f.text.empty();
        Color shown = empty ? Color{ink.r, ink.g, ink.b, ink.a * 0.45f} : ink;
        const std::string& s = empty ? f.placeholder : f.text;
        if (!s.empty()) p_.text(area, s, shown, px, TextAlign::Left, n.clip);
        // The caret shows for the first 0.55 of each second, and only in the field being edited.
        if (&f == editing_ && std::fmod(time_, 1.0) < 0.55) {
            // Stands at the start while the placeholder shows, otherwise after the text, held at
            // the area's right edge when the text is wider.
            float x = area.x + (empty ? 0.f : std::min(p_.textWidth(f.text, px), area.width));
            PixelRect caret{x + 1, n.rect.y + n.rect.height * 0.5f - px * 0.6f, std::max(2.f, px * 0.08f),
                            px * 1.2f};
            p_.shape(caret, ink, {}, n.clip);
        }
    }

    void text(const UiNode& n, const Text& t) {
        if (t.text.empty() || t.color.a <= 0) return;
        Color c = t.color;
        // The label of a button that takes no touch fades with it.
        if (n.parent >= 0)
            if (Button* b = live<Button>(*nodes_[static_cast<std::size_t>(n.parent)].object);
                b && !b->interactable)
                c.a *= 0.55f;
        p_.text(n.rect, t.text, c, t.fontSize * n.scale.y, TextAlign::Centre, n.clip);
    }

    const std::vector<UiNode>& nodes_;
    UiPainter& p_;
    double time_;
    const InputField* editing_;
    PixelRect screen_;
};

}  // namespace

bool spriteIsRound(const std::string& sprite) {
    // Names are matched exactly, including case; any other sprite is drawn as a rectangle.
    return sprite == "coin" || sprite == "circle" || sprite == "disc" || sprite == "dot" || sprite == "knob";
}

void drawInterface(const std::vector<UiNode>& nodes, UiPainter& painter, double realTime,
                   const InputField* editing, const PixelRect& screen,
                   const std::function<void(std::size_t, std::size_t)>& afterNode) {
    Looks looks(nodes, painter, realTime, editing, screen);
    // List order is paint order, so later nodes cover earlier ones. The callback gets the
    // half-open range just drawn, and also runs for nodes that painted nothing.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        looks.node(nodes[i]);
        if (afterNode) afterNode(i, i + 1);
    }
}

}  // namespace furrow::desktop
