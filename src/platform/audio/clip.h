#pragma once
// A sound: a name, a length in seconds and its samples. Samples are produced on
// demand so that long synthesised music costs no memory until it is played.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class AudioClip {
public:
    // `sampleAt(t)` gives the mono sample (-1..1) at `t` seconds, 0 <= t < length.
    AudioClip(std::string name, double length, std::function<float(double)> sampleAt)
        : name_(std::move(name)), length_(length), sampleAt_(std::move(sampleAt)) {}
    // A clip from stored samples at `rate` samples a second.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples, int rate);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    float sample(double t) const { return t >= 0 && t < length_ ? sampleAt_(t) : 0.f; }

private:
    std::string name_;
    double length_;
    std::function<float(double)> sampleAt_;
};

// Clips by name, for the whole process: the game makes its sounds once at start-up.
class AudioLibrary {
public:
    static AudioLibrary& global();
    void add(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace furrow
