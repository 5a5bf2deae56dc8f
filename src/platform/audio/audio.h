#pragma once
// The engine's audio: every enabled source, the global listener volume, and
// the output backend that makes them heard (none when headless).

#include <vector>

#include "platform/engine/engine.h"

namespace furrow {

class AudioSource;

// Turns sources into sound. The desktop front supplies one; headless runs have none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called once a frame after the sources moved on.
    virtual void update(const std::vector<AudioSource*>& sources, float listenerVolume) = 0;
};

class Audio : public EngineService {
public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

    const std::vector<AudioSource*>& sources() const { return sources_; }
    void setOutput(AudioOutput* output) { output_ = output; }

    void add(AudioSource& s);
    void remove(AudioSource& s);

    // Playback follows real time, so it continues while the game is paused.
    void frameStart() override;
    void lateFrame() override;
    // In the background every source falls silent; their places are kept for the return.
    void applicationPaused(bool paused) override;
    bool silenced() const { return silenced_; }

    explicit Audio(Engine& engine) : engine_(engine) {}

private:
    Engine& engine_;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1;
    AudioOutput* output_ = nullptr;
    bool silenced_ = false;
};

// The engine's audio service, created with the engine.
Audio& audioOf(Engine& engine);

}  // namespace furrow
