/*
 * Eases one property of an object (position, scale, rotation or alpha) from one value to another
 * over time. play() only arms the state; update() then feeds frame time to advance(), which spends
 * the delay, counts loops in cycle_ and hands the result of valueAt() to apply(). finish() is the
 * common end of a finite run, while rewind() and an endless tween's complete() stop without
 * raising onComplete. The Tweens functions drive tweens by id or schedule a delayed call.
 */
#include "platform/kits/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace furrow {

// The input is held to 0..1, but the result is not: OutBack at 0.5 gives about 1.088.
float easeValue(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::OutQuad:
            return t * (2 - t);
        case TweenEase::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case TweenEase::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case TweenEase::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
        case TweenEase::OutBack: {
            // Overshoots the end a little, then settles (a hint that pops in).
            const float c = 1.70158f;
            float u = t - 1;
            return 1 + (c + 1) * u * u * u + c * u * u;
        }
    }
    return t;
}

// ---- Tween ----

void Tween::awake() {
    // Reads the starting pose early, before this tween writes over it.
    base();
}

void Tween::start() {
    if (playOnStart) play();
}

Vec3 Tween::base() {
    // Taken once, so a replayed relative tween starts from the same place instead of adding up; a
    // later change of kind does not read it again.
    if (baseTaken_) return base_;
    baseTaken_ = true;
    Object& o = object();
    switch (kind) {
        case TweenKind::Move:
            base_ = o.localPosition();
            break;
        case TweenKind::Scale:
            base_ = o.localScale();
            break;
        case TweenKind::Rotate:
            base_ = o.localRotation().eulerAngles();
            break;
        case TweenKind::Fade:
            if (auto* img = o.getComponent<Image>())
                base_ = {img->color.a, 0, 0};
            else if (auto* txt = o.getComponent<Text>())
                base_ = {txt->color.a, 0, 0};
            break;
    }
    return base_;
}

void Tween::play() {
    // A stopped tween goes on where it was, its remaining delay included; a fresh or finished one
    // starts over.
    if (fresh_ || done_) {
        fresh_ = done_ = false;
        cycle_ = 0;
        elapsed_ = 0;
        delayLeft_ = std::max(0.0f, delay);
    }
    playing_ = true;
}

void Tween::stop() {
    playing_ = false;
}

void Tween::rewind() {
    playing_ = false;
    // Makes the next play() start over and wait the full delay again.
    fresh_ = true;
    done_ = false;
    cycle_ = 0;
    elapsed_ = 0;
    delayLeft_ = 0;
    apply(valueAt(0));
}

void Tween::complete() {
    if (totalLoops() < 0) {
        // An endless tween has no last loop: end on its `to` value.
        cycle_ = 0;
        elapsed_ = std::max(0.0f, duration);
        apply(valueAt(1));
        playing_ = false;
        fresh_ = true;
        return;
    }
    finish();
}

void Tween::update() {
    if (!playing_) return;
    advance(ignoreTimeScale ? time().unscaledDelta() : time().delta());
}

void Tween::advance(float dt) {
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay is carried on: 0.1 left and a dt of 0.25 leaves 0.15 for the
        // motion.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (duration <= 0) {
        if (totalLoops() < 0) {
            log().error(describeForLog() + ": an endless tween needs a duration above 0; stopped");
            complete();
        } else {
            finish();
        }
        return;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration) {
        // A long frame can cross several loops: 2.5 s at duration 1 counts 2 and keeps 0.5.
        int whole = static_cast<int>(elapsed_ / duration);
        int total = totalLoops();
        if (total >= 0 && cycle_ + whole >= total) {
            finish();
            return;
        }
        cycle_ += whole;
        elapsed_ -= static_cast<float>(whole) * duration;
    }
    apply(valueAt(elapsed_ / duration));
}

void Tween::finish() {
    // The last loop's index, which gives Yoyo its direction: with 2 loops it is 1, a backward
    // pass, so the tween ends on `from`.
    cycle_ = std::max(0, totalLoops() - 1);
    elapsed_ = std::max(0.0f, duration);
    apply(valueAt(1));
    cycle_ = totalLoops();
    playing_ = false;
    done_ = true;
    // Invoked last, with the state settled, so a listener may call play() and the new run is kept.
    onComplete.invoke(*this);
}

Vec3 Tween::valueAt(float t) {
    // Odd loops run backward: at t 0.25 the ease gets 0.75.
    bool backward = loopType == TweenLoop::Yoyo && cycle_ % 2 == 1;
    float u = easeValue(ease, backward ? 1 - t : t);
    Vec3 v = from + (to - from) * u;
    return relative ? base() + v : v;
}

Vec3 Tween::currentValue() const {
    if (applied_) return current_;
    return relative ? base_ + from : from;
}

void Tween::apply(Vec3 v) {
    current_ = v;
    applied_ = true;
    Object& o = object();
    switch (kind) {
        case TweenKind::Move:
            o.setLocalPosition(v);
            break;
        case TweenKind::Scale:
            o.setLocalScale(v);
            break;
        case TweenKind::Rotate:
            o.setLocalRotation(Quat::euler(v));
            break;
        case TweenKind::Fade:
            // Alpha travels in x; an Image is preferred to a Text, and with neither nothing
            // happens.
            if (auto* img = o.getComponent<Image>())
                img->setAlpha(v.x);
            else if (auto* txt = o.getComponent<Text>())
                txt->color.a = v.x;
            break;
    }
}

// ---- Tweens ----

std::vector<Tween*> Tweens::withId(Engine& engine, std::string_view id) {
    std::vector<Tween*> out;
    for (Tween* t : engine.findAll<Tween>(true))
        if (t->id == id && !t->destroyPending()) out.push_back(t);
    return out;
}

namespace {
template <class F>
int forEachWithId(Engine& engine, std::string_view id, F&& f) {
    // The list is gathered before f runs, so an onComplete listener that adds tweens does not
    // disturb the walk. The count is of matching tweens, whether or not f changed them.
    auto tweens = Tweens::withId(engine, id);
    for (Tween* t : tweens) f(*t);
    return static_cast<int>(tweens.size());
}
}  // namespace

int Tweens::play(Engine& engine, std::string_view id) {
    return forEachWithId(engine, id, [](Tween& t) { t.play(); });
}
int Tweens::stop(Engine& engine, std::string_view id) {
    return forEachWithId(engine, id, [](Tween& t) { t.stop(); });
}
int Tweens::rewind(Engine& engine, std::string_view id) {
    return forEachWithId(engine, id, [](Tween& t) { t.rewind(); });
}
int Tweens::restart(Engine& engine, std::string_view id) {
    return forEachWithId(engine, id, [](Tween& t) { t.restart(); });
}
int Tweens::complete(Engine& engine, std::string_view id) {
    return forEachWithId(engine, id, [](Tween& t) { t.complete(); });
}

void Tweens::delayedCall(Component& owner, float seconds, std::function<void()> fn, Clock clock) {
    owner.callLater(clock, seconds, std::move(fn));
}

void Tweens::delayedCall(Engine& engine, float seconds, std::function<void()> fn, Clock clock) {
    // No owner: only the engine's end drops it.
    engine.scheduler().call(nullptr, "", clock, seconds, 0, std::move(fn));
}

}  // namespace furrow
