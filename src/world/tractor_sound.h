#pragma once
// The tractor's voice: an engine note whose pitch and loudness follow the
// speed and the throttle (deeper and louder while it pulls a tool), the horn,
// and the hitched tool's own clatter while the tractor moves with it. A parked
// tractor (its controller disabled) is silent.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class VehicleController;
class ToolsHandler;

class TractorSound : public Component {
public:
    Ref<AudioSource> engineSource;
    Ref<AudioSource> hornSource;
    Ref<AudioSource> toolSource;
    float idleRate = 0.8f;  // playback rate of the engine clip at rest
    float topRate = 1.9f;   // at top speed
    float idleVolume = 0.3f;
    float fullVolume = 0.85f;
    float toolMinSpeed = 0.5f;  // m/s; slower than this the tool is quiet

    void Horn();

    // The engine's playback rate and volume for a share of top speed (0..1), a
    // throttle (0..1) and whether a tool is pulled.
    float rateFor(float speedShare, float throttle, bool pulling) const;
    float volumeFor(float speedShare, float throttle, bool pulling) const;

    void update() override;
    void onDisable() override;

    static void describe(ClassBuilder<TractorSound>& c) {
        c.field("engineSource", &TractorSound::engineSource)
            .field("hornSource", &TractorSound::hornSource)
            .field("toolSource", &TractorSound::toolSource)
            .field("idleRate", &TractorSound::idleRate)
            .field("topRate", &TractorSound::topRate)
            .field("idleVolume", &TractorSound::idleVolume)
            .field("fullVolume", &TractorSound::fullVolume)
            .field("toolMinSpeed", &TractorSound::toolMinSpeed)
            .method("Horn", &TractorSound::Horn);
    }

private:
    float smoothedRate_ = 0;
};

}  // namespace furrow
