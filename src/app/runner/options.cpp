/*
 * Turns the command line into an Options value through one table of rows, which also supplies the
 * text of --help, so both show and enforce the same ranges. parseOptions looks up each argument's
 * row and gives its setter an OptionReader, which takes the values that follow and moves the
 * parser's index along. A refused value leaves a sentence in the caller's error string and ends
 * the parse. Combinations of options are checked after the last argument, so their order on the
 * line does not matter. The functions at the end pick the content and data folders.
 */
#include "app/runner/options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/host/app.h"

namespace furrow {

namespace {

// A number as people type one: digits, a point, an exponent; finite.
std::optional<double> decimal(const std::string& text) {
    // strtod alone would also take leading blanks, hexadecimal, "inf" and "nan"; the character set
    // keeps those out before it runs.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "1e" and "1-2" are refused; "1e999" overflows to infinity
    // and fails the finite test.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Digits only, from lo to hi.
std::optional<int> whole(std::string_view text, int lo, int hi) {
    // Nine digits at most keep the sum below within a 32-bit int: the largest is 999999999.
    // Leading zeros count toward the nine, and a sign is refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int v = 0;
    for (char c : text) v = v * 10 + (c - '0');
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The cast matters: isalnum is undefined for a negative value, which a byte above 127 becomes
// where char is signed.
bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// The values an option takes, both ends included.
struct OptionRange {
    double least = 0;
    double most = 0;
    bool contains(double v) const { return v >= least && v <= most; }
    // The casts drop a fraction, so lo() and hi() suit ranges with whole ends: 0.001 would become
    // 0.
    int lo() const { return static_cast<int>(least); }
    int hi() const { return static_cast<int>(most); }
    // "0 to 86400", "0.001 to 1"
    std::string text() const {
        // A whole end is printed as an integer, since a stream would show 10000000 as 1e+07. A
        // fraction such as 0.001 goes through the stream, which adds no trailing zeros.
        auto end = [](double v) {
            if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
            std::ostringstream o;
            o << v;
            return o.str();
        };
        return end(least) + " to " + end(most);
    }
};

// Where --help's text starts on each line.
constexpr std::size_t kHelpColumn = 24;
// The levels of a mode the bot is asked for.
constexpr OptionRange kBotLevels{1, 999};

// Declared ahead because the two types need each other: a spec's setter takes a reader, and the
// reader's needs() and range() look into the spec, so they are defined after it.
struct OptionSpec;

// Reads the value of the option at args[at] and says why one is refused.
class OptionReader {
public:
    // Build it while `at` still points at the option, whose text is copied from there. The other
    // members are references: reading a value moves the caller's index, and a refusal writes the
    // caller's error.
    OptionReader(const OptionSpec& spec, const std::vector<std::string>& args, std::size_t& at,
                 std::string& error)
        : spec_(spec), args_(args), at_(at), error_(error), option_(args[at]) {}

    // The option as written.
    const std::string& option() const { return option_; }
    // What the option's value is, as a refusal names it.
    std::string needs() const;
    const OptionRange& range() const;

    // The next argument, or nullopt after "OPTION needs WHAT".
    std::optional<std::string> value() {
        // Whatever follows is taken as the value, even if it starts with a dash; that is how "-5"
        // reaches the range check and is refused with the range named.
        if (at_ + 1 >= args_.size()) {
            error_ = option() + " needs " + needs();
            return std::nullopt;
        }
        // Leaves the index on the value, not past it, because the loop in parseOptions adds the
        // last step. With "--at 5" at index 0, the index becomes 1 here and the loop goes on at 2.
        return args_[++at_];
    }
    // nullopt_t converts to an optional of whatever type, so text(), number() and count() can each
    // return the refusal directly.
    std::nullopt_t refuse(const std::string& got) {
        error_ = option() + " needs " + needs() + ", got \"" + messageValue(got) + "\"";
        return std::nullopt;
    }
    // For a setter whose message has to quote more than one argument, as setAutoplay does.
    void fail(std::string message) { error_ = std::move(message); }
    // A value that may not be empty: a file, a folder, a name.
    std::optional<std::string> text() {
        auto v = value();
        if (v && v->empty()) return refuse(*v);
        return v;
    }
    // A malformed number and one out of range get the same refusal, as what needs() returns can
    // name the range.
    std::optional<double> number() {
        auto v = value();
        if (!v) return std::nullopt;
        auto d = decimal(*v);
        if (!d || !range().contains(*d)) return refuse(*v);
        return d;
    }
    // With the range of --frames, "0007" gives 7, while "0", "+3" and "1.5" are refused.
    std::optional<int> count() {
        auto v = value();
        if (!v) return std::nullopt;
        auto n = whole(*v, range().lo(), range().hi());
        if (!n) return refuse(*v);
        return n;
    }

private:
    const OptionSpec& spec_;
    const std::vector<std::string>& args_;
    std::size_t& at_;
    std::string& error_;
    std::string option_;
};

// One more line of --help for an option: another form of its value.
struct OptionForm {
    std::string argument;
    std::string help;
};

// One option: how --help shows it and how its value is read. In `needs` and `help`,
// "{range}" stands for the range ("0 to 86400"); `help` breaks its lines with '\n'.
struct OptionSpec {
    std::string name;
    std::string argument;  // as --help shows it; empty for a switch
    OptionRange range;     // for a number, a count or a length
    std::string needs;     // what a refusal says the value is
    std::string help;
    // Returns false only once the reader has been given an error to report, since parseOptions
    // stops there and adds no message of its own.
    std::function<bool(OptionReader&, Options&)> set;
    std::vector<OptionForm> more = {};
    std::string alias = {};
};

// The search starts from the front after each replacement; it ends because a range's text never
// holds the mark. With 64 to 16384, "{range} pixels" becomes "64 to 16384 pixels".
std::string withRange(std::string text, const OptionRange& range) {
    const std::string mark = "{range}";
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), range.text());
    return text;
}

std::string OptionReader::needs() const {
    return withRange(spec_.needs, spec_.range);
}

const OptionRange& OptionReader::range() const {
    return spec_.range;
}

// The setter never touches the reader, so a switch takes no argument and cannot fail, and giving
// it twice is the same as once.
OptionSpec onOff(std::string name, bool Options::*field, std::string help, std::string alias = {}) {
    return {std::move(name),
            "",
            {},
            "",
            std::move(help),
            [field](OptionReader&, Options& o) {
                o.*field = true;
                return true;
            },
            {},
            std::move(alias)};
}

// An option whose argument `read` reads into `field`.
template <auto read, class Field>
OptionSpec valueOption(std::string name, std::string argument, OptionRange range, std::string needs,
                       Field Options::*field, std::string help) {
    return {std::move(name),
            std::move(argument),
            range,
            std::move(needs),
            std::move(help),
            [field](OptionReader& r, Options& o) {
                // `read` is a template argument, a member function of OptionReader fixed at
                // compile time, so the closure holds just the field pointer. On a refusal the
                // field is left as it was.
                auto v = (r.*read)();
                if (v) o.*field = *v;
                return v.has_value();
            }};
}

// The range handed on is the default one, which text() does not consult; an empty argument is
// refused there.
template <class Field>
OptionSpec textValue(std::string name, std::string argument, std::string needs, Field Options::*field,
                     std::string help) {
    return valueOption<&OptionReader::text>(std::move(name), std::move(argument), {}, std::move(needs), field,
                                            std::move(help));
}

// For values that may have a fraction or an exponent: "1e3" is read as 1000.
template <class Field>
OptionSpec numberValue(std::string name, std::string argument, OptionRange range, std::string needs,
                       Field Options::*field, std::string help) {
    return valueOption<&OptionReader::number>(std::move(name), std::move(argument), range, std::move(needs),
                                              field, std::move(help));
}

// For counts, read as plain digits: "1e3" is refused here, though numberValue would take it.
template <class Field>
OptionSpec countValue(std::string name, std::string argument, OptionRange range, std::string needs,
                      Field Options::*field, std::string help) {
    return valueOption<&OptionReader::count>(std::move(name), std::move(argument), range, std::move(needs),
                                             field, std::move(help));
}

bool setWindow(OptionReader& r, Options& o) {
    auto v = r.value();
    if (!v) return false;
    // "1280x720" splits at the first x. A second x stays in the height part, where whole() refuses
    // it, as it does an empty side.
    std::size_t x = v->find('x');
    auto side = [&](std::string_view s) { return whole(s, r.range().lo(), r.range().hi()); };
    // The npos tests are needed: x + 1 would wrap to 0 and both sides would get the whole text, so
    // that "640" would pass as 640 by 640.
    auto w = x == std::string::npos ? std::nullopt : side(std::string_view(*v).substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : side(std::string_view(*v).substr(x + 1));
    if (!w || !h) {
        r.refuse(*v);
        return false;
    }
    o.windowWidth = *w;
    o.windowHeight = *h;
    return true;
}

// Takes one argument or two: a first "all" ends the reading, otherwise a level must follow. "1 3"
// stores mode 1 and level 3, and "2 all" stores mode 2 and level 0.
bool setAutoplay(OptionReader& r, Options& o) {
    auto m = r.value();
    if (!m) return false;
    if (*m == "all") {
        o.autoplayAll = true;
        return true;
    }
    auto l = r.value();
    if (!l) return false;
    auto mode = whole(*m, r.range().lo(), r.range().hi());
    // Level 0 stands for every level of the mode. It cannot be mistaken for a typed level, because
    // kBotLevels begins at 1 and a typed "0" is refused.
    auto level = *l == "all" ? std::optional<int>(0) : whole(*l, kBotLevels.lo(), kBotLevels.hi());
    if (!mode || !level) {
        // Either argument may be the bad one, so the message quotes both.
        r.fail(r.option() + " needs " + r.needs() + "; got \"" + messageValue(*m) + " " + messageValue(*l) +
               "\"");
        return false;
    }
    o.autoplayMode = *mode;
    o.autoplayLevel = *level;
    return true;
}

bool setAppId(OptionReader& r, Options& o) {
    auto v = r.value();
    if (!v) return false;
    // The range limits the length here, not a value: an empty identifier fails the lower end, 255
    // characters pass and 256 do not.
    bool fits = r.range().contains(static_cast<double>(v->size()));
    for (char c : *v) fits = fits && identifierChar(c);
    if (!fits) {
        r.refuse(*v);
        return false;
    }
    o.appId = *v;
    return true;
}

using O = Options;

// Every option, in the order --help lists them.
const std::vector<OptionSpec>& optionTable() {
    // Built on the first call and constant from then on, so the pointers findOption gives out stay
    // valid. A row lists its parts in the order of OptionSpec's fields, and the helpers fill in
    // those a plain switch or single value does not use.
    static const std::vector<OptionSpec> table = {
        onOff("--headless", &O::headless, "run without a window or audio device, on the virtual clock"),
        textValue("--scene", "N|NAME", "a build index or scene name", &O::scene,
                  "start in this scene (build index or name; default 0)"),
        numberValue("--seconds", "S", {0, 86400}, "a number of seconds from {range}", &O::seconds,
                    "run S seconds of frames, then exit (headless); {range}"),
        textValue("--script", "FILE", "a script file", &O::script,
                  "play a scenario script (see docs/scripting.md), then exit\n(in a window: then play on "
                  "from there)"),
        {"--autoplay",
         "MODE LEVEL",
         {1, 4},
         "a mode {range} and a level " + kBotLevels.text() + " (like 1 3), or all",
         "the level bot plays that level (mode {range}, level " + kBotLevels.text() +
             ") with\nthe player's controls and prints each checkpoint and the result;\nexits 0 only on a "
             "win",
         setAutoplay,
         {{"MODE all", "the bot plays every level of that mode in order (headless)"},
          {"all", "the bot plays every level of modes {range} in order (headless)"}}},
        onOff("--from-splash", &O::autoplayFromSplash,
              "with --autoplay: the bot starts at the splash, answers consent\nand the profile, picks the "
              "mode, "
              "level and tractor with the\nmenus' buttons, and after the win goes home to the main "
              "menu;\nexits 0 "
              "only on a win and the return to the menu"),
        onOff("--check-camera", &O::checkCamera,
              "with --autoplay: a level is lost when the chase camera's eye is\ninside a solid in any frame "
              "(counted and reported per level)"),
        textValue("--record", "FILE", "a file to write", &O::record,
                  "write what the player did as a scenario script; replay it\nwith --headless --script FILE"),
        numberValue("--frame-step", "S", {0.001, 1}, "a number of seconds from {range}", &O::frameStep,
                    "real seconds per headless frame, {range} (default 1/60)"),
        {"--window",
         "WxH",
         {64, 16384},
         "a size like 1280x720, {range} pixels a side",
         "the game window's size in pixels, {range} a side\n(default 1280x720)",
         setWindow},
        onOff("--fullscreen", &O::fullscreen, "start full screen (F11 switches)"),
        onOff("--notch", &O::notch, "simulate a phone's camera notch: the safe area loses its left edge"),
        textValue(
            "--screenshot", "FILE", "a PNG file", &O::screenshot,
            "write one drawn frame as a PNG and exit (after --script, then --at;\nwith --autoplay: after the "
            "bot has played --at seconds)"),
        numberValue("--at", "S", {0, 3600}, "a number of seconds from {range}", &O::at,
                    "game seconds to play before the screenshot, {range} (default 0)"),
        countValue("--frames", "N", {1, 10'000'000}, "a whole number of frames from {range}", &O::frames,
                   "draw N frames ({range}) as fast as possible, then exit"),
        onOff("--report", &O::report,
              "with --frames: print frame-time median and 95th percentile;\nwith --headless --autoplay: the "
              "engine frame's"),
        countValue("--toggle-fullscreen-at", "N", {0, 10'000'000}, "a whole number of frames from {range}",
                   &O::toggleFullscreenAt,
                   "switch full screen after N frames ({range}), as F11\ndoes (tests)"),
        onOff("--check-content", &O::checkContent, "validate every file under the content folder and exit"),
        onOff("--bake-navmesh", &O::bakeNavMesh,
              "build the navigation mesh of every scene and level and write\nthem to the content folder's "
              "navmesh/ "
              "(after editing levels)"),
        textValue(
            "--content", "DIR", "a folder", &O::contentDir,
            "the content folder (default: $FURROW_CONTENT_DIR, else the one\ninstalled with the game, else "
            "./content)"),
        textValue("--data-dir", "DIR", "a folder", &O::dataDir,
                  "where saved progress lives (default: $FURROW_DATA_DIR or\n$XDG_DATA_HOME/furrow)"),
        onOff("--temp-data", &O::tempData, "use a fresh temporary data folder, removed at exit"),
        onOff("--offline", &O::offline, "report no network reachability"),
        {"--app-id",
         "ID",
         {1, 255},
         "an identifier of {range} letters, digits, '.', '-' or '_'",
         "the application identifier: {range} letters, digits, '.', '-', '_'",
         setAppId},
        onOff("--dev", &O::development, "a development run: scene test switches take effect"),
        onOff("--analytics-unavailable", &O::analyticsUnavailable,
              "the analytics service reports itself unavailable: no event is stored"),
        textValue("--analytics-export", "FILE", "a file", &O::analyticsExport,
                  "write every stored analytics event to FILE as JSON lines and exit"),
        onOff("--analytics-report", &O::analyticsReport,
              "print the stored analytics events per name and the funnel from\nthe main menu to a finished "
              "level, "
              "and exit"),
        onOff("--quiet", &O::quiet, "do not echo the engine log"),
        onOff("--help", &O::help, "this text", "-h"),
    };
    return table;
}

// The whole argument has to match, so neither a shortened name nor "--at=5" is found. Without the
// test for an empty alias, an empty argument would match the first row that has none.
const OptionSpec* findOption(const std::string& written) {
    for (const OptionSpec& spec : optionTable())
        if (written == spec.name || (!spec.alias.empty() && written == spec.alias)) return &spec;
    return nullptr;
}

}  // namespace

std::string usage() {
    std::string out = "usage: furrow [options]\n";
    auto line = [&](const OptionSpec& spec, const std::string& argument, const std::string& help) {
        std::string head = "  " + spec.name + (argument.empty() ? "" : " " + argument);
        // A head of 24 characters or more must not reach the subtraction, which is unsigned and
        // would wrap; it gets two blanks and its text starts further right. "  --at S" is 8 long
        // and gets 16 blanks.
        head += head.size() < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "  ";
        std::string text = withRange(help, spec.range);
        // Indents the lines after the first. The step passes the newline and the 24 blanks just
        // inserted; without it the same newline would be found again without end.
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += kHelpColumn + 1)
            text.insert(at + 1, kHelpColumn, ' ');
        out += head + text + "\n";
    };
    for (const OptionSpec& spec : optionTable()) {
        line(spec, spec.argument, spec.help);
        // The other forms repeat the option's name and have "{range}" filled in from the same
        // range.
        for (const OptionForm& form : spec.more) line(spec, form.argument, form.help);
    }
    return out +
           "A FILE, DIR, NAME or ID is never empty. A file written over keeps what stands at its\n"
           "name: a regular file is replaced whole, a link's target is written, a pipe or device\n"
           "is written in place. A value out of its range ends the run with status 2.\n";
}

// Gives nullopt with `error` set at the first problem, and the default Options for no arguments. A
// repeated option that stores a single value keeps the last: "--at 1 --at 5" leaves 5.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionSpec* spec = findOption(args[i]);
        if (!spec) {
            error = "unknown option " + messageValue(args[i]);
            return std::nullopt;
        }
        OptionReader reader(*spec, args, i, error);
        if (!spec->set(reader, o)) return std::nullopt;
    }
    // A mode above 0 with level 0 is what setAutoplay stores for "MODE all". Both forms that play
    // several levels need --headless, which may stand before or after --autoplay.
    if ((o.autoplayAll || (o.autoplayMode > 0 && o.autoplayLevel == 0)) && !o.headless) {
        error = "--autoplay all plays headless: add --headless (one level can be watched in the window)";
        return std::nullopt;
    }
    if (o.checkCamera && !o.autoplaying()) {
        error = "--check-camera watches the level bot's camera: give --autoplay too";
        return std::nullopt;
    }
    if (o.autoplayFromSplash && !o.autoplaying()) {
        error = "--from-splash is for the level bot: give --autoplay MODE LEVEL too";
        return std::nullopt;
    }
    if (o.autoplaying() && !o.script.empty()) {
        error = "--autoplay and --script both play the game: give one of them";
        return std::nullopt;
    }
    return o;
}

