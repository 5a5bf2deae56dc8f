// What the player sees of the local ad network: the advert screen, the test banners
// and the consent form, built from the interface widgets in one overlay canvas.

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/sdk/ads/local_ad_impl.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

// Above every screen of the game.
constexpr int kOverlaySortOrder = 30000;
// The screen size that overlay sizes and offsets are written for. LocalBannerView also falls back
// on it as the safe area when there is no engine to ask.
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

const Color kScreenColour{0.09f, 0.11f, 0.17f, 1};
const Color kBadgeColour{0.98f, 0.78f, 0.16f, 1};
const Color kDarkText{0.08f, 0.08f, 0.1f, 1};
const Color kLightText{0.95f, 0.96f, 1, 1};
const Color kMutedText{0.68f, 0.72f, 0.82f, 1};
const Color kCloseColour{0.92f, 0.92f, 0.95f, 1};
const Color kVisitColour{0.18f, 0.55f, 0.95f, 1};
const Color kLeaveColour{0.35f, 0.37f, 0.45f, 1};
const Color kProgressColour{0.98f, 0.78f, 0.16f, 1};
const Color kBannerColour{0.96f, 0.93f, 0.80f, 1};
const Color kBannerEdge{0.98f, 0.78f, 0.16f, 1};
const Color kFormBackdrop{0, 0, 0, 0.62f};
const Color kFormPanel{0.97f, 0.97f, 0.99f, 1};
const Color kConsentColour{0.16f, 0.62f, 0.34f, 1};
const Color kManageColour{0.80f, 0.82f, 0.88f, 1};

// Creates a child object with its rectangle already set. Anchors and pivot are fractions with y
// growing upwards, so {0, 1} is the upper left corner and an offset of {28, -24} moves in from
// there, right and down.
Object& element(Engine& e, const char* name, Object& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 offset, Vec2 size) {
    Object& o = e.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.offset = offset;
    r.size = size;
    return o;
}

// The anchors span the parent from corner to corner, so offset and size stay zero.
Object& filling(Engine& e, const char* name, Object& parent) {
    return element(e, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// The text gets a child object of its own, which leaves the parent free to carry an Image and a
// Button. Callers keep the returned Text when its wording has to change later.
Text& label(Engine& e, Object& parent, const std::string& text, float size, Color colour) {
    Object& o = filling(e, "Label", parent);
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = colour;
    return t;
}

// Decoration passes false for `catches`, so a strip or badge does not take touches meant for what
// lies beneath it.
Image& image(Object& o, Color colour, bool catches = true) {
    Image& img = o.addComponent<Image>();
    img.color = colour;
    img.catchesTouches = catches;
    return img;
}

Button& button(Object& o, Color colour, std::function<void()> onClick) {
    image(o, colour);
    Button& b = o.addComponent<Button>();
    b.onClick.addListener(std::move(onClick));
    return b;
}

// Rounds up, so 4.2 gives "5 s" and the text reaches 0 only when the time is over. The tiny
// subtraction keeps a value such as 5.0000000001 from showing as 6; negative times show as "0 s".
std::string seconds(double s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s) - 1e-9))) + " s";
}

const char* kindLine(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial advert";
        case AdFormat::Rewarded:
            return "Rewarded advert: watch it to the end for your reward";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial: watch it to the end for your reward";
        case AdFormat::AppOpen:
            return "App-open advert";
        // Banners do not open full screen, so they share the general line below the switch.
        case AdFormat::Banner:
            break;
    }
    return "Advert";
}

bool rewardedFormat(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

}  // namespace

// --- banner places -----------------------------------------------------------------------

int adaptiveBannerHeight(float canvasWidth, float canvasHeight) {
    // A landscape screen gets a taller strip than a portrait one, within 50 to 90.
    const float share = canvasWidth > canvasHeight ? 0.15f : 0.08f;
    // A landscape canvas 400 high gives 60. One 720 high would give 108 and is held at 90; one 300
    // high would give 45 and is raised to 50.
    return static_cast<int>(std::clamp(std::round(canvasHeight * share), 50.0f, 90.0f));
}

