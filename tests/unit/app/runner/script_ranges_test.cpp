// Every number a script command takes has a range, and a word outside it is refused
// when the script is read, naming the line, the command and the argument. The cases
// come from the command table itself, so a new command is checked as soon as it exists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/runner/script/script.h"
#include "app/runner/script/script_commands.h"
#include "platform/core/time.h"

namespace furrow {
namespace {

bool numeric(const ParamSpec& p) {
    return p.kind == ParamKind::Number || p.kind == ParamKind::Whole;
}

// A word the parameter accepts.
std::string goodWord(const ParamSpec& p) {
    double v = p.range.aboveLeast ? std::min(p.range.least + 1, p.range.most) : p.range.least;
    return p.kind == ParamKind::Whole ? std::to_string(static_cast<long long>(v)) : shortNumber(v);
}

// The line of `c` with `word` for parameter `at`, every other parameter accepted.
std::string lineWith(const ScriptCommand& c, std::size_t at, const std::string& word) {
    std::string line = c.name;
    for (std::size_t i = 0; i < c.params.size(); ++i) {
        if (i > at && c.params[i].optional) break;
        const ParamSpec& p = c.params[i];
        line += " " + (i == at ? word : numeric(p) ? goodWord(p) : std::string("A"));
    }
    return line;
}

TEST(ScriptRanges, EveryNumberParameterHasARange) {
    int numbers = 0;
    for (const ScriptCommand& c : scriptCommands())
        for (const ParamSpec& p : c.params) {
            if (!numeric(p)) continue;
            ++numbers;
            SCOPED_TRACE(std::string(c.name) + " " + p.name);
            EXPECT_TRUE(std::isfinite(p.range.least) && std::isfinite(p.range.most));
            EXPECT_LT(p.range.least, p.range.most) << "a range that holds more than one value";
        }
    EXPECT_GT(numbers, 0);
}

TEST(ScriptRanges, WordsOutsideTheRangeAreRefusedWhenRead) {
    for (const ScriptCommand& c : scriptCommands())
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            const ParamSpec& p = c.params[i];
            if (!numeric(p)) continue;
            const ParamRange& r = p.range;
            const std::vector<std::string> refused = {
                "\"\"",
                "soon",
                "nan",
                "inf",
                "-inf",
                "1e308",
                "-1e308",
                shortNumber(r.most + std::max(1.0, std::fabs(r.most))),
                shortNumber(r.least - std::max(1.0, std::fabs(r.least))),
            };
            for (const std::string& word : refused) {
                std::string line = lineWith(c, i, word);
                SCOPED_TRACE(line);
                std::vector<ScriptLine> lines;
                std::string error;
                EXPECT_FALSE(parseScript("# first\n" + line + "\n", "t.fws", lines, error));
                EXPECT_EQ(error.rfind("t.fws:2: " + c.usage() + ": " + p.name + ": ", 0), 0u) << error;
            }
            // Negative numbers, only where the range takes none.
            std::vector<ScriptLine> lines;
            std::string error;
            bool negativeTaken = r.contains(-1);
            if (negativeTaken && c.check) continue;  // its own check also reads the other words
            EXPECT_EQ(parseScript(lineWith(c, i, "-1"), "t.fws", lines, error), negativeTaken)
                << lineWith(c, i, "-1") << ": " << error;
        }
}

TEST(ScriptRanges, BothEndsAreTaken) {
    for (const ScriptCommand& c : scriptCommands())
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            const ParamSpec& p = c.params[i];
            if (!numeric(p)) continue;
            const double ends[] = {
                p.range.aboveLeast ? std::min(p.range.least + 1, p.range.most) : p.range.least, p.range.most};
            for (double end : ends) {
                std::string word = p.kind == ParamKind::Whole ? std::to_string(static_cast<long long>(end))
                                                              : shortNumber(end);
                // shortNumber rounds to six digits: step inside the range when it rounded outwards.
                if (p.kind == ParamKind::Number && !p.range.contains(std::stod(word))) continue;
                if (c.check) continue;  // its own check also reads the other words
                std::vector<ScriptLine> lines;
                std::string error;
                EXPECT_TRUE(parseScript(lineWith(c, i, word), "t.fws", lines, error)) << error;
            }
        }
}

// The probe's reproducers: each would have run for ever or past every limit.
TEST(ScriptRanges, ArgumentsThatNeverEndAreRefusedWithTheirRange) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait-frames 2147483647",
         "wait-frames N: N: expected a whole number from 0 to 216000, got \"2147483647\""},
        {"wait-until-active Canvas/Never 1e308",
         "wait-until-active PATH [MAX_SECONDS]: MAX_SECONDS: expected a number from 0 to 3600, got "
         "\"1e308\""},
        {"wait-until-scene Gameplay 1e308",
         "wait-until-scene SCENE [MAX_SECONDS]: MAX_SECONDS: expected a number from 0 to 3600, got "
         "\"1e308\""},
        {"timescale 1e30", "timescale VALUE: VALUE: expected a number from 0 to 100, got \"1e30\""},
        {"timescale -0.5", "timescale VALUE: VALUE: expected a number from 0 to 100, got \"-0.5\""},
        {"wait -1", "wait SECONDS: SECONDS: expected a number from 0 to 3600, got \"-1\""},
        {"wait-real nan", "wait-real SECONDS: SECONDS: expected a number, got \"nan\""},
        {"drive-to Levels 0",
         "drive-to PATH [MAX_SECONDS] [RADIUS]: MAX_SECONDS: expected a number above 0 and at "
         "most 3600, got \"0\""},
        {"set-float SFXVol 1e39",
         "set-float KEY VALUE: VALUE: expected a number from -3.40282e+38 to 3.40282e+38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptLine> lines;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("load MainMenu\n") + c.line + "\n", "probe.fws", lines, error));
        EXPECT_EQ(error.rfind(std::string("probe.fws:2: ") + c.message, 0), 0u) << error;
    }
    // The limit itself is a time scale a script may set.
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_TRUE(parseScript("timescale " + shortNumber(Time::kMaxTimeScale) + "\n", "t.fws", lines, error))
        << error;
}

}  // namespace
}  // namespace furrow
