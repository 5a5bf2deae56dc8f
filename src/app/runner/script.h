#pragma once
// Scenario scripts: drive the headless game as a player would and check what
// the game shows and stores. One command per line; see docs/scripting.md.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace furrow {

class Engine;

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;  // command and arguments, quotes removed
};

struct ScriptResult {
    bool ok = true;
    // On failure: "file:line: command ...: expected X, got Y".
    std::string message;
    int commandsRun = 0;
};

// Splits a script into commands. Fails on unbalanced quotes and unknown commands.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error);

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::ostream& out, double frameStep = 1.0 / 60.0);

    ScriptResult run(const std::vector<ScriptLine>& lines, const std::string& file);
    ScriptResult runFile(const std::filesystem::path& file);
    ScriptResult runText(const std::string& text, const std::string& label = "script");

    // Longest a single wait may take, in frames, before the script fails.
    int maxWaitFrames = 200000;

private:
    // Runs one command; on failure fills `why` with "expected ..., got ..." or a fault.
    bool execute(const ScriptLine& line, std::string& why);

    Engine& engine_;
    std::ostream& out_;
    double frameStep_;
};

}  // namespace furrow
