#pragma once
// Tweens and delayed calls.
//
// A Tween animates one property of its object from `from` to `to`: the local
// position (Move), the local scale (Scale), the local angles in degrees (Rotate),
// or the alpha of the object's Image (or Text) colour (Fade, value in x). Scene
// files configure them; the game plays them by id:
//
//   Tweens::play(engine, "JoystickHint");    // every tween with that id
//   Tweens::rewind(engine, "JoystickHint");  // back to the start, halted
//
// Delayed calls on the real clock fire while the game is paused (time scale 0):
//
//   Tweens::delayedCall(*this, 0.5f, [this] { resetButton->interactable = true; });

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

enum class TweenKind { Move, Scale, Rotate, Fade };
enum class TweenLoop { Restart, Yoyo };
enum class TweenEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack
};

template <>
struct EnumNames<TweenKind> {
    static const std::vector<std::pair<TweenKind, const char*>>& list() {
        static const std::vector<std::pair<TweenKind, const char*>> n{{TweenKind::Move, "Move"},
                                                                      {TweenKind::Scale, "Scale"},
                                                                      {TweenKind::Rotate, "Rotate"},
                                                                      {TweenKind::Fade, "Fade"}};
        return n;
    }
};

template <>
struct EnumNames<TweenLoop> {
    static const std::vector<std::pair<TweenLoop, const char*>>& list() {
        static const std::vector<std::pair<TweenLoop, const char*>> n{{TweenLoop::Restart, "Restart"},
                                                                      {TweenLoop::Yoyo, "Yoyo"}};
        return n;
    }
};

template <>
struct EnumNames<TweenEase> {
    static const std::vector<std::pair<TweenEase, const char*>>& list() {
        static const std::vector<std::pair<TweenEase, const char*>> n{
            {TweenEase::Linear, "Linear"},         {TweenEase::InQuad, "InQuad"},
            {TweenEase::OutQuad, "OutQuad"},       {TweenEase::InOutQuad, "InOutQuad"},
            {TweenEase::InCubic, "InCubic"},       {TweenEase::OutCubic, "OutCubic"},
            {TweenEase::InOutCubic, "InOutCubic"}, {TweenEase::InOutSine, "InOutSine"},
            {TweenEase::OutBack, "OutBack"}};
        return n;
    }
};

// The eased fraction of t in [0, 1].
float easeValue(TweenEase ease, float t);

class Tween : public Component {
public:
    std::string id;
    TweenKind kind = TweenKind::Move;
    Vec3 from, to;
    // From and to are added to the value the object had when the tween woke (its
    // object first active), so a bobbing arrow bobs wherever it was placed.
    bool relative = false;
    float duration = 1;  // seconds per play from one end to the other
    float delay = 0;     // seconds before each play() takes effect
    int loops = 1;       // plays in a row; -1 forever
    TweenLoop loopType = TweenLoop::Restart;
    TweenEase ease = TweenEase::Linear;
    bool ignoreTimeScale = false;  // runs on real time, also while the game is paused
    bool playOnStart = false;
    Event onComplete;  // after the last loop (never for endless ones)

    // Plays on from where it stopped; from the start once it has completed or was rewound.
    void play();
    // Halts where it is.
    void stop();
    // Halts and puts the object back at the start value.
    void rewind();
    void restart() {
        rewind();
        play();
    }
    // Jumps to the end value of the last loop.
    void complete();

    bool isPlaying() const { return playing_; }
    bool isComplete() const { return done_; }
    int loopsDone() const { return cycle_; }
    // The value last applied to the object (the start value before the tween ran).
    Vec3 currentValue() const;

    void awake() override;
    void start() override;
    void update() override;

    void Play() { play(); }
    void Stop() { stop(); }
    void Rewind() { rewind(); }
    void Restart() { restart(); }
    void Complete() { complete(); }

    static void describe(ClassBuilder<Tween>& c) {
        c.field("id", &Tween::id)
            .field("kind", &Tween::kind)
            .field("from", &Tween::from)
            .field("to", &Tween::to)
            .field("relative", &Tween::relative)
            .field("duration", &Tween::duration)
            .field("delay", &Tween::delay)
            .field("loops", &Tween::loops)
            .field("loopType", &Tween::loopType)
            .field("ease", &Tween::ease)
            .field("ignoreTimeScale", &Tween::ignoreTimeScale)
            .field("playOnStart", &Tween::playOnStart)
            .field("onComplete", &Tween::onComplete)
            .method("Play", &Tween::Play)
            .method("Stop", &Tween::Stop)
            .method("Rewind", &Tween::Rewind)
            .method("Restart", &Tween::Restart)
            .method("Complete", &Tween::Complete);
    }

private:
    void advance(float dt);
    void finish();
    void apply(Vec3 v);
    Vec3 valueAt(float t);  // t in [0, 1] of the current loop
    Vec3 base();
    int totalLoops() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }

    Vec3 base_, current_;
    bool baseTaken_ = false;
    bool applied_ = false;
    bool playing_ = false;
    bool fresh_ = true;  // the next play() starts from the beginning
    bool done_ = false;
    float delayLeft_ = 0;
    float elapsed_ = 0;  // within the current loop
    int cycle_ = 0;      // loops finished
};

// The kit's operations over the running game.
class Tweens {
public:
    // Each acts on every tween with that id (on active and inactive objects) and
    // returns how many it found.
    static int play(Engine& engine, std::string_view id);
    static int stop(Engine& engine, std::string_view id);
    static int rewind(Engine& engine, std::string_view id);
    static int restart(Engine& engine, std::string_view id);
    static int complete(Engine& engine, std::string_view id);
    static std::vector<Tween*> withId(Engine& engine, std::string_view id);

    // Runs fn after `seconds` (real time unless told otherwise). Dropped when the owner
    // is destroyed; its sequences stopping with a deactivation does not affect it.
    static void delayedCall(Component& owner, float seconds, std::function<void()> fn,
                            Clock clock = Clock::Real);
    // Owned by the kit: survives scene loads and lives as long as the engine.
    static void delayedCall(Engine& engine, float seconds, std::function<void()> fn,
                            Clock clock = Clock::Real);
};

}  // namespace furrow
