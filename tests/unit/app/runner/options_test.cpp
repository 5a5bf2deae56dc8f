// Every option --help lists refuses values outside its range with a message naming
// the option; the runner answers such a refusal with exit status 2 before it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/game_main.h"
#include "app/runner/options.h"

namespace furrow {
namespace {

// The options as --help names them: the first word of each line that starts with a dash.
std::set<std::string> optionsInHelp() {
    // Sorted and without duplicates, so an option that the help shows on two lines counts once.
    std::set<std::string> out;
    std::istringstream in(usage());
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find_first_not_of(' ');
        // Option lines are indented. Blank lines, lines that start at the margin and lines whose
        // first word has no leading dash are passed over.
        if (at == std::string::npos || at == 0 || line[at] != '-') continue;
        // For "  --quiet  text", at is 2 and the next space is at 9, so seven characters are kept.
        // When nothing follows the option, find gives npos, and the huge length left after the
        // subtraction makes substr take the rest of the line.
        out.insert(line.substr(at, line.find(' ', at) - at));
    }
    return out;
}

// A value far longer than any message should repeat.
const std::string kHuge(10u << 20, '7');

// args is a whole command line, with whatever must stand around the tested option; accepted tells
// whether parseOptions has to return a value for it.
struct Case {
    std::vector<std::string> args;
    bool accepted;
};

// For each option: values it must refuse and values it must take. Every option --help lists
// needs an entry here.
const std::map<std::string, std::vector<Case>>& cases() {
    // Built once, on the first call, and then shared. Callers compare an iterator from one cases()
    // call with end() from another, which is valid only because both come from this same map.
    static const std::map<std::string, std::vector<Case>> table = [] {
        std::map<std::string, std::vector<Case>> t;
        // For a switch without a value: the bare name must parse, and the same line with "=1"
        // attached must be refused. The needs go in front of the switch in both cases.
        auto flag = [&](const std::string& name, std::vector<std::string> needs = {}) {
            std::vector<std::string> plain = needs;
            plain.push_back(name);
            std::vector<std::string> withValue = needs;
            withValue.push_back(name + "=1");
            t[name] = {{plain, true}, {withValue, false}};
        };
        for (const char* f : {"--headless", "--fullscreen", "--notch", "--report", "--check-content",
                              "--bake-navmesh", "--temp-data", "--offline", "--dev",
                              "--analytics-unavailable", "--analytics-report", "--quiet", "--help"})
            flag(f);
        // Both cases of these two carry a complete --autoplay, so the attached "=1" is all that
        // separates the taken line from the refused one.
        flag("--from-splash", {"--autoplay", "1", "1"});
        flag("--check-camera", {"--autoplay", "1", "1"});
        // Seconds of a run: never endless.
        auto seconds = [&](const std::string& name, const std::string& top, const std::string& over) {
            // Several of these texts would pass a plain strtod: it reads inf, nan and 0x10, skips
            // the blank in " 5" and stops quietly at the s of "5s". 1e400 is beyond the range of a
            // double.
            t[name] = {{{name, ""}, false},           {{name, "-1"}, false},
                       {{name, "inf"}, false},        {{name, "-inf"}, false},
                       {{name, "nan"}, false},        {{name, "1e400"}, false},
                       {{name, "2147483648"}, false}, {{name, over}, false},
                       {{name, "five"}, false},       {{name, "0x10"}, false},
                       {{name, "5s"}, false},         {{name, " 5"}, false},
                       {{name, kHuge}, false},        {{name, "0"}, true},
                       {{name, "2.5"}, true},         {{name, top}, true}};
        };
        seconds("--seconds", "86400", "86401");
        // The bound itself is taken and half a second more is not, so a check that first cut the
        // value to whole seconds would fail here.
        seconds("--at", "3600", "3600.5");
        // The range is 0.001 to 1 with both ends included. 4.9e-324 and 1e-310 are positive
        // subnormal doubles, so a test for "above zero" would let them through. Zero is refused
        // here, though --seconds and --at take it.
        t["--frame-step"] = {{{"--frame-step", ""}, false},         {{"--frame-step", "0"}, false},
                             {{"--frame-step", "-0.01"}, false},    {{"--frame-step", "nan"}, false},
                             {{"--frame-step", "inf"}, false},      {{"--frame-step", "4.9e-324"}, false},
                             {{"--frame-step", "1e-310"}, false},   {{"--frame-step", "0.0009"}, false},
                             {{"--frame-step", "1.5"}, false},      {{"--frame-step", "fast"}, false},
                             {{"--frame-step", kHuge}, false},      {{"--frame-step", "0.001"}, true},
                             {{"--frame-step", "0.0166667"}, true}, {{"--frame-step", "1"}, true}};
        // Counts are plain whole numbers up to 10000000: "1e3" is refused although its value is
        // whole, and 2147483648 is one more than a signed 32-bit integer holds. low is the
        // smallest count the option takes.
        auto frames = [&](const std::string& name, const std::string& low) {
            t[name] = {{{name, ""}, false},         {{name, "-1"}, false},    {{name, "nan"}, false},
                       {{name, "inf"}, false},      {{name, "1e400"}, false}, {{name, "2147483648"}, false},
                       {{name, "10000001"}, false}, {{name, "2.5"}, false},   {{name, "1e3"}, false},
                       {{name, "ten"}, false},      {{name, kHuge}, false},   {{name, low}, true},
                       {{name, "10000000"}, true}};
        };
        frames("--frames", "1");
        // Has to follow the frames call, which assigns the whole list and would drop this entry. A
        // run of zero frames is refused, while frame 0 is a valid moment for
        // --toggle-fullscreen-at.
        t["--frames"].push_back({{"--frames", "0"}, false});
        frames("--toggle-fullscreen-at", "0");
        // Each side runs from 64 to 16384. 4294968576 is 2^32 + 1280, so a parser that wrapped to
        // 32 bits would see a valid width of 1280.
        t["--window"] = {{{"--window", ""}, false},           {{"--window", "1280"}, false},
                         {{"--window", "1280x"}, false},      {{"--window", "x720"}, false},
                         {{"--window", "-1280x720"}, false},  {{"--window", "63x720"}, false},
                         {{"--window", "1280x16385"}, false}, {{"--window", "4294968576x720"}, false},
                         {{"--window", "1280x720x3"}, false}, {{"--window", "nanxnan"}, false},
                         {{"--window", kHuge}, false},        {{"--window", "64x64"}, true},
                         {{"--window", "16384x16384"}, true}};
        // In the two-value cases one value is bad at a time, so the good one cannot be the cause
        // of the refusal. The word "all" is taken as the second value or alone.
        t["--autoplay"] = {{{"--autoplay", ""}, false},
                           {{"--autoplay", "0", "1"}, false},
                           {{"--autoplay", "5", "1"}, false},
                           {{"--autoplay", "1", "0"}, false},
                           {{"--autoplay", "1", "-1"}, false},
                           {{"--autoplay", "1", "1000"}, false},
                           {{"--autoplay", "1", "nan"}, false},
                           {{"--autoplay", "1", ""}, false},
                           {{"--autoplay", kHuge, "1"}, false},
                           {{"--autoplay", "1", kHuge}, false},
                           {{"--autoplay", "1", "3"}, true},
                           {{"--headless", "--autoplay", "2", "all"}, true},
                           {{"--headless", "--autoplay", "all"}, true}};
        t["--scene"] = {{{"--scene", ""}, false}, {{"--scene", "Gameplay"}, true}, {{"--scene", "3"}, true}};
        // Only the empty text is refused. No test here creates some/file, so it is taken for its
        // form.
        for (const char* f :
             {"--script", "--record", "--screenshot", "--analytics-export", "--content", "--data-dir"})
            t[f] = {{{f, ""}, false}, {{f, "some/file"}, true}};
        // Blanks, line breaks and names of 256 characters or more are refused; dots, digits, an
        // underscore and a hyphen pass.
        t["--app-id"] = {{{"--app-id", ""}, false},
                         {{"--app-id", "com.furrow app"}, false},
                         {{"--app-id", "com.furrow\napp"}, false},
                         {{"--app-id", std::string(256, 'a')}, false},
                         {{"--app-id", kHuge}, false},
                         {{"--app-id", "com.example.tractor_farming-2"}, true}};
        return t;
    }();
    return table;
}

// Cuts each argument to 40 characters, or a failure with kHuge would print ten megabytes.
std::string shown(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args)
        out += (out.empty() ? "" : " ") + (a.size() > 40 ? a.substr(0, 40) + "..." : a);
    return out;
}

