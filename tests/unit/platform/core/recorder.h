#pragma once
// Shared helpers for the engine core tests: an engine fixture that steps a
// virtual clock, a component that writes "name:hook" into a journal, and a few
// ways to read that journal back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace furrow::coretest {

using Journal = std::vector<std::string>;

// Writes "name:hook" for every hook. An action can be attached to any hook by
// name ("update", "start", ...); it runs after the line is written.
class Recorder : public Component {
public:
    Recorder(Journal* journal, std::string name, int order = 0)
        : journal_(journal), name_(std::move(name)), order_(order) {}

    int executionOrder() const override { return order_; }
    const std::string& name() const { return name_; }

    void on(const std::string& hook, std::function<void(Recorder&)> action) {
        actions_[hook] = std::move(action);
    }
    // fixedUpdate is written only when asked (it is always counted).
    bool recordFixed = false;
    int fixedUpdates = 0;
    int updates = 0;

    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void fixedUpdate() override {
        ++fixedUpdates;
        hit("fixedUpdate", recordFixed);
    }
    void update() override {
        ++updates;
        hit("update");
    }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }

private:
    void hit(const std::string& hook, bool record = true) {
        if (record) journal_->push_back(name_ + ":" + hook);
        auto it = actions_.find(hook);
        if (it != actions_.end() && it->second) {
            auto action = it->second;  // the action may replace itself
            action(*this);
        }
    }

    Journal* journal_;
    std::string name_;
    int order_;
    std::map<std::string, std::function<void(Recorder&)>> actions_;
};

// The hooks written for `name`, in order ("awake", "onEnable", ...).
inline std::vector<std::string> hooksOf(const Journal& j, std::string_view name) {
    std::vector<std::string> out;
    std::string prefix = std::string(name) + ":";
    for (const auto& line : j)
        if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
    return out;
}

// The lines whose hook part is `hook`, in order ("A:awake", "B:awake", ...).
inline std::vector<std::string> linesWithHook(const Journal& j, std::string_view hook) {
    std::vector<std::string> out;
    std::string suffix = ":" + std::string(hook);
    for (const auto& line : j)
        if (line.ends_with(suffix)) out.push_back(line);
    return out;
}

inline int countOf(const std::vector<std::string>& v, std::string_view what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}

// Index of the first `line` in the journal, or -1.
inline int indexOf(const Journal& j, std::string_view line) {
    auto it = std::find(j.begin(), j.end(), line);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

// Index of the last line with `hook`, or -1.
inline int lastIndexWithHook(const Journal& j, std::string_view hook) {
    std::string suffix = ":" + std::string(hook);
    for (int i = static_cast<int>(j.size()) - 1; i >= 0; --i)
        if (j[static_cast<std::size_t>(i)].ends_with(suffix)) return i;
    return -1;
}
inline int firstIndexWithHook(const Journal& j, std::string_view hook) {
    std::string suffix = ":" + std::string(hook);
    for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i].ends_with(suffix)) return static_cast<int>(i);
    return -1;
}

// Parameter cases print as their label in test output.
namespace {
template <class T>
requires requires(const T& t) {
    t.label;
}
void PrintTo(const T& t, std::ostream* os) {
    *os << t.label;
}
}  // namespace

inline bool logHas(const Log& log, std::string_view fragment) {
    return log.contains(fragment);
}

inline std::size_t errorCount(const Log& log) {
    std::size_t n = 0;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) ++n;
    return n;
}

// An engine with no log echo, no store, a virtual clock and a journal.
class EngineTest : public ::testing::Test {
protected:
    static EngineConfig quietConfig() {
        EngineConfig c;
        c.echoLog = false;
        return c;
    }

    // The journal outlives the engine: the engine's teardown still writes to it.
    Journal journal;
    Engine engine{quietConfig()};

    // One frame of `dt` real seconds, with a "frame:N" line written first.
    void step(double dt = 1.0 / 60.0) {
        journal.push_back("frame:" + std::to_string(engine.time().frameCount() + 1));
        engine.frame(dt);
    }
    void steps(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) step(dt);
    }
    Recorder& rec(Object& o, const std::string& name, int order = 0) {
        return o.addComponent<Recorder>(&journal, name, order);
    }
    // An inactive object, for building a subtree that is then activated at once.
    Object& inactive(const std::string& name, Object* parent = nullptr) {
        Object& o = engine.createObject(name, parent);
        o.setActive(false);
        return o;
    }
};

// Counts how many of its kind live; for checking that a coroutine frame really ended.
struct Guard {
    int* count;
    explicit Guard(int* c) : count(c) { ++*count; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { --*count; }
};

}  // namespace furrow::coretest
