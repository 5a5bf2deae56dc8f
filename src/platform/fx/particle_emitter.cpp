/*
 * Simulates short-lived particles, decides how many are born each frame, and reads the emitter's
 * settings from JSON. update passes scaled frame time to advance, which first moves and removes
 * the existing particles, then uses up the start delay and walks through the cycle. emitDue and
 * emitWholeCycles turn that time into counts, sharing carry_ for the fractions, and spawn creates
 * the particles within the cap. The random values come from rng_, which play reseeds, so the order
 * of draws decides how a run looks.
 */
#include "platform/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_core.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace furrow {

namespace {

// Leaves `out` untouched on failure and reports through ctx, so callers can simply return. The
// 1e30 limit keeps the cast to float in range.
bool readAmount(const Json& j, float& out, BindContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number >= 0, found " + jsonTypeName(j));
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) {
        ctx.error("the number " + jsonForMessage(j) + " is out of range");
        return false;
    }
    if (d < 0) {
        ctx.error("expected a number >= 0, found " + jsonForMessage(j));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// A unit vector at most `spreadDegrees` off `axis`, evenly over the cone's cap.
Vec3 inCone(Vec3 axis, float spreadDegrees, SeededRandom& rng) {
    Vec3 a = axis.length() > 1e-6f ? axis.normalized() : Vec3{0, 1, 0};
    // Beyond 180 degrees the cosine would rise again and narrow the cone. Equal steps of cosine
    // cover equal areas of a sphere, so c is drawn evenly: at 60 degrees cosMax is 0.5, and a draw
    // of 0.5 gives c = 0.75, about 41 degrees off.
    float cosMax = std::cos(std::min(spreadDegrees, 180.f) * 0.01745329f);
    float c = 1 - rng.unit() * (1 - cosMax);
    float s = std::sqrt(std::max(0.f, 1 - c * c));
    float turn = rng.unit() * 6.2831853f;
    // Any two axes square to `a`.
    Vec3 helper = std::fabs(a.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = cross(helper, a).normalized();
    Vec3 v = cross(a, u);
    return a * c + u * (s * std::cos(turn)) + v * (s * std::sin(turn));
}

Color blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The value of evenly spaced keys at 0..1.
template <class T, class Lerp>
T sample(const std::vector<T>& keys, float t, Lerp lerp) {
    // keys must not be empty, as size() - 1 would wrap round. With three keys, t = 0.75 gives x =
    // 1.5, halfway between keys 1 and 2. At t = 1 the index is held at 1, so i + 1 stays inside
    // and the blend lands on the last key.
    if (keys.size() == 1) return keys.front();
    float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(keys.size() - 1);
    auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

}  // namespace

void FieldType<FloatRange>::read(const Json& j, FloatRange& v, BindContext& ctx) {
    if (j.is_array()) {
        if (j.size() != 2) {
            ctx.error("expected [min, max], found " + jsonForMessage(j));
            return;
        }
        float lo = 0, hi = 0;
        if (!readAmount(j[0], lo, ctx) || !readAmount(j[1], hi, ctx)) return;
        if (lo > hi) {
            ctx.error("the range " + jsonForMessage(j) + " has its min above its max");
            return;
        }
        v = {lo, hi};
        return;
    }
    float x = 0;
    if (readAmount(j, x, ctx)) v = {x, x};
}

Json FieldType<FloatRange>::write(const FloatRange& v) {
    if (v.min == v.max) return v.min;
    return Json::array({v.min, v.max});
}

void FieldType<Amount>::read(const Json& j, Amount& v, BindContext& ctx) {
    float x = 0;
    if (readAmount(j, x, ctx)) v.value = x;
}

void FieldType<LifeCurve>::read(const Json& j, LifeCurve& v, BindContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected a list of numbers >= 0, found " + jsonTypeName(j));
        return;
    }
    // Collected apart, so one bad entry leaves the old curve whole. An empty list is accepted, and
    // at() then returns 1.
    std::vector<float> keys;
    for (const Json& k : j) {
        float x = 0;
        if (!readAmount(k, x, ctx)) return;
        keys.push_back(x);
    }
    v.keys = std::move(keys);
}

float LifeCurve::at(float t) const {
    if (keys.empty()) return 1;
    return sample(keys, t, [](float a, float b, float f) { return a + (b - a) * f; });
}

ParticleEmitters& ParticleEmitters::of(EngineCore& engine) {
    return engine.instances().state<ParticleEmitters>();
}

std::uint32_t ParticleEmitter::cap() const {
    return std::min(maxParticles, kHardCap);
}

// Timing, carry and travel state start over, so movement before this call raises no particles.
// runs_ is not reset on disable, so a panel shown again gets the next run's numbers.
void ParticleEmitter::play() {
    // Each run draws its own numbers, the same for the same seed and run.
    rng_.reseed((static_cast<std::uint64_t>(seed) << 20) ^ (runs_ * 0x9e3779b97f4a7c15ull));
    ++runs_;
    emitting_ = true;
    played_ = true;
    delayLeft_ = startDelay;
    cycleTime_ = 0;
    carry_ = 0;
    havePosition_ = false;
}

void ParticleEmitter::stop() {
    emitting_ = false;
}

void ParticleEmitter::clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEmitter::emit(int count) {
    // Tested before the cast, which would turn -1 into over four billion. This works while stopped
    // too, and leaves played_ as it is.
    if (count > 0) spawn(static_cast<std::uint32_t>(count));
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    return p.size * sizeOverLife.at(p.life > 0 ? p.age / p.life : 1);
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    if (colorOverLife.empty()) return p.color;
    Color k = sample(colorOverLife, p.life > 0 ? p.age / p.life : 1, blend);
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

void ParticleEmitter::spawn(std::uint32_t count) {
    // maxParticles may be lowered below the number in the air; an unguarded unsigned subtraction
    // would then wrap to a huge room.
    std::uint32_t room =
        cap() > particles_.size() ? cap() - static_cast<std::uint32_t>(particles_.size()) : 0;
    count = std::min(count, room);
    if (count == 0) return;
    // World particles take the object's position and rotation at birth and fly free of it
    // afterwards. Interface particles stay in local coordinates, hence the zero origin and
    // identity turn.
    bool world = space == ParticleSpace::World;
    Vec3 origin = world ? object().position() : Vec3{};
    Quat turn = world ? object().rotation() : Quat::identity();
    particles_.reserve(particles_.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Particle p;
        Vec3 local{area.x * rng_.range(-1.f, 1.f), area.y * rng_.range(-1.f, 1.f),
                   area.z * rng_.range(-1.f, 1.f)};
        p.position = origin + turn * local;
        p.velocity = turn * inCone(direction, spread, rng_) * speed.pick(rng_);
        p.life = lifetime.pick(rng_);
        p.size = size.pick(rng_);
        p.angle = rng_.range(0.f, 360.f);
        p.spin = spin.pick(rng_) * (rng_.unit() < 0.5f ? -1.f : 1.f);
        p.flutter = rng_.range(0.f, 6.2831853f);
        if (!colors.empty())
            p.color = colors[static_cast<std::size_t>(rng_.range(0, static_cast<int>(colors.size())))];
        particles_.push_back(p);
    }
    emitted_ += count;
}

// Emits what the rate and bursts owe for the cycle time from `from` to `to`.
void ParticleEmitter::emitDue(float from, float to) {
    // The end is left out so that adjoining spans fire a burst once: one at 0.1 belongs to
    // 0.1..0.2, not to 0..0.1. A burst at or past the cycle's end does not fire.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) spawn(b.count);
    // At rate 10, 0.25 s with nothing carried gives 2.5: two are born and 0.5 is kept.
    carry_ += rate * (to - from);
    if (carry_ >= 1) {
        float whole = std::floor(carry_);
        carry_ -= whole;
        // A huge rate fills the cap; the count must not overflow on its way there.
        spawn(static_cast<std::uint32_t>(std::min(whole, static_cast<float>(kHardCap))));
    }
}

void ParticleEmitter::advance(float dt) {
    if (dt <= 0) return;
    // The particles in the air first, so the new ones start where they are born.
    float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1;
    // The last particle fills a removed one's place and i stays put, so the moved one still gets
    // its step. Removal is cheap, but the order is not kept.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // keep stops at 0, so strong drag halts a particle instead of reversing it. It also damps
        // the gravity just added.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
        p.flutter += dt * 9.f;
        ++i;
    }
    if (!emitting_) return;

    // Runs ahead of the delay check, so travel during the start delay gathers in carry_ and is
    // emitted once a cycle runs.
    if (ratePerMetre > 0 && space == ParticleSpace::World) {
        Vec3 at = object().position();
        float moved = havePosition_ ? (at - lastPosition_).length() : 0;
        // A jump that far in one frame is the object being placed, not driven.
        if (moved < kTeleportDistance) carry_ += ratePerMetre * moved;
        lastPosition_ = at;
        havePosition_ = true;
    }
    float left = dt;
    if (delayLeft_ > 0) {
        // The delay may end within a step: with 0.05 s to wait and a step of 0.08 s, the cycle
        // gets 0.03 s.
        float wait = std::min(delayLeft_, left);
        delayLeft_ -= wait;
        left -= wait;
        if (left <= 0) return;
    }
    // The floor keeps a duration of 0 from causing a division by zero below.
    float cycle = std::max(duration.value, 1e-3f);
    // At most three passes: the rest of this cycle, the whole cycles at once, the start of the
    // last one. Walking a long step cycle by cycle would never end once `left - cycle == left`.
    float toEnd = std::max(cycle - cycleTime_, 0.f);
    if (left < toEnd) {
        emitDue(cycleTime_, cycleTime_ + left);
        cycleTime_ += left;
        return;
    }
    emitDue(cycleTime_, cycle);
    left -= toEnd;
    if (!looping) {
        cycleTime_ = cycle;
        emitting_ = false;
        return;
    }
    cycleTime_ = 0;
    // With a 1 s cycle, cycleTime_ at 0.8 and a step of 2.5 s, 0.2 ended the first cycle. Of the
    // 2.3 left, two whole cycles go here and 0.3 starts the last.
    if (left >= cycle) {
        emitWholeCycles(std::floor(left / cycle), cycle);
        left = std::fmod(left, cycle);
    }
    if (left > 0) {
        emitDue(0, left);
        cycleTime_ = left;
    }
}

// What `cycles` whole cycles owe, emitted together: the particles of one frame are all born
// at its end anyway, and the cap bounds the count.
void ParticleEmitter::emitWholeCycles(float cycles, float cycle) {
    // Summed and multiplied as double, then capped before the cast, so large bursts over many
    // cycles cannot overflow the count. Bursts spawn first and so take room before the rate does.
    double perCycle = 0;
    for (const ParticleBurst& b : bursts)
        if (b.time >= 0 && b.time < cycle) perCycle += b.count;
    spawn(static_cast<std::uint32_t>(std::min(perCycle * cycles, static_cast<double>(kHardCap))));
    float owed = carry_ + rate * cycle * cycles;
    // The negated test also catches a NaN. An infinite total would make the subtraction below NaN
    // and spoil carry_ until the next play.
    if (!(owed < static_cast<float>(kHardCap))) {
        // So many that the cap is full: no fraction is worth keeping.
        carry_ = 0;
        spawn(kHardCap);
        return;
    }
    float whole = std::floor(owed);
    carry_ = owed - whole;
    spawn(static_cast<std::uint32_t>(whole));
}

void ParticleEmitter::onEnable() {
    // The list holds bare pointers, so the entry must be erased in onDisable or onDestroy before
    // the emitter goes.
    ParticleEmitters::of(core()).live.push_back(this);
    if (playOnEnable) play();
}

void ParticleEmitter::onDisable() {
    std::erase(ParticleEmitters::of(core()).live, this);
    // A panel shown again starts its effect afresh.
    particles_.clear();
    emitting_ = false;
    // If enabled again without playing, the empty emitter then counts as waiting, not done, for
    // SelfDestroyingEffect.
    played_ = false;
}

void ParticleEmitter::onDestroy() {
    std::erase(ParticleEmitters::of(core()).live, this);
}

void ParticleEmitter::update() {
    if (!emitting_ && particles_.empty()) return;
    advance(time().delta());
}

void ParticleEmitter::describe(ClassBuilder<ParticleEmitter>& c) {
    // These strings are the field names scene files use, so renaming one breaks files that set it.
    c.field("playOnEnable", &ParticleEmitter::playOnEnable)
        .field("looping", &ParticleEmitter::looping)
        .field("duration", &ParticleEmitter::duration)
        .field("startDelay", &ParticleEmitter::startDelay)
        .field("rate", &ParticleEmitter::rate)
        .field("ratePerMetre", &ParticleEmitter::ratePerMetre)
        .field("bursts", &ParticleEmitter::bursts)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("area", &ParticleEmitter::area)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("size", &ParticleEmitter::size)
        .field("sizeOverLife", &ParticleEmitter::sizeOverLife)
        .field("colors", &ParticleEmitter::colors)
        .field("colorOverLife", &ParticleEmitter::colorOverLife)
        .field("spin", &ParticleEmitter::spin)
        .field("shape", &ParticleEmitter::shape)
        .field("space", &ParticleEmitter::space)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("seed", &ParticleEmitter::seed)
        .method("play", &ParticleEmitter::play)
        .method("stop", &ParticleEmitter::stop)
        .method("clear", &ParticleEmitter::clear)
        .method("emit", &ParticleEmitter::emit);
}

}  // namespace furrow
