/*
 * Plays the game's sound through SDL. Once open() has installed this object as the engine's
 * output, update() passes the current sources to the mixer, while SDL pulls mixed samples through
 * callback() on its own audio thread. The mixer is therefore shared by both sides.
 */
#include "app/desktop/audio_out.h"

#include <string>

#ifdef FURROW_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace furrow::desktop {

namespace {
#ifdef FURROW_HAS_ALSA
// ALSA prints every failed probe of a missing card to stderr; the game says it once itself.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// SDL's sound drivers write straight to stderr while they look for a device; they stay
// quiet while this lives.
class QuietProbe {
public:
    QuietProbe() {
#ifdef FURROW_HAS_ALSA
        snd_lib_error_set_handler(&quietAlsa);
#endif
    }
    // A null handler gives ALSA its default error printing back.
    ~QuietProbe() {
#ifdef FURROW_HAS_ALSA
        snd_lib_error_set_handler(nullptr);
#endif
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;
};
}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

void SdlAudioOutput::open(Engine& engine) {
    engine_ = &engine;
    QuietProbe quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine.log().info(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    // Set before the device is tried, so close() shuts the subsystem down even when no device
    // opens.
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    // Only the frequency may differ from the request; SDL converts the rest, so the callback can
    // rely on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        engine.log().info(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    rate_ = have.freq;
    audioOf(engine).setOutput(this);
    // SDL opens devices paused, so no callback runs before rate_ is set.
    SDL_PauseAudioDevice(device_, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    engine.log().info("sound: " + std::string(driver ? driver : "?") + " at " + std::to_string(rate_) +
                      " Hz");
}

// Works after a partly failed open() and when called twice, since each step checks and clears its
// own state.
void SdlAudioOutput::close() {
    if (engine_) audioOf(*engine_).setOutput(nullptr);
    engine_ = nullptr;
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

void SdlAudioOutput::update(const std::vector<AudioSource*>& sources, float listenerVolume) {
    mixer_.update(sources, listenerVolume);
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes make 1024 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    out->mixer_.mix(reinterpret_cast<float*>(stream), frames, out->rate_);
}

}  // namespace furrow::desktop
