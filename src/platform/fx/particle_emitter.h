#pragma once
// A small particle emitter: confetti over a panel, a burst of stars or coins,
// dust behind a wheel. Particles are simulated on the engine's scaled clock with
// a seeded generator, so the same frames give the same particles, headless too,
// and nothing moves while the time scale is 0. The desktop front draws them:
// world particles in the 3D view, interface particles over the interface.
//
//   ParticleEmitter& fx = *panel.getComponent<ParticleEmitter>();
//   fx.play();            // bursts fire on the emitter's own clock
//   fx.particles();       // what is alive now
//
// In scene files (every field optional):
//   {"type": "ParticleEmitter", "fields": {"bursts": [{"time": 0, "count": 80}],
//    "lifetime": [1.5, 2.5], "speed": [300, 600], "spread": 35, "gravity": [0, -600, 0],
//    "shape": "Confetti", "space": "Interface", "colors": ["#ff4d4d", "#ffd23f"]}}

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// Coin: a gold disc that flips as it flies.
enum class ParticleShape { Quad, Star, Confetti, Puff, Coin };
enum class ParticleSpace { World, Interface };

template <>
struct EnumNames<ParticleShape> {
    static const std::vector<std::pair<ParticleShape, const char*>>& list() {
        static const std::vector<std::pair<ParticleShape, const char*>> names{
            {ParticleShape::Quad, "Quad"},
            {ParticleShape::Star, "Star"},
            {ParticleShape::Confetti, "Confetti"},
            {ParticleShape::Puff, "Puff"},
            {ParticleShape::Coin, "Coin"}};
        return names;
    }
};

template <>
struct EnumNames<ParticleSpace> {
    static const std::vector<std::pair<ParticleSpace, const char*>>& list() {
        static const std::vector<std::pair<ParticleSpace, const char*>> names{
            {ParticleSpace::World, "World"}, {ParticleSpace::Interface, "Interface"}};
        return names;
    }
};

// A non-negative amount picked at random between `min` and `max` for each particle.
// Written as one number (always that) or [min, max].
struct FloatRange {
    float min = 0, max = 0;
    float pick(SeededRandom& rng) const { return max > min ? rng.range(min, max) : min; }
};

// A non-negative amount (a time, a rate, an angle).
struct Amount {
    float value = 0;
    operator float() const { return value; }
};

// Values at evenly spaced points of a particle's life, from birth to death, blended
// between; empty: the particle keeps its starting value. Numbers must be >= 0.
struct LifeCurve {
    std::vector<float> keys;
    float at(float t) const;
};

// `count` particles at once, `time` seconds into each cycle of the emitter.
struct ParticleBurst {
    Amount time;
    std::uint32_t count = 10;
    static void describe(StructFields<ParticleBurst>& f) {
        f.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
    }
};

template <>
struct FieldType<FloatRange> {
    static std::string name() { return "number >= 0 or [min, max]"; }
    static void read(const Json& j, FloatRange& v, BindContext& ctx);
    static Json write(const FloatRange& v);
};
template <>
struct FieldType<Amount> {
    static std::string name() { return "number >= 0"; }
    static void read(const Json& j, Amount& v, BindContext& ctx);
    static Json write(const Amount& v) { return v.value; }
};
template <>
struct FieldType<LifeCurve> {
    static std::string name() { return "list of numbers >= 0"; }
    static void read(const Json& j, LifeCurve& v, BindContext& ctx);
    static Json write(const LifeCurve& v) { return v.keys; }
};

struct Particle {
    Vec3 position;  // world metres, or canvas units from the element's centre (y up)
    Vec3 velocity;
    float age = 0, life = 1;
    float size = 1;           // at birth, before the size curve
    float angle = 0;          // degrees, about the view direction
    float spin = 0;           // degrees per second
    float flutter = 0;        // confetti: the phase of its tumble
    Color color{1, 1, 1, 1};  // at birth, before the colour curve
};

class ParticleEmitter : public Component {
public:
    // The most particles one emitter ever holds, whatever maxParticles says.
    static constexpr std::uint32_t kHardCap = 10000;
    // Moving further than this in one frame raises no particles from ratePerMetre.
    static constexpr float kTeleportDistance = 5;

    bool playOnEnable = true;
    bool looping = false;
    Amount duration{1};      // seconds of one cycle (rate and bursts repeat each cycle)
    Amount startDelay{0};    // seconds between play() and the first cycle
    Amount rate{0};          // particles per second while a cycle runs
    Amount ratePerMetre{0};  // particles per metre the emitter travels (world space)
    std::vector<ParticleBurst> bursts;
    FloatRange lifetime{1, 1};
    FloatRange speed{1, 1};
    Vec3 direction{0, 1, 0};  // in the emitter's own axes
    Amount spread{30};        // degrees off `direction`, at most
    Vec3 area{0, 0, 0};       // half size of the box particles start in, in the emitter's axes
    Vec3 gravity{0, 0, 0};    // world axes (interface: canvas units, y up)
    Amount drag{0};           // share of speed lost per second
    FloatRange size{0.2f, 0.2f};
    LifeCurve sizeOverLife;
    std::vector<Color> colors;         // each particle takes one at random; none: white
    std::vector<Color> colorOverLife;  // multiplies the particle's colour over its life
    FloatRange spin{0, 0};             // degrees per second, either way round
    ParticleShape shape = ParticleShape::Quad;
    ParticleSpace space = ParticleSpace::World;
    std::uint32_t maxParticles = 256;
    std::uint32_t seed = 1;

    // Starts a new run from the beginning (keeping particles already in the air).
    void play();
    // Stops emitting; particles in the air live out their lives.
    void stop();
    // Removes every particle at once and stops.
    void clear();
    // Emits `count` particles now (as many as the cap leaves room for).
    void emit(int count);

    bool emitting() const { return emitting_; }
    // Emitting or still showing particles.
    bool alive() const { return emitting_ || !particles_.empty(); }
    // Has played at least once since it was enabled.
    bool hasPlayed() const { return played_; }
    const std::vector<Particle>& particles() const { return particles_; }
    std::uint64_t emittedTotal() const { return emitted_; }
    // The particle's size and colour now, after the curves.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Moves every particle on by `seconds` of game time and emits what is due
    // (update() does it each frame with the scaled frame time).
    void advance(float seconds);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    static void describe(ClassBuilder<ParticleEmitter>& c);

private:
    void spawn(std::uint32_t count);
    void emitDue(float from, float to);
    void emitWholeCycles(float cycles, float cycle);
    std::uint32_t cap() const;

    std::vector<Particle> particles_;
    SeededRandom rng_{1};
    bool emitting_ = false;
    bool played_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float carry_ = 0;  // the part of a particle the rate has earned but not yet emitted
    std::uint64_t runs_ = 0;
    std::uint64_t emitted_ = 0;
    Vec3 lastPosition_;
    bool havePosition_ = false;
};

// The emitters of one engine that are enabled on active objects, in the order they
// were enabled, for whoever draws them. Empty costs nothing.
struct ParticleEmitters {
    std::vector<ParticleEmitter*> live;
    static ParticleEmitters& of(EngineCore& engine);
};

}  // namespace furrow