// Works out a banner's place twice over: x, y, width and height in canvas units from the canvas's
// lower left corner, for the widget, and `screen` in pixels, for rect(). It depends on its
// arguments alone, so layoutBanner() and LocalBannerView::placement() agree as long as they pass
// the same safe area.
BannerPlacement placeBanner(AdSize size, AdPosition position, float safeX, float safeY, float safeWidth,
                            float safeHeight) {
    const CanvasFrame frame =
        canvasFrame(kReferenceWidth, kReferenceHeight, {safeX, safeY, safeWidth, safeHeight});
    const PixelRect canvas = frame.canvas();
    BannerPlacement p;
    float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    // An adaptive size arrives as 0 x 0, so both sides are worked out from the canvas here.
    if (size.adaptiveFullWidth) {
        w = canvas.width;
        h = static_cast<float>(adaptiveBannerHeight(canvas.width, canvas.height));
    }
    // Limited before the corners are computed; otherwise a 320 wide banner on a 300 wide canvas
    // would get a negative `right` and stick out on the left.
    w = std::min(w, canvas.width);
    h = std::min(h, canvas.height);
    const float left = 0, right = canvas.width - w, middleX = (canvas.width - w) * 0.5f;
    const float bottom = 0, top = canvas.height - h, middleY = (canvas.height - h) * 0.5f;
    switch (position) {
        case AdPosition::Top:
            p.x = middleX, p.y = top;
            break;
        case AdPosition::Bottom:
            p.x = middleX, p.y = bottom;
            break;
        case AdPosition::TopLeft:
            p.x = left, p.y = top;
            break;
        case AdPosition::TopRight:
            p.x = right, p.y = top;
            break;
        case AdPosition::BottomLeft:
            p.x = left, p.y = bottom;
            break;
        case AdPosition::BottomRight:
            p.x = right, p.y = bottom;
            break;
        case AdPosition::Center:
            p.x = middleX, p.y = middleY;
            break;
    }
    p.width = w;
    p.height = h;
    // With a scale of 1.5 and the frame starting at pixel 40, a 320 wide banner centred on a 1280
    // wide canvas has x = 480, so it starts at pixel 40 + 480 * 1.5 = 760 and is 480 pixels wide.
    p.screen = {frame.screen.x + p.x * frame.scale, frame.screen.y + p.y * frame.scale, w * frame.scale,
                h * frame.scale};
    return p;
}

// --- the overlay ---------------------------------------------------------------------------

