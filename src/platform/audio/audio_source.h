#pragma once
// A player of one clip at a time. Playback runs on real time, whatever the
// game's time scale, and needs no audio device: the engine advances the
// position every frame, and an output backend (the desktop's sound card) reads
// the same state to make it heard.

#include <memory>
#include <string>

#include "platform/audio/clip.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// In files a clip is named: "clip": "click".
using ClipRef = std::shared_ptr<AudioClip>;

template <>
struct FieldType<ClipRef> {
    static std::string name() { return "clip name"; }
    static void read(const Json& j, ClipRef& v, BindContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.error("expected a clip name, found " + jsonTypeName(j));
            return;
        }
        v = AudioLibrary::global().find(j.get<std::string>());
        if (!v) ctx.error("no clip named \"" + j.get<std::string>() + "\"");
    }
    static Json write(const ClipRef& v) { return v ? Json(v->name()) : Json(nullptr); }
};

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    // Speed of playback: 2 plays the clip twice as fast and an octave higher.
    float playbackRate = 1;

    void play();  // from the start
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Playing position in seconds within the clip.
    double time() const { return position_; }
    void setTime(double t) { position_ = t < 0 ? 0 : t; }
    void setVolume(float v) { volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // Kept within 1/16..16; a rate of 0 or below would freeze the clip.
    void setPlaybackRate(float r) { playbackRate = r < 0.0625f ? 0.0625f : (r > 16 ? 16 : r); }
    float effectiveRate() const {
        return playbackRate < 0.0625f ? 0.0625f : (playbackRate > 16 ? 16 : playbackRate);
    }
    // How many times the clip was started with play() (for tests and tools).
    int playCount() const { return playCount_; }

    // Engine side: moves the position on by `seconds` of real time at the playback rate.
    void advance(double seconds);

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<AudioSource>& c) {
        c.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("playbackRate", &AudioSource::playbackRate);
    }

private:
    bool playing_ = false, paused_ = false;
    double position_ = 0;
    int playCount_ = 0;
};

}  // namespace furrow
