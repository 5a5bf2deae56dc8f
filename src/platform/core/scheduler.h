#pragma once
// Runs timed sequences and delayed calls. Sleepers are kept in heaps ordered by
// wake time, so a frame costs what it resumes, not what waits.
//
// A wait that begins during frame N ends no earlier than frame N+1, even when its
// duration is zero; a wait for the end of the frame ends in the same frame.

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/task.h"

namespace furrow {

class Component;
class Log;
class Time;

struct TaskHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
};

// Where a waiting sequence or delayed call sits until it is due.
enum class WaitQueue : std::uint8_t {
    ScaledTime,  // a number of seconds of game time
    RealTime,    // a number of real seconds
    NextFrame,
    EndOfFrame,
    Condition,  // until a condition holds, checked once a frame
};

// One live sequence or delayed call, as the scheduler sees it now.
struct ScheduledItem {
    enum class Kind : std::uint8_t { Sequence, DelayedCall };
    Kind kind = Kind::Sequence;
    const Component* owner = nullptr;  // null: started by the engine
    std::string ownerName;             // "engine" without an owner
    std::string callName;              // delayed calls only; empty when anonymous
    WaitQueue waitsIn = WaitQueue::NextFrame;
    double secondsLeft = 0;  // for ScaledTime and RealTime, on that clock
    double repeat = 0;       // delayed calls: interval, 0 for a single call
};
// "sequence of Canvas/Panel (Fader): 0.5 s of game time", for logs and scripts.
std::string describe(const ScheduledItem& item);

class Scheduler {
public:
    Scheduler(Time& time, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the sequence and runs it at once up to its first wait.
    TaskHandle start(Task task, Component* owner);
    bool running(TaskHandle handle) const;
    void stop(TaskHandle handle);
    void stopAll(Component* owner);

    // Delayed calls: `fn` runs after `delay` seconds, then every `repeat` seconds if repeat > 0.
    void call(Component* owner, std::string name, Clock clock, double delay, double repeat,
              std::function<void()> fn);
    // Cancels the calls made by that name; an empty name cancels every named call.
    void cancelCalls(Component* owner, std::string_view name);
    // Ends everything `owner` started: its sequences and all its calls, named or not.
    void forget(Component* owner);
    bool hasCall(const Component* owner, std::string_view name) const;

    // Frame phases, driven by the engine.
    void resumeDue();  // next-frame, condition, timed waits and delayed calls
    void resumeEndOfFrame();

    std::size_t liveSequences() const { return liveTasks_; }
    std::size_t pendingCalls() const { return liveCalls_; }
    // Every live sequence and pending delayed call with what it waits for, soonest first
    // within each queue; a sequence being stopped is left out.
    std::vector<ScheduledItem> list() const;

    // The scheduler whose sequence is running now (used by the awaiters).
    static Scheduler* current() { return current_; }
    void suspendTimed(std::coroutine_handle<> leaf, Clock clock, double seconds);
    void suspendFrame(std::coroutine_handle<> leaf, bool endOfFrame);
    void suspendUntil(std::coroutine_handle<> leaf, std::function<bool()> condition);

private:
    enum class Kind : std::uint8_t { Free, Task, Call };
    struct Slot {
        Kind kind = Kind::Free;
        std::uint32_t generation = 0;
        Component* owner = nullptr;
        std::uint32_t prevOfOwner = UINT32_MAX, nextOfOwner = UINT32_MAX;
        // Task
        Task::Handle root;
        std::coroutine_handle<> leaf;
        std::function<bool()> until;
        bool runningNow = false, cancelled = false;
        // Call
        std::string name;
        std::function<void()> fn;
        Clock clock = Clock::Scaled;
        double repeat = 0;
        // Where it waits now, and until when for a timed wait.
        WaitQueue queue = WaitQueue::NextFrame;
        double wake = 0;
    };
    struct Entry {
        double wake;
        std::uint64_t order;
        std::uint32_t slot, generation;
        bool operator>(const Entry& o) const { return wake != o.wake ? wake > o.wake : order > o.order; }
    };
    struct Staged {
        Entry entry;
        std::int64_t frame;
        WaitQueue queue;
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

    std::uint32_t allocate(Kind kind, Component* owner);
    void release(std::uint32_t slot);
    bool current(std::uint32_t slot, std::uint32_t generation) const;
    Entry entryFor(std::uint32_t slot, double wake);
    void resume(std::uint32_t slot);
    void finishIfDone(std::uint32_t slot);
    void destroyTask(std::uint32_t slot);
    void fire(std::uint32_t slot, double due);
    void popDue(Heap& heap, double now);
    void stage(std::uint32_t slot, double wake, WaitQueue queue);
    double now(Clock clock) const;
    std::uint32_t& headOf(Component* owner);
    void linkOwner(std::uint32_t slot);
    void unlinkOwner(std::uint32_t slot);
    void compactIfStale();

    Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    Heap scaled_, real_;
    std::vector<Entry> nextFrame_, conditions_, endOfFrame_;
    std::vector<Staged> staged_;
    std::uint64_t order_ = 0;
    std::size_t liveTasks_ = 0, liveCalls_ = 0;
    std::uint32_t running_ = UINT32_MAX;

    static thread_local Scheduler* current_;
};

}  // namespace furrow
