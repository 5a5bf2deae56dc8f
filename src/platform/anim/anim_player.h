#pragma once
// A player of named clips on a model made of child parts. A clip moves and turns
// parts by keyframes (a leg swings, the head bobs, the body lunges or falls over);
// it loops or plays once and then holds its last pose. Cross-fading blends the
// pose of the clip that was playing into the new one over a given time. It runs
// on the engine's scaled clock, so the same frames give the same poses.
//
//   AnimPlayer& anim = *cow.getComponent<AnimPlayer>();
//   anim.play("walk");
//   anim.crossFade("death", 0.3f);
//   if (!anim.isPlaying("attack")) ...

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// The pose of one part at `time` seconds into its clip, relative to its parent.
struct AnimKey {
    float time = 0;
    Vec3 position;
    Vec3 rotation;  // Euler degrees, as Quat::euler
    static void describe(StructFields<AnimKey>& f) {
        f.field("time", &AnimKey::time)
            .field("position", &AnimKey::position)
            .field("rotation", &AnimKey::rotation);
    }
};

// The keys of one part, named by its path below the player's object ("Legs/FrontLeft").
struct AnimTrack {
    std::string part;
    std::vector<AnimKey> keys;  // in increasing time
    static void describe(StructFields<AnimTrack>& f) {
        f.field("part", &AnimTrack::part).field("keys", &AnimTrack::keys);
    }
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds; a clip's time wraps (looping) or stops here
    bool loop = true;
    std::vector<AnimTrack> tracks;
    static void describe(StructFields<AnimClip>& f) {
        f.field("name", &AnimClip::name)
            .field("length", &AnimClip::length)
            .field("loop", &AnimClip::loop)
            .field("tracks", &AnimClip::tracks);
    }
};

class AnimPlayer : public Component {
public:
    std::vector<AnimClip> clips;
    // Played when the object starts; empty: none.
    std::string playOnStart;
    // Playback speed of every clip (1: as authored).
    float speed = 1;

    // Starts `name` from its beginning, dropping any fade. Playing the clip that is
    // already playing leaves it where it is. False (and one log line per name) for a
    // clip this player does not have.
    bool play(const std::string& name);
    // Blends from the current pose into `name` over `fadeLength` seconds.
    bool crossFade(const std::string& name, float fadeLength = 0.3f);
    void stop();
    // The named clip is current and has not run to its end.
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    bool hasClip(const std::string& name) const { return findClip(name) != nullptr; }
    // The current clip's name ("" when none) and its time in seconds.
    const std::string& currentClip() const;
    float currentTime() const { return current_.time; }
    // 0..1: how far the running cross-fade has gone; 1 without a fade.
    float fadeWeight() const;

    // Moves the clock on by `seconds` and poses the parts (update() does it each frame).
    void advance(float seconds);

    void start() override;
    void update() override;

    static void describe(ClassBuilder<AnimPlayer>& c) {
        c.field("clips", &AnimPlayer::clips)
            .field("playOnStart", &AnimPlayer::playOnStart)
            .field("speed", &AnimPlayer::speed)
            .method("Stop", &AnimPlayer::stop);
    }

private:
    struct Playing {
        int clip = -1;
        float time = 0;
        bool ended = false;
    };
    struct Pose {
        Vec3 position;
        Quat rotation;
    };

    const AnimClip* findClip(const std::string& name) const;
    int indexOf(const std::string& name);
    void step(Playing& p, float seconds);
    Pose sample(const AnimTrack& track, float time) const;
    void apply();

    Playing current_, previous_;
    float fadeLength_ = 0, fadeTime_ = 0;
    bool fading_ = false;
    std::vector<std::string> toldUnknown_;
};

}  // namespace furrow
