#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the
// engine's scheduler between frames.
//
//   Task Fader::fade() {
//       co_await Seconds{1};       // scaled game time
//       co_await RealSeconds{0.5}; // unaffected by the time scale
//       co_await NextFrame{};
//       co_await Until{[&] { return done; }};
//       co_await otherSequence();  // runs another sequence to its end
//   }

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/coroutine.h"

// How a sequence hands over to the one it awaits and back. 1: await_suspend returns the
// next coroutine and the compiler jumps to it (a tail call). 0: the awaited sequence is
// started, and its parent resumed, by plain calls; for WebAssembly, whose tail calls
// this compiler cannot emit. Every file of a program must be built with the same value.
#ifndef FURROW_SYMMETRIC_TRANSFER
#if defined(__EMSCRIPTEN__)
#define FURROW_SYMMETRIC_TRANSFER 0
#else
#define FURROW_SYMMETRIC_TRANSFER 1
#endif
#endif

namespace furrow {

// Scaled game time, or real time that ignores the time scale.
enum class Clock : std::uint8_t { Scaled, Real };

// Waits, as small values.
struct Seconds {
    double value;
};
struct RealSeconds {
    double value;
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
    std::function<bool()> condition;
};

class Scheduler;

// The two forms lay out a sequence's promise differently; each has a namespace of its
// own, so that files built with different forms fail to link rather than mix.
#if FURROW_SYMMETRIC_TRANSFER
inline namespace handover_by_tail_call {
#else
inline namespace handover_by_call {
#endif

struct SubtaskAwaiter;

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#if FURROW_SYMMETRIC_TRANSFER
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
#else
        void await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            // Ended inside the call that started it: that call lets the parent go on.
            if (p.startingInline || !p.continuation) return;
            std::coroutine_handle<> parent = p.continuation;
            // The parent may destroy this frame as it goes on: nothing here is touched after.
            parent.resume();
        }
#endif
        void await_resume() noexcept {}
    };

    // Awaiters that park the sequence in the scheduler.
    struct TimedAwaiter {
        Clock clock;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    struct FrameAwaiter {
        bool endOfFrame;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    struct UntilAwaiter {
        std::function<bool()> condition;
        bool await_ready() { return condition(); }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
#if !FURROW_SYMMETRIC_TRANSFER
        // True while the awaiting parent is still inside the call that started this one.
        bool startingInline = false;
#endif

        Task get_return_object() {
            return Task(Handle::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept {
            return {};
        }
        FinalAwaiter final_suspend() noexcept {
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            error = std::current_exception();
        }

        TimedAwaiter await_transform(Seconds s) {
            return {Clock::Scaled, s.value};
        }
        TimedAwaiter await_transform(RealSeconds s) {
            return {Clock::Real, s.value};
        }
        FrameAwaiter await_transform(NextFrame) {
            return {false};
        }
        FrameAwaiter await_transform(EndOfFrame) {
            return {true};
        }
        UntilAwaiter await_transform(Until u) {
            return {std::move(u.condition)};
        }
        SubtaskAwaiter await_transform(Task&& t);
    };

private:
    friend struct SubtaskAwaiter;
    Handle h_;
};

// Awaiting another sequence runs it inline until it ends.
struct SubtaskAwaiter {
    Task task;
    bool await_ready() const noexcept { return !task.h_ || task.h_.done(); }
#if FURROW_SYMMETRIC_TRANSFER
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
        task.h_.promise().continuation = parent;
        return task.h_;
    }
#else
    // Runs the sub-sequence up to its first wait. False (the parent goes on at once) when
    // it ended meanwhile; otherwise its end resumes the parent.
    bool await_suspend(std::coroutine_handle<> parent) {
        Task::promise_type& p = task.h_.promise();
        p.continuation = parent;
        p.startingInline = true;
        task.h_.resume();
        if (task.h_.done()) return false;
        p.startingInline = false;
        return true;
    }
#endif
    void await_resume() {
        if (task.h_ && task.h_.promise().error) std::rethrow_exception(task.h_.promise().error);
    }
};

inline SubtaskAwaiter Task::promise_type::await_transform(Task&& t) {
    return SubtaskAwaiter{std::move(t)};
}

}  // inline namespace
}  // namespace furrow
