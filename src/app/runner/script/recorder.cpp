/*
 * Turns input events into script lines, with the time between them written as waits. The input
 * object calls the observer methods, which format a line and hand it to add(), and add() has
 * stamp() write the wait first. The frame and time marks move on with each wait, so asking for the
 * script also stores the wait up to now. The constructor registers the recorder with the engine's
 * input and the destructor takes it off again, so the engine must outlive it.
 */
#include "app/runner/script/recorder.h"

#include <cstdio>
#include <sstream>

#include "app/runner/script/script_commands.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/file_write.h"

namespace furrow {

namespace {

// Enough digits that a value read back is the same float.
std::string exactNumber(double v) {
    // Nine significant digits are enough for a 32-bit float: 0.1f is written as 0.100000001 and
    // reads back unchanged.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

std::string scriptWord(const std::string& word) {
    // An empty word needs quotes too, or the reader would see no argument at all.
    bool plain = !word.empty();
    for (char ch : word)
        if (ch == ' ' || ch == '"' || ch == '\\' || ch == '#' || ch == '\t') plain = false;
    if (plain) return word;
    std::string out = "\"";
    for (char ch : word) {
        // The reader drops one backslash and keeps what follows, so a"b is written as "a\"b".
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

SessionRecorder::SessionRecorder(Engine& engine, bool fixedFrames, double frameStep)
    : engine_(engine), fixedFrames_(fixedFrames), frameStep_(frameStep) {
    // The marks start at the present moment, so the first wait counts from here and not from the
    // engine's start.
    lastFrame_ = engine_.time().frameCount();
    lastReal_ = engine_.time().realTime();
    lines_.push_back("# A recorded session: replay with furrow --headless --script FILE");
    if (fixedFrames_)
        lines_.push_back("# (recorded headless with --frame-step " + exactNumber(frameStep_) +
                         ", starting from the same saved progress)");
    else
        lines_.push_back("# (recorded in the window: waits are in real seconds)");
    engine_.input().setObserver(this);
}

SessionRecorder::~SessionRecorder() {
    engine_.input().setObserver(nullptr);
}

void SessionRecorder::stamp() {
    std::int64_t frame = engine_.time().frameCount();
    double real = engine_.time().realTime();
    // Events in one frame get no wait between them. The real-time mark stays put as well, so time
    // spent inside the frame goes into the next wait.
    if (frame == lastFrame_) return;
    // A long pause takes several lines: a script reads at most an hour's wait on one.
    if (fixedFrames_) {
        std::int64_t left = frame - lastFrame_;
        // With a limit of M, a pause of 2M + 5 frames gives two lines of M and one of 5. An exact
        // multiple ends on a full M, never on a wait of 0.
        for (; left > kMaxScriptWaitFrames; left -= kMaxScriptWaitFrames)
            lines_.push_back("wait-frames " + std::to_string(kMaxScriptWaitFrames));
        lines_.push_back("wait-frames " + std::to_string(left));
    } else {
        double left = real - lastReal_;
        for (; left > kMaxScriptSeconds; left -= kMaxScriptSeconds)
            lines_.push_back("wait-real " + exactNumber(kMaxScriptSeconds));
        lines_.push_back("wait-real " + exactNumber(left));
    }
    lastFrame_ = frame;
    lastReal_ = real;
}

void SessionRecorder::add(std::string line) {
    stamp();
    lines_.push_back(std::move(line));
}

void SessionRecorder::addLines(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) add(line);
}

void SessionRecorder::keyChanged(Key key, bool down) {
    add(std::string(down ? "key-down " : "key-up ") + std::string(keyName(key)));
}

void SessionRecorder::axisChanged(std::string_view name, float value, bool cleared) {
    auto it = axes_.find(name);
    if (cleared) {
        // Clearing an axis that has no written value would change nothing on replay, so no line is
        // added.
        if (it == axes_.end()) return;
        axes_.erase(it);
        add("clear-axis " + scriptWord(std::string(name)));
        return;
    }
    {
        // Only changes are written; the same value reported again adds neither a line nor a wait.
        if (it != axes_.end() && it->second == value) return;
        axes_[std::string(name)] = value;
    }
    add("axis " + scriptWord(std::string(name)) + " " + exactNumber(value));
}

void SessionRecorder::touched(Touch touch, const std::string& controlPath, float value) {
    std::string path = scriptWord(controlPath);
    switch (touch) {
        case Touch::Press:
            add("press " + path);
            break;
        case Touch::Hold:
            add("hold " + path);
            break;
        case Touch::Release:
            add("release " + path);
            break;
        case Touch::Slide:
            add("slide " + path + " " + exactNumber(value));
            break;
    }
}

std::string SessionRecorder::script() {
    // A second call in the same frame returns the same text, and recording can go on afterwards.
    stamp();
    std::string out;
    for (auto& l : lines_) out += l + "\n";
    return out;
}

bool SessionRecorder::save(const std::filesystem::path& file, std::string& error) {
    std::string why;
    if (writeWholeFile(file, script(), why)) return true;
    error = "cannot write the recording to " + messageValue(file.string()) + ": " + why;
    return false;
}

}  // namespace furrow