Object& LocalAdNetwork::Impl::ensureOverlay() {
    // The widgets are built on the first call; later calls return the same root for as long as the
    // handle still yields it.
    if (Object* o = overlay.get()) return *o;
    Engine& e = *engine;
    // The listeners below live in the overlay's widgets, so they hold the network weakly: the
    // widgets do not keep it alive, and a press after it is gone does nothing.
    std::weak_ptr<Impl> weak = weak_from_this();

    Object& root = e.createObject("AdOverlay");
    // A scene switch destroys the scene's objects; the overlay has to outlast it, since the
    // network keeps handles to these widgets and an advert may be on screen.
    root.keepAcrossSceneLoads();
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kOverlaySortOrder;
    AdOverlayDriver& d = root.addComponent<AdOverlayDriver>();
    d.network = weak;
    // refreshOverlay() turns the driver on while an advert is open, the one time tick() has work
    // to do.
    d.setEnabled(false);
    driver = &d;
    overlay = &root;

    // Banners first, so the advert screen and the form draw over them.
    bannerLayer = &filling(e, "Banners", root);

    Object& screen = filling(e, "FullScreenAd", root);
    image(screen, kScreenColour);
    fullScreen = &screen;
    // The back key reaches the advert, not the game beneath it: it closes the advert
    // once its countdown is over, and does nothing before.
    screen.addComponent<BackAction>().onBack.addListener([weak] {
        if (auto n = weak.lock()) n->close(false);
    });
    Object& badge = element(e, "Badge", screen, {0, 1}, {0, 1}, {0, 1}, {28, -24}, {190, 58});
    image(badge, kBadgeColour, false);
    label(e, badge, "Test Ad", 32, kDarkText);
    Object& titleRow =
        element(e, "Title", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 110});
    Text& t = titleRow.addComponent<Text>();
    t.text = "Test Ad";
    t.fontSize = 96;
    t.color = kLightText;
    title = &t;
    Object& kindRow =
        element(e, "Kind", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {1100, 50});
    Text& k = kindRow.addComponent<Text>();
    k.fontSize = 32;
    k.color = kMutedText;
    // Left empty here: open() fills in this line for the format shown, and tick() rewrites the
    // countdown below it.
    kindText = &k;
    Object& countRow =
        element(e, "Countdown", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {900, 56});
    Text& c = countRow.addComponent<Text>();
    c.fontSize = 40;
    c.color = kBadgeColour;
    countdownText = &c;
    // Anchored along the whole bottom edge and 10 units high. tick() moves the fill, not the size.
    Object& bar = element(e, "Progress", screen, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 10});
    Image& barImage = image(bar, kProgressColour, false);
    barImage.fillMethod = FillMethod::Horizontal;
    progress = &bar;

    Object& close = element(e, "Close", screen, {1, 1}, {1, 1}, {1, 1}, {-28, -24}, {220, 64});
    // tick() keeps this button from responding until the countdown is over. close() checks the
    // time again, because the back key calls it without going through the button.
    closeButton = &button(close, kCloseColour, [weak] {
        if (auto n = weak.lock()) n->close(false);
    });
    closeLabel = &label(e, close, "Close", 30, kDarkText);
    Object& visit = element(e, "Visit", screen, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {360, 72});
    visitButton = &button(visit, kVisitColour, [weak] {
        auto n = weak.lock();
        if (!n || !n->showing || !n->showing->opened) return;
        // The lambda holds the advert itself, so it still exists when the click is delivered even
        // if the show has ended by then. Posting keeps the game's handler out of the button's own
        // callback.
        std::shared_ptr<FullScreenAd> ad = n->showing->ad;
        n->post(0, n->showing->state->owner, [ad] {
            if (ad->events.onClicked) ad->events.onClicked();
        });
    });
    label(e, visit, "Visit advertiser", 30, kLightText);
    Object& leave = element(e, "Leave", screen, {0, 0}, {0, 0}, {0, 0}, {28, 60}, {300, 64});
    leaveButton = &button(leave, kLeaveColour, [weak] {
        if (auto n = weak.lock()) n->close(true);
    });
    label(e, leave, "Skip (no reward)", 26, kLightText);
    // The parts and the root start inactive; from here on refreshOverlay() decides which of them
    // are seen.
    screen.setActive(false);

    Object& form = filling(e, "ConsentForm", root);
    image(form, kFormBackdrop);
    consentForm = &form;
    // The form waits for an answer (or its X): the back key does nothing here.
    form.addComponent<BackAction>();
    Object& panel = element(e, "Panel", form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {780, 470});
    image(panel, kFormPanel);
    Object& head = element(e, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -34}, {700, 60});
    Text& ht = head.addComponent<Text>();
    ht.text = "Your privacy matters";
    ht.fontSize = 40;
    ht.color = kDarkText;
    // The message is split by hand over two one-line texts. Both are rewritten together, by
    // showConsentForm() and by the options page.
    Object& b1 = element(e, "Body", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {700, 40});
    Text& bt1 = b1.addComponent<Text>();
    bt1.fontSize = 24;
    bt1.color = {0.25f, 0.27f, 0.33f, 1};
    consentBody1 = &bt1;
    Object& b2 = element(e, "Body2", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -162}, {700, 40});
    Text& bt2 = b2.addComponent<Text>();
    bt2.fontSize = 24;
    bt2.color = {0.25f, 0.27f, 0.33f, 1};
    consentBody2 = &bt2;
    Object& b3 = element(e, "Note", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -226}, {700, 36});
    Text& bt3 = b3.addComponent<Text>();
    bt3.text = "A test form of the local ad network: nothing leaves this device.";
    bt3.fontSize = 20;
    bt3.color = {0.45f, 0.47f, 0.55f, 1};
    // The buttons are children of the form, not of the panel, so their offsets count from the
    // form's centre. The panel reaches 390 to each side; this button covers x from -320 to -20 and
    // "Manage options" from 20 to 320.
    Object& consentObj =
        element(e, "Consent", form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-170, -140}, {300, 76});
    button(consentObj, kConsentColour, [weak] {
        if (auto n = weak.lock()) n->answerForm(true);
    });
    label(e, consentObj, "Consent", 32, kLightText);
    Object& manageObj =
        element(e, "Manage", form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {170, -140}, {300, 76});
    // One button with two jobs: the first press turns to the options page and renames the button,
    // the second confirms those options as an answer without personalised adverts.
    button(manageObj, kManageColour, [weak] {
        auto n = weak.lock();
        if (!n || !n->formDismissed) return;
        if (!n->managePage) {
            // The options page: only the data adverts need, no personalised adverts.
            n->managePage = true;
            n->consentBody1->text = "Personalised adverts: off";
            n->consentBody2->text = "Only what is needed to show adverts is used.";
            n->manageLabel->text = "Confirm choices";
            return;
        }
        n->answerForm(false);
    });
    manageLabel = &label(e, manageObj, "Manage options", 30, kDarkText);
    Object& closeForm =
        element(e, "Close", form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {350, 195}, {56, 56});
    // Closing with the X gives no answer: the form goes away and the stored consent stays as it
    // was.
    button(closeForm, kManageColour, [weak] {
        if (auto n = weak.lock()) n->answerForm(std::nullopt);
    });
    label(e, closeForm, "X", 30, kDarkText);
    form.setActive(false);

    root.setActive(false);
    return root;
}