// Linux keeps this link to the running program, so the result depends neither on the working
// directory nor on how the program was started. If the link cannot be read the path is empty, and
// contentSearchPath leaves out the places next to the executable.
std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

// Lists places in order of preference, without looking at the disk. Two of them are there only if
// the build defines their macro, and the last is relative to the working directory.
std::vector<std::filesystem::path> contentSearchPath(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> out;
    if (!executable.empty()) {
        std::filesystem::path bin = executable.parent_path();
#ifdef FURROW_INSTALLED_CONTENT_FROM_BIN
        // Resolves ".." in the text alone: "/usr/bin" joined with "../share/x" becomes
        // "/usr/share/x".
        out.push_back((bin / FURROW_INSTALLED_CONTENT_FROM_BIN).lexically_normal());
#endif
        out.push_back(bin / "content");
    }
#ifdef FURROW_SOURCE_CONTENT_DIR
    out.push_back(FURROW_SOURCE_CONTENT_DIR);
#endif
    out.push_back("content");
    return out;
}

// A folder qualifies by holding a regular file build.json. The error_code form does not throw, so
// a missing or unreadable folder is passed over and the next one tried.
std::optional<std::filesystem::path> firstContentDir(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "build.json", ec)) return dir;
    }
    return std::nullopt;
}

// A folder from the environment is used as given, without the build.json test, so a mistyped one
// is not quietly replaced by another. An empty variable counts as unset. If no candidate qualifies
// the result is still "content", so a caller cannot take the folder's existence for granted.
std::filesystem::path defaultContentDir() {
    if (const char* env = std::getenv("FURROW_CONTENT_DIR"); env && *env) return env;
    return firstContentDir(contentSearchPath(executablePath())).value_or("content");
}

// The option wins over the variable, and the variable, unless empty, over the platform's default.
// The folder is neither created nor checked here, and --temp-data plays no part in the choice.
std::filesystem::path chooseDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("FURROW_DATA_DIR"); env && *env) return env;
    return App::defaultDataFolder();
}

}  // namespace furrow
