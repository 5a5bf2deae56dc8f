/*
 * Turns script text into checked commands and runs them in order against the engine. Parsing
 * splits each line into words, finds the command and reads its arguments, so a bad line anywhere
 * stops a script from a file or text before its first command runs. Running hands the commands one
 * shared context and stops at the first failure, which is reported with file and line.
 */
#include "app/runner/script/script.h"

#include <cctype>
#include <ostream>
#include <sstream>

#include "app/runner/script/script_commands.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/content_file.h"

namespace furrow {

namespace {

// A # starts a comment only where a word would begin, so a#b stays one word. Quotes also count
// only there, and a closing quote ends the word: "a"b gives the two words a and b.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Inside quotes \n becomes a line break and any other escaped character stands for
                // itself. A backslash at the very end of the line has nothing to escape and is
                // kept as text.
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    word += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error) {
    // On failure this holds the lines read before the bad one, so callers must go by the return
    // value.
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers match those in a text editor.
        ++number;
        // A file with Windows line endings leaves a carriage return that getline does not remove.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptLine line;
        line.number = number;
        line.text = raw;
        std::string why;
        if (!splitWords(raw, line.words, why)) {
            error = messageValue(file) + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (line.words.empty()) continue;
        // The line keeps only a pointer, so the command row must live as long as the parsed lines.
        line.command = findScriptCommand(line.words[0]);
        if (!line.command) {
            error = messageValue(file) + ":" + std::to_string(number) + ": unknown command " +
                    inQuotes(line.words[0]);
            return false;
        }
        std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        if (!readScriptArgs(*line.command, args, line.args, why)) {
            error = messageValue(file) + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, double frameStep)
    : engine_(engine), out_(out), frameStep_(frameStep) {}

ScriptResult ScriptRunner::runFile(const std::filesystem::path& file) {
    // A device, a pipe or a folder given as the script is refused instead of read forever.
    std::string text, error;
    if (!readRegularFile(file, text, error)) return {false, file.string() + ": " + error, 0};
    return runText(text, file.string());
}

ScriptResult ScriptRunner::runText(const std::string& text, const std::string& label) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!parseScript(text, label, lines, error)) return {false, error, 0};
    return run(lines, label);
}

ScriptResult ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& file) {
    ScriptResult result;
    ScriptContext ctx{engine_, out_, frameStep_, maxWaitFrames, {}};
    for (const ScriptLine& line : lines) {
        // The context is shared by all lines, so a reason left by an earlier one must not show up
        // in this one's message.
        ctx.why.clear();
        bool ok = false;
        try {
            // Exceptions derived from std::exception become an ordinary failure of this line;
            // other types pass through to the caller.
            ok = line.command && line.command->run(ctx, line.args);
            if (!line.command) ctx.why = "the line was not read with parseScript";
        } catch (const std::exception& e) {
            ctx.why = std::string("failed: ") + e.what();
        }
        if (!ok) {
            result.ok = false;
            std::string trimmed = line.text;
            // The indentation is dropped so that the message starts with the command itself.
            trimmed.erase(0, trimmed.find_first_not_of(" \t"));
            result.message = messageValue(file) + ":" + std::to_string(line.number) + ": " +
                             messageValue(trimmed, 400) + "\n    " + ctx.why;
            return result;
        }
        ++result.commandsRun;
        // Quitting the game ends the script early as a success, and the command that led to it is
        // counted.
        if (engine_.app().quitRequested()) break;
    }
    return result;
}

}  // namespace furrow
