#pragma once
// The analytics events' writer: the one user of the events table's connection while
// it runs, on a thread of its own where the host has threads.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/host.h"
#include "platform/store/event_table.h"

namespace furrow {

// Commits the events handed to it on a thread of its own, batching those that
// arrive while a commit runs into one transaction. Its results are taken on the
// frame thread. Without a thread it commits in the caller's thread, in the same
// order: what waits goes in as one transaction when results are taken, and what is
// still waiting when it is destroyed.
class EventWriter {
public:
    struct Result {
        bool clear = false;   // the result of a clear, not of an event
        std::string name;     // the event's
        std::int64_t id = 0;  // its row; 0: not stored
        std::string error;    // why not
    };

    explicit EventWriter(std::unique_ptr<EventTable> table, bool ownThread = kHostHasThreads);
    // Commits whatever is still waiting, then stops the thread.
    ~EventWriter();
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    void post(double time, std::string name, std::string params);
    // Removes every stored event, after the events posted before it.
    void postClear();
    // Moves the results finished so far to `out`; with `waitForAll`, first waits until
    // everything posted before the call has been done. Without a thread, everything
    // posted is done here first either way.
    void take(std::vector<Result>& out, bool waitForAll);
    // Posted and not yet taken.
    std::size_t outstanding() const;

private:
    struct Job {
        bool clear = false;
        StoredEvent event;
    };
    void run();
    // Commits the jobs waiting now as one batch. Called with the lock held; lets it go meanwhile.
    void commitWaiting(std::unique_lock<std::mutex>& lock);
    void commit(std::vector<Job>& batch, std::vector<Result>& results);

    std::unique_ptr<EventTable> table_;  // the writer thread's alone
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<Job> jobs_;
    std::vector<Result> done_;
    std::uint64_t posted_ = 0, completed_ = 0, taken_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // not started without a thread of its own
};

}  // namespace furrow