// Brings the widgets in line with the network's state. Call it after a change to `showing`, to
// formDismissed or to a banner's loaded, shown, position or destroyed state; nothing else switches
// these layers on. The root stays active only while at least one of them has something to show.
void LocalAdNetwork::Impl::refreshOverlay() {
    Object* root = overlay.get();
    if (!root) return;
    bool any = false;
    std::vector<std::weak_ptr<BannerState>> kept;
    // Rebuilds the list as it goes, leaving out banners that were destroyed or whose view is gone.
    for (auto& w : banners) {
        auto b = w.lock();
        if (!b || b->destroyed) continue;
        kept.push_back(w);
        const bool on = b->loaded && b->shown;
        if (Object* v = b->view.get()) {
            // Hidden banners are laid out too, so they are in the right place when they appear.
            layoutBanner(*b);
            v->setActive(on);
        }
        any = any || on;
    }
    banners = std::move(kept);
    // A show that was asked for but has not opened yet leaves the advert screen hidden.
    const bool screen = showing && showing->opened;
    if (Object* f = fullScreen.get()) f->setActive(screen);
    // A callback in formDismissed is also the sign that the form is up; there is no separate flag.
    if (Object* f = consentForm.get()) f->setActive(static_cast<bool>(formDismissed));
    any = any || screen || static_cast<bool>(formDismissed);
    if (AdOverlayDriver* d = driver.get()) d->setEnabled(screen);
    root->setActive(any);
}

// Uses the canvas-unit half of the placement, not the pixels. The offsets fit because
// createBanner() anchors the view at the lower left corner with its pivot there too.
void LocalAdNetwork::Impl::layoutBanner(BannerState& b) {
    Object* v = b.view.get();
    if (!v || !engine) return;
    const ScreenRect safe = engine->app().safeArea();
    const BannerPlacement p = placeBanner(b.requested, b.position, safe.x, safe.y, safe.width, safe.height);
    if (UiRect* r = v->getComponent<UiRect>()) {
        r->offset = {p.x, p.y};
        r->size = {p.width, p.height};
    }
}

