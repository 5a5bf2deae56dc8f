#pragma once
// Scenario scripts: drive the headless game as a player would and check what
// the game shows and stores. One command per line; see docs/scripting.md.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/runner/script/script_args.h"
#include "app/runner/script/script_commands.h"

namespace furrow {

class Engine;
struct ScriptCommand;

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;  // command and arguments, quotes removed
    const ScriptCommand* command = nullptr;
    std::vector<ScriptArg> args;  // read and checked against the command's parameters
};

struct ScriptResult {
    bool ok = true;
    // On failure: "file:line: command ...: expected X, got Y".
    std::string message;
    int commandsRun = 0;
};

// Splits a script into commands and reads their arguments. Fails with "file:line: ..."
// on unbalanced quotes, unknown commands, missing or extra arguments and bad values.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error);

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::ostream& out, double frameStep = 1.0 / 60.0);

    ScriptResult run(const std::vector<ScriptLine>& lines, const std::string& file);
    ScriptResult runFile(const std::filesystem::path& file);
    ScriptResult runText(const std::string& text, const std::string& label = "script");

    // Longest a single wait may take, in frames, before the script fails.
    int maxWaitFrames = kMaxScriptWaitFrames;

private:
    Engine& engine_;
    std::ostream& out_;
    double frameStep_;
};

}  // namespace furrow
