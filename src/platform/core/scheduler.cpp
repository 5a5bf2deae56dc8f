/*
 * Runs coroutine sequences and delayed calls from one table of reusable slots, each identified by
 * index and generation. A sequence runs until it awaits; the awaiter then passes its handle back
 * through the thread's current scheduler, which records the wait. resumeDue() moves waits from
 * earlier frames into heaps and lists and wakes those that are due, while resumeEndOfFrame()
 * serves a list of its own. Slots are also chained per owner, so a component's work can be dropped
 * together. Cancelled work leaves entries behind in the queues, which are recognised by their old
 * generation and skipped.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace furrow {

namespace {
// Wake times are sums of frame durations; allow for rounding in those sums.
constexpr double kWakeTolerance = 1e-7;

// An exception_ptr can't be inspected directly; rethrowing it is how its message is reached.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

// Set by resume() for the length of a run and put back afterwards, so awaiters can find the
// scheduler that is running them.
thread_local Scheduler* Scheduler::current_ = nullptr;

namespace {
// An empty name stands for every call made by name; anonymous calls (an empty name)
// are never cancelled by name, only with their owner.
bool matches(const std::string& callName, std::string_view wanted) {
    if (wanted.empty()) return !callName.empty();
    return callName == wanted;
}

WaitQueue queueOf(Clock clock) {
    return clock == Clock::Scaled ? WaitQueue::ScaledTime : WaitQueue::RealTime;
}

std::string seconds(double s) {
    // Four significant digits, not four decimals: 12.3456 prints as 12.35.
    std::ostringstream out;
    out << std::setprecision(4) << s;
    return out.str();
}
}  // namespace

// The handle may belong to a coroutine nested in the sequence, which is why a slot keeps a leaf to
// resume besides the root it owns.
void Task::TimedAwaiter::await_suspend(std::coroutine_handle<> h) {
    Scheduler::current()->suspendTimed(h, clock, seconds);
}
void Task::FrameAwaiter::await_suspend(std::coroutine_handle<> h) {
    Scheduler::current()->suspendFrame(h, endOfFrame);
}
void Task::UntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    Scheduler::current()->suspendUntil(h, std::move(condition));
}

Scheduler::Scheduler(Time& time, Log& log) : time_(time), log_(log) {}

// Coroutine handles don't free their frames, so suspended sequences are destroyed by hand. Delayed
// calls are freed along with the slots.
Scheduler::~Scheduler() {
    for (auto& s : slots_)
        if (s.kind == Kind::Task && s.root) s.root.destroy();
}

// Reuses the slot freed last before growing the table. Growth can move every slot, so a Slot
// reference must not be held across this call.
std::uint32_t Scheduler::allocate(Kind kind, Component* owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.kind = kind;
    s.owner = owner;
    s.runningNow = s.cancelled = false;
    if (kind == Kind::Task)
        ++liveTasks_;
    else
        ++liveCalls_;
    linkOwner(index);
    return index;
}

void Scheduler::release(std::uint32_t index) {
    Slot& s = slots_[index];
    // Must precede the reset below, which wipes the owner and the links needed for unlinking.
    unlinkOwner(index);
    if (s.kind == Kind::Task)
        --liveTasks_;
    else if (s.kind == Kind::Call)
        --liveCalls_;
    // Raising the generation makes old handles and queue entries stale: after slot 5 is released
    // at generation 2, {5, 2} no longer passes current() even when the slot is in use again.
    std::uint32_t generation = s.generation + 1;
    s = Slot{};
    s.generation = generation;
    free_.push_back(index);
}

bool Scheduler::current(std::uint32_t slot, std::uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation && slots_[slot].kind != Kind::Free;
}

std::uint32_t& Scheduler::headOf(Component* owner) {
    return owner->scheduleHead_;
}

// Puts the slot at the front of its owner's doubly linked list, with UINT32_MAX marking either
// end. If the head was 7 and slot 3 is added, the head becomes 3, its next is 7, and 7's previous
// is 3. Slots without an owner are in no list.
void Scheduler::linkOwner(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.owner) return;
    std::uint32_t& head = headOf(s.owner);
    s.prevOfOwner = UINT32_MAX;
    s.nextOfOwner = head;
    if (head != UINT32_MAX) slots_[head].prevOfOwner = index;
    head = index;
}

void Scheduler::unlinkOwner(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.owner) return;
    // No previous slot means this one is the head, so the owner's head moves on instead.
    if (s.prevOfOwner != UINT32_MAX)
        slots_[s.prevOfOwner].nextOfOwner = s.nextOfOwner;
    else
        headOf(s.owner) = s.nextOfOwner;
    if (s.nextOfOwner != UINT32_MAX) slots_[s.nextOfOwner].prevOfOwner = s.prevOfOwner;
    s.prevOfOwner = s.nextOfOwner = UINT32_MAX;
}

// Takes over the coroutine frame and runs it at once up to its first wait. A sequence that never
// waits has ended by the time this returns, and its handle already reads as not running.
TaskHandle Scheduler::start(Task task, Component* owner) {
    if (!task.valid()) return {};
    std::uint32_t index = allocate(Kind::Task, owner);
    Slot& s = slots_[index];
    s.root = task.release();
    s.leaf = s.root;
    // Built before resume(), which may free the slot or move the table and leave s dangling.
    TaskHandle handle{index, s.generation};
    resume(index);
    return handle;
}

// A cancelled sequence counts as stopped even while its last stretch of code is still executing.
bool Scheduler::running(TaskHandle h) const {
    return h.valid() && current(h.slot, h.generation) && slots_[h.slot].kind == Kind::Task &&
           !slots_[h.slot].cancelled;
}

void Scheduler::stop(TaskHandle h) {
    if (!running(h)) return;
    Slot& s = slots_[h.slot];
    if (s.runningNow) {
        // Destroyed once it suspends. Its owner may be freed before then (a scene
        // unloaded from inside the sequence), so let go of the owner now.
        s.cancelled = true;
        // Comes before clearing the owner, because unlinkOwner() does nothing for a slot whose
        // owner is null.
        unlinkOwner(h.slot);
        s.owner = nullptr;
    } else {
        destroyTask(h.slot);
    }
}

void Scheduler::stopAll(Component* owner) {
    // Collect first: ending one sequence's frame runs its destructors, which may
    // stop others of the same owner and so break the walk along the owner's list.
    std::vector<TaskHandle> tasks;
    for (std::uint32_t i = headOf(owner); i != UINT32_MAX; i = slots_[i].nextOfOwner)
        if (slots_[i].kind == Kind::Task) tasks.push_back({i, slots_[i].generation});
    // Sequences already ended by an earlier pass of this loop fail the generation check in stop()
    // and are skipped.
    for (TaskHandle h : tasks) stop(h);
}

void Scheduler::forget(Component* owner) {
    // Sequences go first, so calls scheduled by the destructors of their frames are caught by the
    // walk below.
    stopAll(owner);
    std::uint32_t i = headOf(owner);
    while (i != UINT32_MAX) {
        // Read before release(), which resets the links.
        std::uint32_t next = slots_[i].nextOfOwner;
        if (slots_[i].kind == Kind::Call) release(i);
        i = next;
    }
    compactIfStale();
}

void Scheduler::destroyTask(std::uint32_t index) {
    Task::Handle root = slots_[index].root;
    // The slot is freed before the frame is destroyed, so destructors in the frame that start or
    // stop other work find the table consistent and this sequence gone.
    release(index);
    if (root) root.destroy();
    compactIfStale();
}

void Scheduler::resume(std::uint32_t index) {
    // Runs can nest. If the sequence in slot 2 starts one in slot 5, running_ goes from 2 to 5 and
    // back to 2; without the restore, the first one's next wait would be recorded in the wrong
    // slot.
    Scheduler* previous = current_;
    std::uint32_t previousRunning = running_;
    current_ = this;
    running_ = index;
    // While this is set, stop() only marks the slot, so a frame is not destroyed in the middle of
    // its own execution.
    slots_[index].runningNow = true;
    std::coroutine_handle<> leaf = slots_[index].leaf;
    leaf.resume();
    // The slot vector may have grown while the sequence ran.
    slots_[index].runningNow = false;
    current_ = previous;
    running_ = previousRunning;
    // A sequence cancelled during its run is destroyed whether or not it finished, and an error it
    // ended with is not logged.
    if (slots_[index].cancelled)
        destroyTask(index);
    else
        finishIfDone(index);
}

void Scheduler::finishIfDone(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.root.done()) return;
    // The error lives in the coroutine's frame, so it is turned into text before destroyTask()
    // frees that frame.
    if (s.root.promise().error) {
        std::string what = describe(s.root.promise().error);
        std::string owner = s.owner ? s.owner->describeForLog() : std::string("engine");
        log_.error("Timed sequence of " + owner + " stopped: " + what);
    }
    destroyTask(index);
}

// Copies the slot's generation so the entry can be recognised as stale later, and gives each entry
// its own increasing number.
Scheduler::Entry Scheduler::entryFor(std::uint32_t slot, double wake) {
    return Entry{wake, order_++, slot, slots_[slot].generation};
}

double Scheduler::now(Clock clock) const {
    return clock == Clock::Scaled ? time_.gameTime() : time_.realTime();
}

// Notes the frame in which the wait began, so resumeDue() can hold it back until a later one. A
// zero-second wait begun in frame 10 wakes in frame 11 at the earliest; put straight into a heap,
// a loop of such waits would keep popDue() from ending.
void Scheduler::stage(std::uint32_t slot, double wake, WaitQueue queue) {
    slots_[slot].queue = queue;
    slots_[slot].wake = wake;
    staged_.push_back({entryFor(slot, wake), time_.frameCount(), queue});
}

void Scheduler::suspendTimed(std::coroutine_handle<> leaf, Clock clock, double seconds) {
    Slot& s = slots_[running_];
    s.leaf = leaf;
    // Nothing is queued for a cancelled sequence, since resume() destroys it as soon as it regains
    // control.
    if (s.cancelled) return;
    stage(running_, now(clock) + std::max(0.0, seconds), queueOf(clock));
}

void Scheduler::suspendFrame(std::coroutine_handle<> leaf, bool endOfFrame) {
    Slot& s = slots_[running_];
    s.leaf = leaf;
    if (s.cancelled) return;
    if (endOfFrame) {
        s.queue = WaitQueue::EndOfFrame;
        // Skips staging, so a wait begun during the frame can still end at the close of that same
        // frame.
        endOfFrame_.push_back(entryFor(running_, 0));
    } else {
        stage(running_, 0, WaitQueue::NextFrame);
    }
}

void Scheduler::suspendUntil(std::coroutine_handle<> leaf, std::function<bool()> condition) {
    Slot& s = slots_[running_];
    s.leaf = leaf;
    if (s.cancelled) return;
    // The condition isn't tested here but first in a later frame's resumeDue(), so even one that
    // already holds costs a frame.
    s.until = std::move(condition);
    stage(running_, 0, WaitQueue::Condition);
}

// Negative delays count as zero, and a repeat of zero or less makes the call fire once. As the
// call is staged, it doesn't run before a later frame.
void Scheduler::call(Component* owner, std::string name, Clock clock, double delay, double repeat,
                     std::function<void()> fn) {
    std::uint32_t index = allocate(Kind::Call, owner);
    Slot& s = slots_[index];
    s.name = std::move(name);
    s.fn = std::move(fn);
    s.clock = clock;
    s.repeat = repeat;
    stage(index, now(clock) + std::max(0.0, delay), queueOf(clock));
}

// An empty name cancels the owner's named calls and leaves anonymous ones in place. Heap entries
// of cancelled calls stay until they are popped or compacted away.
void Scheduler::cancelCalls(Component* owner, std::string_view name) {
    if (!owner) return;
    std::uint32_t i = headOf(owner);
    while (i != UINT32_MAX) {
        std::uint32_t next = slots_[i].nextOfOwner;
        if (slots_[i].kind == Kind::Call && matches(slots_[i].name, name)) {
            release(i);
            compactIfStale();
        }
        i = next;
    }
}

bool Scheduler::hasCall(const Component* owner, std::string_view name) const {
    if (!owner) return false;
    for (std::uint32_t i = owner->scheduleHead_; i != UINT32_MAX; i = slots_[i].nextOfOwner)
        if (slots_[i].kind == Kind::Call && matches(slots_[i].name, name)) return true;
    return false;
}

void Scheduler::fire(std::uint32_t index, double due) {
    // Copy what the call needs: the callback may cancel or add calls.
    std::function<void()> fn = slots_[index].fn;
    double repeat = slots_[index].repeat;
    std::uint32_t generation = slots_[index].generation;
    // A one-shot call gives up its slot before running, so hasCall() no longer reports it from
    // inside its own callback. A repeating call keeps the slot, which lets the callback cancel it.
    if (repeat <= 0) release(index);
    try {
        fn();
    } catch (const std::exception& e) {
        log_.error(std::string("Delayed call stopped: ") + e.what());
    } catch (...) {
        log_.error("Delayed call stopped: unknown error");
    }
    // The generation check fails if the callback cancelled this call. With due 2.0 and repeat 0.5,
    // running at 2.1 sets the next call for 2.5, while running at 3.2 sets it for 3.2. Staging
    // limits a call to one firing per frame, however short its interval.
    if (repeat > 0 && current(index, generation)) {
        Slot& s = slots_[index];
        // Due one interval after this call was due, so the rate holds however the
        // frames fall; never earlier than now, so a backlog cannot build up.
        stage(index, std::max(due + repeat, now(s.clock)), queueOf(s.clock));
    }
}

void Scheduler::popDue(Heap& heap, double now) {
    // The tolerance matters for sums such as ten frames of 0.1, which add up to slightly less than
    // 1.0 and would otherwise delay a one-second wait by a frame.
    while (!heap.empty() && heap.top().wake <= now + kWakeTolerance) {
        // Copied and popped before anything runs, because the woken code may cancel work and cause
        // the heap to be rebuilt.
        Entry e = heap.top();
        heap.pop();
        if (!current(e.slot, e.generation)) continue;
        if (slots_[e.slot].kind == Kind::Task)
            resume(e.slot);
        else
            fire(e.slot, e.wake);
    }
}

void Scheduler::resumeDue() {
    // Waits begun before this frame become due now; later ones wait for the next frame.
    std::int64_t frame = time_.frameCount();
    // Waits are appended as frames pass, so those from earlier frames form a prefix and the scan
    // can stop at the first newer one.
    std::size_t ready = 0;
    while (ready < staged_.size() && staged_[ready].frame < frame) ++ready;
    for (std::size_t i = 0; i < ready; ++i) {
        const Staged& st = staged_[i];
        switch (st.queue) {
            case WaitQueue::ScaledTime:
                scaled_.push(st.entry);
                break;
            case WaitQueue::RealTime:
                real_.push(st.entry);
                break;
            case WaitQueue::NextFrame:
                nextFrame_.push_back(st.entry);
                break;
            case WaitQueue::Condition:
                conditions_.push_back(st.entry);
                break;
            case WaitQueue::EndOfFrame:
                endOfFrame_.push_back(st.entry);
                break;
        }
    }
    // Removed before any sequence is resumed, since resumed code appends new waits to staged_.
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(ready));

    std::vector<Entry> due;
    due.swap(nextFrame_);
    // Checked again for each entry: a sequence resumed earlier in this loop may have stopped a
    // later one.
    for (const Entry& e : due)
        if (current(e.slot, e.generation)) resume(e.slot);

    due.clear();
    // Swapping empties the list, so conditions that don't hold yet can be put back for the next
    // frame while this batch is walked.
    due.swap(conditions_);
    for (const Entry& e : due) {
        if (!current(e.slot, e.generation)) continue;
        bool holds = false;
        try {
            holds = slots_[e.slot].until();
        } catch (...) {
            log_.error("Wait condition failed: " + describe(std::current_exception()));
            // A condition that throws ends its own sequence, and the loop goes on with the others.
            stop({e.slot, e.generation});
            continue;
        }
        if (holds) {
            // Cleared before resuming, because the sequence may await another condition, which is
            // stored in this same field and would be lost if cleared afterwards.
            slots_[e.slot].until = nullptr;
            resume(e.slot);
        } else {
            conditions_.push_back(e);
        }
    }

    popDue(scaled_, time_.gameTime());
    popDue(real_, time_.realTime());
}

void Scheduler::resumeEndOfFrame() {
    std::vector<Entry> due;
    // A sequence that awaits the end of the frame again lands in the emptied list and waits for
    // the next call instead of running again in this loop.
    due.swap(endOfFrame_);
    for (const Entry& e : due)
        if (current(e.slot, e.generation)) resume(e.slot);
}

void Scheduler::compactIfStale() {
    // Stopped sleepers leave entries behind in the heaps; rebuild once they dominate.
    std::size_t live = liveTasks_ + liveCalls_;
    std::size_t entries = scaled_.size() + real_.size();
    // Small heaps are left alone. With 5000 entries and 1000 live items the limit is 4004, so the
    // heaps are rebuilt; with 2000 live items it is 8004 and they stay.
    if (entries < 4096 || entries < 4 * (live + 1)) return;
    auto rebuild = [this](Heap& heap) {
        std::vector<Entry> keep;
        keep.reserve(heap.size());
        while (!heap.empty()) {
            // Entries keep their wake times and order numbers, so the rebuild only drops stale
            // ones.
            if (current(heap.top().slot, heap.top().generation)) keep.push_back(heap.top());
            heap.pop();
        }
        heap = Heap(std::greater<Entry>(), std::move(keep));
    };
    rebuild(scaled_);
    rebuild(real_);
}

// Takes a snapshot for display. Cancelled sequences are left out, and an overdue wait shows 0
// seconds left.
std::vector<ScheduledItem> Scheduler::list() const {
    std::vector<ScheduledItem> out;
    for (const Slot& s : slots_) {
        if (s.kind == Kind::Free || s.cancelled) continue;
        ScheduledItem item;
        item.kind = s.kind == Kind::Task ? ScheduledItem::Kind::Sequence : ScheduledItem::Kind::DelayedCall;
        item.owner = s.owner;
        item.ownerName = s.owner ? s.owner->describeForLog() : std::string("engine");
        item.callName = s.name;
        item.waitsIn = s.queue;
        item.repeat = s.repeat;
        if (s.queue == WaitQueue::ScaledTime || s.queue == WaitQueue::RealTime)
            item.secondsLeft =
                std::max(0.0, s.wake - now(s.queue == WaitQueue::ScaledTime ? Clock::Scaled : Clock::Real));
        out.push_back(std::move(item));
    }
    // Groups items by queue, soonest first within each group; the stable sort keeps slot order for
    // ties.
    std::stable_sort(out.begin(), out.end(), [](const ScheduledItem& a, const ScheduledItem& b) {
        if (a.waitsIn != b.waitsIn) return a.waitsIn < b.waitsIn;
        return a.secondsLeft < b.secondsLeft;
    });
    return out;
}

// Yields text such as: delayed call "blink" of Lamp: 1.5 s of game time, then every 0.5 s.
// Anonymous calls leave out the quoted name.
std::string describe(const ScheduledItem& item) {
    std::string text;
    if (item.kind == ScheduledItem::Kind::Sequence)
        text = "sequence of " + item.ownerName;
    else
        text = "delayed call" + (item.callName.empty() ? std::string() : " \"" + item.callName + "\"") +
               " of " + item.ownerName;
    text += ": ";
    switch (item.waitsIn) {
        case WaitQueue::ScaledTime:
            text += seconds(item.secondsLeft) + " s of game time";
            break;
        case WaitQueue::RealTime:
            text += seconds(item.secondsLeft) + " real s";
            break;
        case WaitQueue::NextFrame:
            text += "the next frame";
            break;
        case WaitQueue::EndOfFrame:
            text += "the end of the frame";
            break;
        case WaitQueue::Condition:
            text += "a condition";
            break;
    }
    if (item.repeat > 0) text += ", then every " + seconds(item.repeat) + " s";
    return text;
}

}  // namespace furrow