// --- full-screen adverts ---------------------------------------------------------------------

void LocalAdNetwork::Impl::open() {
    // Needs `showing` to be set already. The opened flag and the start time are written before
    // refreshOverlay() and tick(), since the first shows the screen by that flag and the second
    // counts from that time.
    ensureOverlay();
    Showing& s = *showing;
    s.opened = true;
    s.openedAt = now();
    kindText->text = kindLine(s.state->format);
    // Set for each show, because tick() hides this button at the end of a countdown and it would
    // stay hidden for the next rewarded advert.
    leaveButton->object().setActive(rewardedFormat(s.state->format));
    refreshOverlay();
    // Run once at once, so the texts, buttons and bar belong to this advert from its first frame
    // and are not left over from the last.
    tick();
    std::shared_ptr<FullScreenAd> ad = s.ad;
    const AdFormat format = s.state->format;
    auto life = s.state->owner;
    // These handlers are called directly and not through post(), so the owner's life has to be
    // checked here.
    if (life && !life->alive) return;
    // Each handler may end the show; the next is still reported, as it happened.
    if (ad->events.onOpened) ad->events.onOpened();
    if (ad->events.onImpression) ad->events.onImpression();
    if (ad->events.onPaid) ad->events.onPaid(AdValue{adValueMicros(format), "USD", 1});
}

// Recomputes the screen from the time since opening, so a skipped or slow frame does not shift the
// countdown. With a countdown of 5 seconds and 1.3 elapsed, 3.7 are left: the texts say "4 s" and
// the bar stands at 0.26.
void LocalAdNetwork::Impl::tick() {
    if (!showing || !showing->opened) return;
    Showing& s = *showing;
    const double elapsed = now() - s.openedAt;
    const double left = s.state->countdown - elapsed;
    const bool rewarded = rewardedFormat(s.state->format);
    if (left > 0) {
        countdownText->text = (rewarded ? "Reward in " : "You can close this advert in ") + seconds(left);
        closeButton->interactable = false;
        closeLabel->text = "Close in " + seconds(left);
    } else {
        countdownText->text = rewarded ? "Reward earned" : "";
        closeButton->interactable = true;
        closeLabel->text = "Close";
        // Once the countdown is over, leaving without the reward makes no sense and close(true)
        // would refuse it.
        leaveButton->object().setActive(false);
    }
    // A countdown of zero shows a full bar instead of dividing by zero.
    if (Image* bar = progress->getComponent<Image>())
        bar->setFillAmount(
            s.state->countdown > 0 ? static_cast<float>(std::min(1.0, elapsed / s.state->countdown)) : 1.0f);
    if (left <= 0 && rewarded && !s.earned) {
        // Marked before the handler runs, so the reward is handed out once even if the handler
        // leads back into tick().
        s.earned = true;
        // Copied out first: the handler may destroy the advert, which frees the Showing that `s`
        // refers to.
        AdReward reward = s.state->reward;
        auto onEarned = s.onEarned;
        auto life = s.state->owner;
        if (onEarned && (!life || life->alive)) onEarned(reward);
        if (!showing) return;  // the handler took the advert down
    }
    // Zero or less turns automatic closing off. With a countdown of 5 and a setting of 2, the
    // advert closes once 7 seconds have passed.
    const double autoClose = settings().autoCloseSeconds;
    if (left <= 0 && autoClose > 0 && elapsed >= s.state->countdown + autoClose) close(false);
}

void AdOverlayDriver::update() {
    if (auto n = network.lock()) n->tick();
}

// Ends the show from the player's side. With `early` it is the skip button's way out, accepted for
// rewarded formats while time is left; without it, the normal close, accepted when no time is
// left. A call that does not fit is ignored. onClosed follows through post(), after the screen has
// been taken down.
void LocalAdNetwork::Impl::close(bool early) {
    if (!showing || !showing->opened) return;
    const double left = showing->state->countdown - (now() - showing->openedAt);
    if (early) {
        // Only a rewarded advert can be left before its end, and then it pays nothing.
        if (!rewardedFormat(showing->state->format) || left <= 0) return;
    } else if (left > 0) {
        return;
    }
    // Both are copied because takeDown() resets `showing`.
    std::shared_ptr<FullScreenAd> ad = showing->ad;
    auto life = showing->state->owner;
    takeDown();
    post(0, life, [ad] {
        if (ad->events.onClosed) ad->events.onClosed();
    });
}

