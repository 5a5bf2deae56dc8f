/*
 * Queues events and clears under one mutex and commits them to the table in batches. A job goes
 * from post or postClear into jobs_, is swapped out and committed with the mutex released, and its
 * result waits in done_ until take moves it out. Running counts of posted, completed and taken
 * jobs tell take when to stop waiting and outstanding how much is left.
 */
#include "platform/sdk/analytics/event_writer.h"

namespace furrow {

EventWriter::EventWriter(std::unique_ptr<EventTable> table, bool ownThread) : table_(std::move(table)) {
    if (ownThread) thread_ = std::thread([this] { run(); });
}

EventWriter::~EventWriter() {
    if (!thread_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!jobs_.empty()) commitWaiting(lock);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void EventWriter::post(double time, std::string name, std::string params) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Job job;
        job.event.time = time;
        job.event.name = std::move(name);
        job.event.params = std::move(params);
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    wake_.notify_one();
}

void EventWriter::postClear() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Job job;
        job.clear = true;
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    wake_.notify_one();
}

void EventWriter::take(std::vector<Result>& out, bool waitForAll) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
        if (!jobs_.empty()) commitWaiting(lock);
    } else if (waitForAll) {
        // Fixed before waiting, so later posts cannot prolong the wait: with 5 posted, it ends at
        // completed_ 5 even if posted_ has reached 7.
        const std::uint64_t target = posted_;
        finished_.wait(lock, [&] { return completed_ >= target; });
    }
    taken_ += done_.size();
    for (auto& r : done_) out.push_back(std::move(r));
    done_.clear();
}

std::size_t EventWriter::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(posted_ - taken_);
}

void EventWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is committed
        commitWaiting(lock);
    }
}

void EventWriter::commitWaiting(std::unique_lock<std::mutex>& lock) {
    std::vector<Job> batch;
    std::vector<Result> results;
    // Taking the whole queue at once leaves jobs_ empty for posts made during the commit; they
    // form the next batch.
    batch.swap(jobs_);
    lock.unlock();
    commit(batch, results);
    lock.lock();
    // Each job yields exactly one result, and both are recorded under the same lock, so a woken
    // take finds the results it waited for.
    completed_ += batch.size();
    for (auto& r : results) done_.push_back(std::move(r));
    finished_.notify_all();
}

// Jobs A, B, clear, C become appendAll(A, B), clear, appendAll(C), with results in that order. A
// failed append gives each event of its run the same error, and later jobs still run.
void EventWriter::commit(std::vector<Job>& batch, std::vector<Result>& results) {
    std::vector<StoredEvent> run;
    std::vector<std::int64_t> ids;
    auto flushRun = [&] {
        if (run.empty()) return;
        std::string error;
        bool ok = table_->appendAll(run, ids, error);
        for (std::size_t i = 0; i < run.size(); ++i) {
            Result r;
            r.name = std::move(run[i].name);
            if (ok)
                r.id = ids[i];
            else
                r.error = error;
            results.push_back(std::move(r));
        }
        run.clear();
    };
    // Events between two clears go in together; a clear keeps its place among them.
    for (auto& job : batch) {
        if (!job.clear) {
            run.push_back(std::move(job.event));
            continue;
        }
        flushRun();
        Result r;
        r.clear = true;
        table_->clear(r.error);
        results.push_back(std::move(r));
    }
    flushRun();
}

}  // namespace furrow
