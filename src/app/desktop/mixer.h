#pragma once
// Mixes the playing audio sources into stereo samples. The game thread hands
// over a snapshot each frame (update); the sound card's thread mixes from that
// snapshot (mix), moving each voice on by the samples it played, so playback
// stays smooth between frames. Clips are pure functions of time, safe to sample
// from either thread, and each voice keeps its clip alive.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_source.h"

namespace furrow::desktop {

class Mixer {
public:
    // Game thread: the sources as they stand after this frame.
    void update(const std::vector<AudioSource*>& sources, float listenerVolume);
    // Sound thread: `frames` interleaved stereo float frames at `rate` samples a second.
    void mix(float* out, int frames, int rate);

    std::size_t voices() const;

private:
    struct Voice {
        std::uintptr_t source = 0;
        int playCount = 0;
        ClipRef clip;
        double position = 0;
        float gain = 1;
        double rate = 1;  // clip seconds per second of output
        bool loop = false;
        bool finished = false;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace furrow::desktop
