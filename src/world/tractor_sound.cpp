/*
 * Turns the vehicle's speed and pedals into engine pitch and volume each frame, and loops the
 * tool's noise while a hitched tool is moving. smoothedRate_ carries the pitch between frames; 0
 * means that no note is running. Losing the active vehicle controller or disabling this component
 * stops both loops and resets it.
 */
#include "world/tractor_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/kits/vehicle_controller.h"
#include "world/tools_handler.h"

namespace furrow {

namespace {
void stopSource(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get(); a && a->isPlaying()) a->stop();
}
// Called every frame, so play is reached only when the clip is not already running.
void keepLooping(AudioSource& s) {
    s.loop = true;
    if (!s.isPlaying()) s.play();
}
}  // namespace

float TractorSound::rateFor(float speedShare, float throttle, bool pulling) const {
    speedShare = std::clamp(speedShare, 0.f, 1.f);
    throttle = std::clamp(throttle, 0.f, 1.f);
    // The throttle revs the engine up a little even before the wheels turn; a tool drags it down.
    float rate = idleRate + (topRate - idleRate) * speedShare + 0.2f * throttle;
    if (pulling) rate -= 0.12f * throttle;
    return rate;
}

// The larger of speed and throttle sets the loudness, so full throttle at a standstill already
// gives fullVolume.
float TractorSound::volumeFor(float speedShare, float throttle, bool pulling) const {
    float effort = std::max(std::clamp(speedShare, 0.f, 1.f), std::clamp(throttle, 0.f, 1.f));
    if (pulling) effort = std::min(1.f, effort + 0.15f * throttle);
    return idleVolume + (fullVolume - idleVolume) * effort;
}

void TractorSound::Horn() {
    if (AudioSource* h = hornSource.get()) h->play();
}

void TractorSound::update() {
    auto* vehicle = object().getComponent<VehicleController>();
    AudioSource* engineNote = engineSource.get();
    if (!vehicle || !vehicle->activeAndEnabled()) {
        stopSource(engineSource);
        stopSource(toolSource);
        smoothedRate_ = 0;
        return;
    }
    auto* tools = object().getComponent<ToolsHandler>();
    bool pulling = tools && tools->activeTool();
    float speed = std::fabs(vehicle->speed());
    float share = vehicle->maxSpeed > 0 ? speed / vehicle->maxSpeed : 0;
    DriveInput in = vehicle->input();
    // The brake pedal counts as throttle only while the signed speed is below 0.2, which covers
    // standing still and reversing; during faster forward driving it adds no revs.
    float push = std::max(in.throttle, vehicle->speed() < 0.2f ? in.brake : 0.f);
    if (engineNote) {
        keepLooping(*engineNote);
        float want = rateFor(share, push, pulling);
        // An engine does not change note at once: follow within about a fifth of a second.
        float dt = time().unscaledDelta();
        // The first frame takes the target directly instead of gliding up from 0. After that the
        // exponential keeps the pace independent of frame rate: a 0.1 s frame closes about 39% of
        // the gap.
        smoothedRate_ =
            smoothedRate_ <= 0 ? want : smoothedRate_ + (want - smoothedRate_) * (1 - std::exp(-5 * dt));
        engineNote->setPlaybackRate(smoothedRate_);
        engineNote->setVolume(volumeFor(share, push, pulling));
    }
    if (AudioSource* toolNoise = toolSource.get()) {
        if (pulling && speed >= toolMinSpeed) {
            keepLooping(*toolNoise);
            toolNoise->setVolume(std::clamp(0.35f + 0.5f * share, 0.f, 1.f));
            toolNoise->setPlaybackRate(0.8f + 0.6f * std::clamp(share, 0.f, 1.f));
        } else {
            stopSource(toolSource);
        }
    }
}

void TractorSound::onDisable() {
    stopSource(engineSource);
    stopSource(toolSource);
    smoothedRate_ = 0;
}

}  // namespace furrow
