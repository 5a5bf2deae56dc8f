#pragma once
// The game's sound on the computer's audio device.

#include <SDL.h>

#include "app/desktop/mixer.h"
#include "platform/audio/audio.h"

namespace furrow::desktop {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override;
    // Opens the default device and installs itself as the engine's output. Without a
    // device the game runs silent and the log says so once.
    void open(Engine& engine);
    void close();

    void update(const std::vector<AudioSource*>& sources, float listenerVolume) override;

private:
    static void callback(void* self, Uint8* stream, int bytes);

    Engine* engine_ = nullptr;
    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    bool started_ = false;
};

}  // namespace furrow::desktop