// Reports nothing to the game; close() posts onClosed itself.
void LocalAdNetwork::Impl::takeDown() {
    showing.reset();
    refreshOverlay();
}

// --- banners -----------------------------------------------------------------------------

namespace {

// The game's handle on a banner. The data sits in a shared BannerState, which the network's list
// and the posted callbacks hold weakly, so letting go of the view ends the banner. They reach its
// events through the state's back pointer `banner`, which is null once the view is gone.
class LocalBannerView final : public BannerView {
public:
    explicit LocalBannerView(std::shared_ptr<BannerState> state) : state_(std::move(state)) {
        state_->banner = this;
    }
    ~LocalBannerView() override {
        // Cleared first, so nothing that runs from here on can reach the events of a view being
        // destroyed.
        state_->banner = nullptr;
        if (!state_->destroyed) destroy();
    }

    const std::string& adUnitId() const override { return state_->adUnitId; }

    // Asks plan() for the outcome straight away and delivers it after the planned delay. The
    // request's owner also governs the banner's later events, until another load replaces it.
    void load(const AdRequest& request) override {
        auto n = state_->network.lock();
        if (!n || state_->destroyed) return;
        n->record(AdFormat::Banner, state_->adUnitId, request);
        const LocalAdNetwork::Impl::LoadPlan p = n->plan(AdFormat::Banner, state_->adUnitId);
        state_->owner = request.owner ? request.owner->lifetime() : nullptr;
        state_->loading = true;
        // A newer load makes older answers void: after two quick calls the numbers are 1 and 2,
        // and the first answer finds 2 in the state and returns.
        const std::uint64_t generation = ++state_->loadGeneration;
        std::weak_ptr<BannerState> weak = state_;
        n->post(p.delay, state_->owner, [weak, generation, error = p.error] {
            auto b = weak.lock();
            if (!b || b->destroyed || b->loadGeneration != generation) return;
            auto net = b->network.lock();
            b->loading = false;
            // A failure leaves `loaded` alone, so an advert from an earlier load stays on screen.
            if (error) {
                if (b->banner && b->banner->events.onLoadFailed) b->banner->events.onLoadFailed(*error);
                return;
            }
            b->loaded = true;
            // Each filled load is a new advert and reports its own impression.
            b->impressed = false;
            // Refreshed before onLoaded, so the handler finds the banner already on screen.
            if (net) net->refreshOverlay();
            if (b->banner && b->banner->events.onLoaded) b->banner->events.onLoaded();
            // Comes after the handler, which may have hidden or destroyed the banner; the check
            // inside then reports nothing.
            reportImpression(b);
        });
    }
    // Showing a banner that has not loaded just sets the flag. The impression is then reported
    // when the load completes.
    void show() override {
        if (state_->destroyed || state_->shown) return;
        state_->shown = true;
        refresh();
        reportImpression(state_);
    }
    void hide() override {
        if (state_->destroyed || !state_->shown) return;
        state_->shown = false;
        refresh();
    }
    void setPosition(AdPosition position) override {
        state_->position = position;
        refresh();
    }
    // Marks the state first, so the refresh at the end drops the banner from the network's list
    // and pending answers find it destroyed. A second call does nothing.
    void destroy() override {
        if (state_->destroyed) return;
        state_->destroyed = true;
        auto n = state_->network.lock();
        if (Object* v = state_->view.get(); v && n && n->engine) n->engine->destroy(*v);
        state_->view.reset();
        if (n) n->refreshOverlay();
    }

