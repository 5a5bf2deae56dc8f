/*
 * Wraps stored samples as a clip that is read by time, and keeps clips by name in one process-wide
 * library.
 */
#include "platform/audio/clip.h"

namespace furrow {

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int rate) {
    // Taken before samples is moved from: 22050 samples at rate 44100 last 0.5 s. A rate of 0 or
    // below gives length 0, so sample() stays silent without calling the lambda.
    double length = rate > 0 ? static_cast<double>(samples.size()) / rate : 0;
    auto data = std::make_shared<std::vector<float>>(std::move(samples));
    return std::make_shared<AudioClip>(std::move(name), length, [data, rate](double t) {
        auto i = static_cast<std::size_t>(t * rate);
        return i < data->size() ? (*data)[i] : 0.f;
    });
}

AudioLibrary& AudioLibrary::global() {
    static AudioLibrary library;
    return library;
}

void AudioLibrary::add(std::shared_ptr<AudioClip> clip) {
    // A clip with the same name is replaced, but holders of the old one keep it alive.
    if (clip) clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    return out;
}

}  // namespace furrow
