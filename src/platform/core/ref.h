#pragma once
// Non-owning references to scene objects and components that can tell whether
// their target still lives. A reference to a destroyed target reads as empty.

#include <memory>
#include <stdexcept>
#include <string>

namespace furrow {

// Shared between a living thing and every reference to it; cleared when it is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Living {
public:
    Living() : life_(std::make_shared<Lifetime>()) {}
    Living(const Living&) : Living() {}  // a copy is a new life
    // An assigned thing keeps its own life, so assigning one to itself changes nothing.
    Living& operator=(const Living&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Living() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<Lifetime> life_;
};

// Thrown when game code reaches through a dead or empty reference. The engine catches it
// around every hook and timed sequence, logs it and carries on with the next one.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object a caller cannot do without: a missing one stops the calling step with a
// logged MissingReference instead of crashing the game.
template <class T>
T& require(T* p, const char* what) {
    if (!p) throw MissingReference(std::string(what) + " is missing");
    return *p;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            life_ = target->lifetime();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target if it still lives, otherwise nullptr.
    T* get() const { return ptr_ && life_->alive ? ptr_ : nullptr; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // True when both name the same target (dead targets included).
    bool sameTarget(const Ref& other) const { return ptr_ == other.ptr_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference not set");
        return *p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace furrow
