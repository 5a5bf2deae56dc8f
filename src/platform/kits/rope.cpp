/*
 * Builds a rope out of physics links and, when asked, keeps its two tied bodies within its length.
 * lay() is the one builder: start(), a later enable and attachEnd() reach it, and it first calls
 * clear(), so links_, joints_ and linkLength_ describe one laying at a time. fixedUpdate() then
 * compares the anchors' distance with that length and corrects the velocities of the end bodies,
 * not of the links.
 */
#include "platform/kits/rope.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"
#include "platform/render/mesh.h"

namespace furrow {

RigidBody* Rope::startOf() const {
    if (RigidBody* b = startBody.get()) return b;
    return object().getComponent<RigidBody>();
}

Vec3 Rope::startPoint() const {
    if (RigidBody* b = startOf()) return b->object().position() + b->object().rotation() * startAnchor;
    return object().position() + object().rotation() * startAnchor;
}

Vec3 Rope::endPoint() const {
    if (links_.empty() || !links_.back()) return startPoint();
    const Object& last = *links_.back();
    return last.position() + last.rotation() * Vec3{0, linkLength_ * 0.5f, 0};
}

Vec3 Rope::endAnchorPoint() const {
    if (RigidBody* b = endBody.get()) return b->object().position() + b->object().rotation() * endAnchor;
    return endPoint();
}

void Rope::fixedUpdate() {
    RigidBody* a = startOf();
    RigidBody* b = endBody.get();
    if (!inextensible || !a || !b || links_.empty()) return;
    Vec3 gap = endAnchorPoint() - startPoint();
    float span = gap.length(), limit = length();
    // A slack rope exerts nothing; the tiny-span test also guards the division by span below.
    if (span <= limit || span < 1e-4f) return;
    float invA = a->isKinematic ? 0.f : 1.f / std::max(a->mass, 1e-4f);
    float invB = b->isKinematic ? 0.f : 1.f / std::max(b->mass, 1e-4f);
    // Two kinematic ends leave nothing to move and would make the divisor 0.
    if (invA + invB <= 0) return;
    Vec3 along = gap / span;
    // Stop the ends moving apart and take back a fifth of the stretch each step.
    float apart = dot(b->velocity() - a->velocity(), along);
    // Negative means closing: 0.1 over the length with a 0.02 s step asks for -0.2 * 0.1 / 0.02 =
    // -1 per second.
    float wanted = -0.2f * (span - limit) / time().fixedDelta();
    if (apart <= wanted) return;
    // The lighter body moves more: masses 1 and 3 with 1.5 to correct give an impulse of 1.125, so
    // their speeds change by 1.125 and 0.375.
    float impulse = (apart - wanted) / (invA + invB);
    a->addForce(along * (impulse * invA), ForceMode::VelocityChange);
    b->addForce(along * (-impulse * invB), ForceMode::VelocityChange);
}

std::vector<Vec3> Rope::linkPositions() const {
    std::vector<Vec3> out;
    for (auto& l : links_)
        if (l) out.push_back(l->position());
    return out;
}

void Rope::start() {
    started_ = true;
    lay();
}

void Rope::onEnable() {
    // Enabling before start() lays nothing, since start() will; later enables rebuild what
    // onDisable() cleared.
    if (started_) lay();
}

void Rope::onDisable() {
    clear();
}

void Rope::attachEnd(RigidBody* body, Vec3 anchor) {
    endBody = body;
    endAnchor = anchor;
    // Before start() or while disabled the new end is only stored, and the next lay() uses it.
    if (started_ && activeAndEnabled()) lay();
}

physics_detail::JointRec* Rope::join(RigidBody& a, Vec3 pivotA, RigidBody* b, Vec3 pivotB) {
    auto j = std::make_unique<physics_detail::JointRec>();
    j->kind = physics_detail::JointKind::Point;
    j->a = &a;
    j->b = b;
    j->pivotA = pivotA;
    j->pivotB = pivotB;
    // The world takes ownership of the joint; the returned pointer is kept so clear() can remove
    // it.
    return physicsOf(engine()).world().addJoint(std::move(j));
}

void Rope::clear() {
    // Joints go first, as they point at the links' bodies.
    if (Physics* p = engine().service<Physics>())
        for (auto* j : joints_) p->world().removeJoint(j);
    joints_.clear();
    for (auto& l : links_)
        if (Object* o = l.get()) {
            // Out of the world now, gone at the end of the frame.
            o->setActive(false);
            engine().destroy(*o);
        }
    links_.clear();
}

void Rope::lay() {
    clear();
    int n = std::clamp(linkCount, 1, 200);
    Vec3 from = startPoint();
    RigidBody* end = endBody.get();
    Vec3 to = end ? end->object().position() + end->object().rotation() * endAnchor
                  : from - Vec3::up() * std::max(freeLength, 0.01f);
    Vec3 gap = to - from;
    float span = std::max(gap.length(), 0.01f);
    Vec3 dir = gap.length() > 1e-4f ? gap / gap.length() : -Vec3::up();
    // Anchors 4 apart with slack 1.05 and 8 links give links 0.525 long set 0.5 apart, so they
    // overlap at first and the spare length can sag.
    float length = end ? span * std::max(slack, 1.f) : span;
    linkLength_ = length / static_cast<float>(n);
    float spacing = span / static_cast<float>(n);
    Quat along = Quat::fromTo(Vec3::up(), dir);

    RigidBody* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        Object& l = engine().createObject("Link " + std::to_string(i), &object());
        l.setPosition(from + dir * (spacing * (static_cast<float>(i) + 0.5f)));
        l.setRotation(along);
        l.setLocalScale(Vec3::one());
        auto& body = l.addComponent<RigidBody>();
        body.mass = linkMass;
        body.layer = BodyLayer::Debris;
        body.drag = 0.2f;
        body.angularDrag = 1;
        auto& shape = l.addComponent<CapsuleCollider>();
        shape.radius = linkRadius;
        shape.height = std::max(linkLength_, 2 * linkRadius);
        auto& mesh = l.addComponent<Mesh>();
        mesh.shape = MeshShape::Capsule;
        mesh.size = {2 * linkRadius, linkLength_, 2 * linkRadius};
        mesh.color = color;
        // Local up runs from start to end, so each link's bottom joins the top of the one before
        // it, and the first link's bottom joins the start.
        Vec3 bottom{0, -linkLength_ * 0.5f, 0}, top{0, linkLength_ * 0.5f, 0};
        if (previous)
            joints_.push_back(join(body, bottom, previous, top));
        else
            joints_.push_back(join(body, bottom, startOf(), startAnchor));
        links_.emplace_back(&l);
        previous = &body;
    }
    if (end && previous) joints_.push_back(join(*previous, Vec3{0, linkLength_ * 0.5f, 0}, end, endAnchor));
}

}  // namespace furrow
