#pragma once
// Writes what the player does as a scenario script: the keys, axes and touches
// fed into the game, with the time between them as waits, so that
//   furrow --headless --script FILE
// plays the same session again. With a fixed frame step (headless) the waits are
// counted in frames and the replay is exact; in the window they are real seconds.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace furrow {

class Engine;

class SessionRecorder : public InputObserver {
public:
    // `fixedFrames`: every frame lasts the same (headless), so waits are written as frames.
    SessionRecorder(Engine& engine, bool fixedFrames, double frameStep);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Script lines that set the session up rather than play it (the scene it starts in,
    // the level the bot chose); written at the moment they are given.
    void addLines(const std::string& lines);

    void keyChanged(Key key, bool down) override;
    void axisChanged(std::string_view name, float value, bool cleared) override;
    void touched(Touch touch, const std::string& controlPath, float value) override;

    // The script so far, ending with the wait up to now.
    std::string script();
    // Writes script() to `file`; false with a reason when it cannot.
    bool save(const std::filesystem::path& file, std::string& error);

private:
    // Writes the wait since the last line, if any time has passed.
    void stamp();
    void add(std::string line);

    Engine& engine_;
    bool fixedFrames_;
    double frameStep_;
    std::vector<std::string> lines_;
    std::int64_t lastFrame_ = 0;
    double lastReal_ = 0;
    // What each axis was last written as; an axis handed back to the keys is absent.
    std::map<std::string, float, std::less<>> axes_;
};

// A word as the script reader takes it back: quoted when it holds spaces or quotes.
std::string scriptWord(const std::string& word);

}  // namespace furrow