// Holds the help and the table against each other both ways: a listed option without cases fails,
// and so do cases for an option the help does not list. Without the check on two known names, an
// empty list would pass the first loop unseen.
TEST(OptionsTest, EveryOptionInTheHelpHasCases) {
    std::set<std::string> listed = optionsInHelp();
    // The help is read right: its first and last options are found.
    ASSERT_TRUE(listed.contains("--headless") && listed.contains("--help")) << usage();
    for (const std::string& option : listed) {
        auto it = cases().find(option);
        ASSERT_NE(it, cases().end()) << option << " is in --help but has no cases here";
        bool refuses = false;
        for (const Case& c : it->second) refuses = refuses || !c.accepted;
        EXPECT_TRUE(refuses) << option << " has no value it must refuse";
    }
    for (const auto& [option, unused] : cases())
        EXPECT_TRUE(listed.contains(option)) << option << " is not in --help";
}

TEST(OptionsTest, ValuesOutsideTheRangeAreRefusedNamingTheOption) {
    for (const auto& [option, list] : cases()) {
        for (const Case& c : list) {
            // Fresh for each case, so a message left by an earlier refusal cannot satisfy the
            // search for the option's name.
            std::string error;
            std::optional<Options> parsed = parseOptions(c.args, error);
            if (c.accepted) {
                EXPECT_TRUE(parsed.has_value()) << shown(c.args) << ": " << error;
                continue;
            }
            EXPECT_FALSE(parsed.has_value()) << shown(c.args) << " was taken";
            // The name looked for is the table's key, not the first argument: "--autoplay 1 1
            // --from-splash=1" must be answered with --from-splash.
            EXPECT_NE(error.find(option), std::string::npos) << shown(c.args) << ": " << error;
            // A refused value is echoed shortened, never whole.
            EXPECT_LT(error.size(), 400u) << shown(c.args) << ": " << error.substr(0, 400);
        }
    }
}