    bool loaded() const override { return state_->loaded && !state_->destroyed; }
    bool visible() const override { return state_->loaded && state_->shown && !state_->destroyed; }
    bool destroyed() const override { return state_->destroyed; }
    AdPosition position() const override { return state_->position; }
    // A fixed size comes back as requested, even where the canvas is too small for it; rect()
    // gives the limited one. An adaptive size follows the current safe area and can change with
    // it.
    AdSize size() const override {
        if (!state_->requested.adaptiveFullWidth) return state_->requested;
        const BannerPlacement p = placement();
        return {static_cast<int>(std::lround(p.width)), static_cast<int>(std::lround(p.height)), true};
    }
    AdRect rect() const override { return placement().screen; }

private:
    // Computed afresh on each call, so rect() follows setPosition() and changes of the safe area
    // without a refresh.
    BannerPlacement placement() const {
        auto n = state_->network.lock();
        ScreenRect safe{0, 0, kReferenceWidth, kReferenceHeight};
        if (n && n->engine) safe = n->engine->app().safeArea();
        return placeBanner(state_->requested, state_->position, safe.x, safe.y, safe.width, safe.height);
    }
    void refresh() {
        if (auto n = state_->network.lock()) n->refreshOverlay();
    }
    // A loaded banner on screen for the first time reports its impression and earnings.
    static void reportImpression(const std::shared_ptr<BannerState>& b) {
        if (!b->loaded || !b->shown || b->destroyed || b->impressed) return;
        auto n = b->network.lock();
        if (!n) return;
        // Set when the report is posted, not when it arrives, so hiding and showing again in
        // between does not report twice.
        b->impressed = true;
        std::weak_ptr<BannerState> weak = b;
        n->post(0, b->owner, [weak] {
            auto s = weak.lock();
            if (!s || s->destroyed || !s->banner) return;
            if (s->banner->events.onImpression) s->banner->events.onImpression();
            // The view is checked again because the impression handler may have let go of it.
            if (s->banner && s->banner->events.onPaid)
                s->banner->events.onPaid(AdValue{adValueMicros(AdFormat::Banner), "USD", 1});
        });
    }

