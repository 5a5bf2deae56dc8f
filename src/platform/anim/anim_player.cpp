/*
 * Poses child parts from keyframes. play() and crossFade() choose the current clip and pose it at
 * once; after that update() calls advance(), which moves the clip times on, and apply() samples
 * the tracks and writes the local transforms. During a fade the outgoing clip lives on in
 * previous_ and is stepped and blended too. Both are kept as indices into the public clips list,
 * so that list must not shrink or be reordered while a clip is current.
 */
#include "platform/anim/anim_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace furrow {

namespace {
Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Normalised blend along the shorter arc; close enough to a slerp for keyframes
// a fraction of a second apart.
Quat mix(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same turn. With a = (0,0,0,1) and b = (0,0,0,-1), d is
    // -1 and the flip keeps the result at a; without it the halfway sum would be zero and could
    // not be normalised.
    float s = d < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t};
    return q.normalized();
}
}  // namespace

const AnimClip* AnimPlayer::findClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

int AnimPlayer::indexOf(const std::string& name) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    if (std::find(toldUnknown_.begin(), toldUnknown_.end(), name) == toldUnknown_.end()) {
        toldUnknown_.push_back(name);
        log().error(describeForLog() + ": no clip named \"" + name + "\"");
    }
    return -1;
}

bool AnimPlayer::play(const std::string& name) {
    int i = indexOf(name);
    if (i < 0) return false;
    // Cleared before the check below, so playing the current clip in mid-fade ends the fade and
    // leaves its time alone.
    fading_ = false;
    if (current_.clip == i && !current_.ended) return true;
    current_ = Playing{i, 0, false};
    apply();
    return true;
}

bool AnimPlayer::crossFade(const std::string& name, float fadeLength) {
    int i = indexOf(name);
    if (i < 0) return false;
    if (current_.clip == i && !current_.ended) return true;
    // With nothing to blend from, or no fade time, the clip starts at full weight. This also keeps
    // fadeLength_ above zero for the division in fadeWeight().
    if (current_.clip < 0 || fadeLength <= 0) {
        fading_ = false;
        current_ = Playing{i, 0, false};
    } else {
        // Only one outgoing clip is kept, so a fade begun during another drops the oldest. An
        // ended clip can be faded from and holds its last pose.
        previous_ = current_;
        current_ = Playing{i, 0, false};
        fading_ = true;
        fadeLength_ = fadeLength;
        fadeTime_ = 0;
    }
    apply();
    return true;
}

void AnimPlayer::stop() {
    // The parts stay as last posed; with no current clip, apply() leaves them alone.
    current_ = Playing{};
    fading_ = false;
}

bool AnimPlayer::isPlaying(const std::string& name) const {
    return current_.clip >= 0 && !current_.ended &&
           clips[static_cast<std::size_t>(current_.clip)].name == name;
}

bool AnimPlayer::isPlaying() const {
    return current_.clip >= 0 && !current_.ended;
}

const std::string& AnimPlayer::currentClip() const {
    static const std::string none;
    return current_.clip >= 0 ? clips[static_cast<std::size_t>(current_.clip)].name : none;
}

float AnimPlayer::fadeWeight() const {
    return fading_ ? std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
}

void AnimPlayer::step(Playing& p, float seconds) {
    if (p.clip < 0 || p.ended) return;
    const AnimClip& c = clips[static_cast<std::size_t>(p.clip)];
    p.time += seconds;
    if (c.length <= 0) {
        p.time = 0;
        p.ended = !c.loop;
    } else if (c.loop) {
        // The remainder copes with a step longer than the clip: 2.5 seconds into a 1 second loop
        // gives 0.5.
        p.time = std::fmod(p.time, c.length);
    } else if (p.time >= c.length) {
        p.time = c.length;
        p.ended = true;
    }
}

AnimPlayer::Pose AnimPlayer::sample(const AnimTrack& track, float t) const {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (t <= k.front().time) return {k.front().position, Quat::euler(k.front().rotation)};
    for (std::size_t i = 1; i < k.size(); ++i) {
        // For keys at 1 and 3 seconds, t = 1.5 gives u = 0.25. Rotations blend along the shorter
        // arc, so a key pair from 0 to 360 degrees shows no turn; a full spin needs keys in
        // between.
        if (t < k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float u = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
            return {mix(k[i - 1].position, k[i].position, u),
                    mix(Quat::euler(k[i - 1].rotation), Quat::euler(k[i].rotation), u)};
        }
    }
    return {k.back().position, Quat::euler(k.back().rotation)};
}

void AnimPlayer::apply() {
    if (current_.clip < 0) return;
    const AnimClip& now = clips[static_cast<std::size_t>(current_.clip)];
    const AnimClip* before =
        fading_ && previous_.clip >= 0 ? &clips[static_cast<std::size_t>(previous_.clip)] : nullptr;
    const float w = fadeWeight();
    // Only the new clip's tracks are written. A part that only the old clip moved stays where it
    // was when the fade began.
    for (const AnimTrack& track : now.tracks) {
        Object* part = track.part.empty() ? &object() : object().find(track.part);
        if (!part || track.keys.empty()) continue;
        Pose to = sample(track, current_.time);
        if (before) {
            // The part's pose in the old clip, or where it stands now when that clip leaves it alone.
            Pose from{part->localPosition(), part->localRotation()};
            for (const AnimTrack& old : before->tracks)
                if (old.part == track.part && !old.keys.empty()) from = sample(old, previous_.time);
            to = {mix(from.position, to.position, w), mix(from.rotation, to.rotation, w)};
        }
        part->setLocalPosition(to.position);
        part->setLocalRotation(to.rotation);
    }
}

void AnimPlayer::advance(float seconds) {
    // Speed scales the fade as well: at speed 2 a 0.3 second fade takes 0.15 seconds.
    seconds *= speed;
    if (fading_) {
        step(previous_, seconds);
        fadeTime_ += seconds;
    }
    step(current_, seconds);
    // Runs even after the clip has ended, so a keyed part moved by other code is put back each
    // frame until stop().
    apply();
    if (fading_ && fadeTime_ >= fadeLength_) fading_ = false;
}

void AnimPlayer::start() {
    // A clip chosen before the object starts takes precedence over playOnStart.
    if (!playOnStart.empty() && current_.clip < 0) play(playOnStart);
}

void AnimPlayer::update() {
    advance(time().delta());
}

}  // namespace furrow