TEST(OptionsTest, TakenValuesArriveAsGiven) {
    std::string error;
    // Mostly values at the ends of their ranges. Width and height differ so that a swap would
    // show, and the doubles are compared exactly, so 0.001 must not pass through a float on its
    // way.
    auto o =
        parseOptions({"--seconds", "86400", "--frame-step", "0.001", "--at", "2.5", "--frames", "10000000",
                      "--toggle-fullscreen-at", "0", "--window", "64x16384", "--app-id", "a.b"},
                     error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 86400.0);
    EXPECT_EQ(o->frameStep, 0.001);
    EXPECT_EQ(o->at, 2.5);
    EXPECT_EQ(o->frames, 10000000);
    EXPECT_EQ(o->toggleFullscreenAt, 0);
    EXPECT_EQ(o->windowWidth, 64);
    EXPECT_EQ(o->windowHeight, 16384);
    EXPECT_EQ(o->appId, "a.b");
}

// The runs that once started and never ended, or ignored the option, end at once with status 2.
TEST(OptionsTest, TheRunnerRefusesBeforePlaying) {
    // Each line has one bad value among good ones. If such a value were let through, "inf" could
    // keep gameMain from returning and the test would hang instead of failing.
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--temp-data", "--seconds", "inf"},
        {"--headless", "--temp-data", "--seconds", "1e400"},
        {"--headless", "--temp-data", "--seconds", "2147483648"},
        {"--headless", "--temp-data", "--seconds", "nan"},
        {"--headless", "--temp-data", "--frame-step", "nan"},
        {"--headless", "--temp-data", "--frame-step", "1e-310", "--seconds", "1"},
        {"--headless", "--temp-data", "--script", ""},
        {"--headless", "--temp-data", "--analytics-export", ""},
        {"--temp-data", "--screenshot", ""},
        {"--headless", "--temp-data", "--seconds", "1", "--record", ""},
        {"--headless", "--data-dir", "", "--seconds", "1"},
    };
    for (const auto& args : runs) {
        ::testing::internal::CaptureStderr();
        int code = gameMain(args);
        // Ends the capture before the checks, so their own failure output is not swallowed.
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << shown(args) << ": " << err;
        // rfind with position 0 is a starts-with test: the message must open with the program's
        // name and an option, with nothing printed before it.
        EXPECT_EQ(err.rfind("furrow: --", 0), 0u) << shown(args) << ": " << err;
    }
}

// Up to 80 bytes pass unchanged. Longer values keep at most 60 bytes, followed by an ellipsis and
// the full length in bytes; for kHuge that is 10 * 2^20 = 10485760.
TEST(MessageValueTest, LongValuesAreShortenedWithTheirLength) {
    EXPECT_EQ(messageValue("level.fws"), "level.fws");
    EXPECT_EQ(messageValue(std::string(80, 'a')), std::string(80, 'a'));
    std::string shortened = messageValue(kHuge);
    EXPECT_EQ(shortened, std::string(60, '7') + "\u2026 (10485760 bytes)");
    // Never cut inside a character: 59 ASCII bytes then a two-byte letter.
    std::string accented = std::string(59, 'a') + "\xc3\xa9" + std::string(100, 'b');
    // A cut at byte 60 would split the letter, so it moves back to 59. The length counts the whole
    // input: 59 + 2 + 100 = 161.
    EXPECT_EQ(messageValue(accented), std::string(59, 'a') + "\u2026 (161 bytes)");
}

}  // namespace
}  // namespace furrow
