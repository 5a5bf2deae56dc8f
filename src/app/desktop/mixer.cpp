/*
 * Turns the game's playing sources into voices and sums them into stereo. update rebuilds the
 * voice list on each call and carries over the mixer's own position where a playback goes on; mix
 * advances those positions as it samples. Both hold mutex_ while they touch voices_.
 */
#include "app/desktop/mixer.h"

#include <algorithm>
#include <cmath>

namespace furrow::desktop {

namespace {
// The mixer follows its own clock between frames; it jumps to the game's position
// only when they disagree by more than this (a seek, or a long stall).
constexpr double kResync = 0.25;
}  // namespace

void Mixer::update(const std::vector<AudioSource*>& sources, float listenerVolume) {
    std::vector<Voice> next;
    next.reserve(sources.size());
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources) {
        if (!s || !s->isPlaying() || !s->clip || s->clip->length() <= 0) continue;
        Voice v;
        // The address is only an identity and is not followed, so a voice may outlast its source.
        v.source = reinterpret_cast<std::uintptr_t>(s);
        v.playCount = s->playCount();
        v.clip = s->clip;
        v.position = s->time();
        v.gain = std::clamp(s->volume, 0.f, 1.f) * listenerVolume;
        v.loop = s->loop;
        v.rate = s->effectiveRate();
        auto same = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& o) {
            return o.source == v.source && o.playCount == v.playCount && o.clip == v.clip;
        });
        if (same != voices_.end()) {
            double length = v.clip->length();
            double drift = std::fabs(same->position - v.position);
            // A loop's ends meet: in a 10 s clip, 9.9 against 0.1 is a drift of 0.2, not 9.8, and
            // stays within kResync.
            if (v.loop) drift = std::min(drift, length - drift);
            if (same->finished && !v.loop) continue;  // played out here; the game catches up
            if (drift <= kResync) v.position = same->position;
        }
        next.push_back(std::move(v));
    }
    voices_.swap(next);
}

void Mixer::mix(float* out, int frames, int rate) {
    // Silence comes first, as voices are added on top and a bad rate returns early.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
    if (rate <= 0) return;
    double step = 1.0 / rate;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished) continue;
        double length = v.clip->length();
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // fmod keeps the overshoot past the end, so the loop stays in time. The length is
                // above zero because update skips empty clips.
                v.position = std::fmod(v.position, length);
            }
            float s = v.clip->sample(v.position) * v.gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            v.position += step * v.rate;
        }
    }
    // Clamped only after the whole sum, since voices that fit one by one can pass 1 together.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

std::size_t Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace furrow::desktop