    std::shared_ptr<BannerState> state_;
};

std::string sizeLabel(AdSize size) {
    if (size.adaptiveFullWidth) return "adaptive";
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

std::shared_ptr<BannerView> LocalAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    Impl& n = *impl_;
    auto state = std::make_shared<BannerState>();
    state->network = impl_;
    state->number = n.nextBanner++;
    state->adUnitId = adUnitId;
    state->requested = size;
    state->position = position;
    // Without an engine the banner has no object on screen, but its state, loads and events still
    // work; refreshOverlay() and layoutBanner() skip a missing view.
    if (n.engine) {
        n.ensureOverlay();
        Object& view = element(*n.engine, ("Banner_" + std::to_string(state->number)).c_str(), *n.bannerLayer,
                               {0, 0}, {0, 0}, {0, 0}, {0, 0},
                               {static_cast<float>(size.width), static_cast<float>(size.height)});
        std::weak_ptr<BannerState> weak = state;
        // The whole banner is one button. The click is checked when pressed and again when
        // delivered, since the view may go in between.
        button(view, kBannerColour, [weak] {
            auto b = weak.lock();
            if (!b || !b->banner || b->destroyed) return;
            auto net = b->network.lock();
            if (!net) return;
            net->post(0, b->owner, [weak] {
                auto s = weak.lock();
                if (s && s->banner && s->banner->events.onClicked) s->banner->events.onClicked();
            });
        });
        Object& edge = element(*n.engine, "Edge", view, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {8, 0});
        // Stretches the strip over the banner's full height: the anchors run from bottom to top
        // while the size adds 8 units of width.
        if (UiRect* r = edge.getComponent<UiRect>()) r->anchorMax = {0, 1};
        image(edge, kBannerEdge, false);
        // A 300x250 rectangle gets the larger text, a 320x50 strip the smaller. An adaptive banner
        // has height 0 at this point and so also gets the smaller.
        label(*n.engine, view, "Test Ad  " + sizeLabel(size), size.height >= 200 ? 36.0f : 24.0f, kDarkText);
        view.setActive(false);
        state->view = &view;
    }
    // The list holds the state weakly; the local pointer keeps it alive until the view takes it
    // over.
    n.banners.push_back(state);
    n.refreshOverlay();
    return std::make_shared<LocalBannerView>(state);
}

// The pointers are borrowed: each is good only while the holder of that view keeps it.
std::vector<const BannerView*> LocalAdNetwork::banners() const {
    std::vector<const BannerView*> out;
    for (const auto& w : impl_->banners)
        if (auto b = w.lock(); b && !b->destroyed && b->banner) out.push_back(b->banner);
    return out;
}

// --- consent form ----------------------------------------------------------------------------

void LocalAdNetwork::Impl::showConsentForm(std::function<void(std::optional<AdError>)> dismissed) {
    ensureOverlay();
    // An empty callback is replaced by one that does nothing, because an empty formDismissed would
    // mean that no form is up.
    formDismissed = dismissed ? std::move(dismissed) : [](std::optional<AdError>) {};
    // The page flag and the three texts are reset together, as the form may last have been left on
    // the options page.
    managePage = false;
    consentBody1->text = "We and our partners use data to show you adverts";
    consentBody2->text = "that suit you. You can change your choice later.";
    manageLabel->text = "Manage options";
    refreshOverlay();
}

// True accepts personalised adverts, false declines them, and no value closes the form unanswered.
// True and false both count as consent obtained and are stored; they differ in `personalised`.
void LocalAdNetwork::Impl::answerForm(std::optional<bool> answer) {
    if (!formDismissed) return;
    auto dismissed = std::move(formDismissed);
    // A moved-from function need not be empty, and refreshOverlay() reads this one to decide
    // whether the form stays up.
    formDismissed = nullptr;
    if (answer) {
        consentAnswered = true;
        personalised = *answer;
        consent = ConsentStatus::Obtained;
        writeConsent();
    }
    refreshOverlay();
    post(0, consentOwner, [dismissed] { dismissed(std::nullopt); });
}

// --- the player's hands, for tests and scripts ---------------------------------------------------

bool LocalAdNetwork::closeFullScreen() {
    Impl& n = *impl_;
    // Tested here as well as in close(), which returns nothing, so the caller learns whether the
    // advert was closed.
    if (!n.showing || !n.showing->opened || countdownLeft() > 0) return false;
    n.close(false);
    return true;
}

// Presses "Skip (no reward)" for the player: false unless a rewarded advert is open with time left
// on its countdown.
bool LocalAdNetwork::leaveFullScreen() {
    Impl& n = *impl_;
    if (!n.showing || !n.showing->opened || countdownLeft() <= 0 || !rewardedFormat(n.showing->state->format))
        return false;
    n.close(true);
    return true;
}

// Does what the visit button does: the click is posted and the advert stays on screen.
bool LocalAdNetwork::clickFullScreen() {
    Impl& n = *impl_;
    if (!n.showing || !n.showing->opened) return false;
    std::shared_ptr<FullScreenAd> ad = n.showing->ad;
    n.post(0, n.showing->state->owner, [ad] {
        if (ad->events.onClicked) ad->events.onClicked();
    });
    return true;
}

bool LocalAdNetwork::showingConsentForm() const {
    return static_cast<bool>(impl_->formDismissed);
}

// Passing false equals confirming the options page, without turning to that page first.
bool LocalAdNetwork::answerConsentForm(bool consent) {
    if (!impl_->formDismissed) return false;
    impl_->answerForm(consent);
    return true;
}

bool LocalAdNetwork::closeConsentForm() {
    if (!impl_->formDismissed) return false;
    impl_->answerForm(std::nullopt);
    return true;
}

// Builds the overlay if it does not exist yet, so a caller can inspect it before the first advert;
// null without an engine.
Object* LocalAdNetwork::overlay() const {
    if (!impl_->engine) return nullptr;
    return &impl_->ensureOverlay();
}

}  // namespace furrow
