#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"

namespace furrow {

Audio& audioOf(Engine& engine) {
    if (Audio* a = engine.service<Audio>()) return *a;
    return engine.addService(std::make_unique<Audio>(engine));
}

void Audio::add(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void Audio::remove(AudioSource& s) {
    std::erase(sources_, &s);
}

void Audio::frameStart() {
    double dt = engine_.time().unscaledDelta();
    // Copy: a source may stop and leave the list as it reaches its end.
    auto playing = sources_;
    for (AudioSource* s : playing) s->advance(dt);
}

void Audio::lateFrame() {
    if (output_) output_->update(silenced_ ? std::vector<AudioSource*>{} : sources_, listenerVolume_);
}

void Audio::applicationPaused(bool paused) {
    silenced_ = paused;
    // No frame runs in the background, so the output hears of it now.
    lateFrame();
}

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    position_ = 0;
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::advance(double seconds) {
    if (!playing_ || paused_ || !clip) return;
    position_ += seconds * effectiveRate();
    double length = clip->length();
    if (position_ < length) return;
    if (loop && length > 0) {
        while (position_ >= length) position_ -= length;
    } else {
        // A finished clip rests at its end, so a wait for its end can see it.
        playing_ = false;
        position_ = length;
    }
}

void AudioSource::onEnable() {
    audioOf(engine()).add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    audioOf(engine()).remove(*this);
    // A disabled source falls silent.
    playing_ = false;
    paused_ = false;
}

}  // namespace furrow
