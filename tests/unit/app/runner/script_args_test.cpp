// How script words become numbers, whole numbers, values and bound-operation
// arguments: what is accepted, what is refused and why.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runner/script/script_args.h"
#include "app/runner/script/script_commands.h"

namespace furrow {
namespace {

// One word and what readScriptNumber must make of it. value counts only when ok is true, fault
// only when it is false.
struct NumberCase {
    const char* word;
    bool ok;
    double value;
    const char* fault;  // fragment of the reason when refused
};

class ScriptNumberArg : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ScriptNumberArg, ReadsOrRefuses) {
    const NumberCase& c = GetParam();
    // No accepted case has the value -1, so a reader that returns true without storing its result
    // is caught.
    double v = -1;
    std::string why;
    // Fatal on a wrong verdict, since the value or the reason checked below only means something
    // when the verdict is right.
    ASSERT_EQ(readScriptNumber(c.word, v, why), c.ok) << c.word << ": " << why;
    if (c.ok)
        EXPECT_DOUBLE_EQ(v, c.value);
    else
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// The whole word must be a number, so "1.5s" is refused rather than read as 1.5. 1e400 is beyond
// the largest double (about 1.8e308) and counts as out of range, as does "inf", while "nan" is
// treated as no number at all.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptNumberArg,
                         ::testing::Values(NumberCase{"0.5", true, 0.5, ""}, NumberCase{"-3", true, -3, ""},
                                           NumberCase{".25", true, 0.25, ""},
                                           NumberCase{"1e3", true, 1000, ""},
                                           NumberCase{"soon", false, 0, "expected a number, got \"soon\""},
                                           NumberCase{"1.5s", false, 0, "got \"1.5s\""},
                                           NumberCase{"", false, 0, "expected a number"},
                                           NumberCase{"1e400", false, 0, "out of range"},
                                           NumberCase{"-1e400", false, 0, "out of range"},
                                           NumberCase{"inf", false, 0, "out of range"},
                                           NumberCase{"nan", false, 0, "expected a number"}));

// Like NumberCase, for words that must fit an int.
struct WholeCase {
    const char* word;
    bool ok;
    int value;
    const char* fault;
};

class ScriptWholeArg : public ::testing::TestWithParam<WholeCase> {};

TEST_P(ScriptWholeArg, ReadsOrRefuses) {
    const WholeCase& c = GetParam();
    // Again a value that no accepted case expects.
    int v = -1;
    std::string why;
    ASSERT_EQ(readScriptWhole(c.word, v, why), c.ok) << c.word << ": " << why;
    if (c.ok)
        EXPECT_EQ(v, c.value);
    else
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// The two ends of a 32-bit int are accepted and the next value on each side is refused as out of
// range. "2.5" is refused, not cut to 2. The literal "\xbf" "9" is split in two because a hex
// escape takes every hex digit that follows, so "\xbf9" would be read as one oversized escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptWholeArg,
    ::testing::Values(WholeCase{"5", true, 5, ""}, WholeCase{"-7", true, -7, ""},
                      WholeCase{"2147483647", true, 2147483647, ""},
                      WholeCase{"-2147483648", true, INT32_MIN, ""},
                      WholeCase{"2147483648", false, 0, "got \"2147483648\": out of range"},
                      WholeCase{"-2147483649", false, 0, "out of range"},
                      WholeCase{"99999999999999999999", false, 0, "expected a whole number"},
                      WholeCase{"2.5", false, 0, "expected a whole number, got \"2.5\""},
                      WholeCase{"five", false, 0, "expected a whole number, got \"five\""},
                      WholeCase{"true", false, 0, "expected a whole number"},
                      // Bytes that are not UTF-8 are refused, not dumped into a crash.
                      WholeCase{"1\xcf", false, 0, "expected a whole number"},
                      WholeCase{"\xbf"
                                "9",
                                false, 0, "expected a whole number"}));

// The word is an owned std::string because some cases build theirs at run time with nested(); a
// const char* into such a temporary would dangle before the test ran.
struct ValueCase {
    std::string word;
    bool ok;
    Json value;
    const char* fault;
};

class ScriptValueArg : public ::testing::TestWithParam<ValueCase> {};

// Checks the three outcomes of readScriptValue: a JSON value, plain text for a word that does not
// look like JSON, or a refusal with its reason.
TEST_P(ScriptValueArg, ReadsJsonOrTextOrRefuses) {
    const ValueCase& c = GetParam();
    Json v;
    std::string why;
    // Only the first 40 characters go into the failure message, as the longest word here has
    // 40000.
    ASSERT_EQ(readScriptValue(c.word, v, why), c.ok) << c.word.substr(0, 40) << ": " << why;
    if (c.ok)
        EXPECT_EQ(v, c.value);
    else
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// Lists inside each other, depth levels deep: nested(3) is "[[[]]]". For depth 1 and up the result
// is valid JSON, so a refusal can only come from the depth limit.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A word that opens with a bracket has to be valid JSON, so "[1, 2" is refused, while "a[1" and
// "3rd" stay text. ".5" becomes 0.5 although strict JSON wants a digit before the point. Depth 64
// is the last accepted and 65 the first refused; 20000 checks that a very deep value gets the same
// answer as one just over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptValueArg,
    ::testing::Values(
        ValueCase{"Mode_2", true, Json("Mode_2"), ""}, ValueCase{"3", true, Json(3), ""},
        ValueCase{"true", true, Json(true), ""}, ValueCase{"[1, 2]", true, Json({1, 2}), ""},
        ValueCase{"{\"a\": [\"x\"]}", true, Json{{"a", {"x"}}}, ""},
        ValueCase{"\"quoted\"", true, Json("quoted"), ""}, ValueCase{".5", true, Json(0.5), ""},
        ValueCase{"3rd", true, Json("3rd"), ""},
        // Text that merely contains brackets further on is still text.
        ValueCase{"a[1", true, Json("a[1"), ""}, ValueCase{nested(64), true, Json::parse(nested(64)), ""},
        ValueCase{"1e400", false, Json(), "out of range"},
        ValueCase{"[1e400]", false, Json(), "out of range"}, ValueCase{"inf", false, Json(), "out of range"},
        ValueCase{"[1, 2", false, Json(), "not valid JSON"},
        ValueCase{"{\"a\": }", false, Json(), "not valid JSON"},
        ValueCase{nested(65), false, Json(), "nested deeper than 64 levels"},
        ValueCase{nested(20000), false, Json(), "nested deeper than 64 levels"},
        // Brackets inside quoted texts do not count.
        ValueCase{"[\"" + std::string(100, '[') + "\"]", true, Json({std::string(100, '[')}), ""}));

// What an operation's argument kind makes of a word. An accepted value must also have the right
// type inside ArgValue, not merely look equal.
struct BoundCase {
    ArgKind kind;
    const char* word;  // nullptr: no argument
    bool ok;
    ArgValue value;
    const char* fault;
};

class ScriptBoundArg : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ScriptBoundArg, FitsTheOperationOrSaysWhy) {
    const BoundCase& c = GetParam();
    // The word lives in a local because readScriptBoundArg takes a pointer to it. A null pointer
    // means that no argument was given, which is different from an empty one.
    std::string word = c.word ? c.word : "";
    ArgValue v;
    std::string why;
    ASSERT_EQ(readScriptBoundArg(c.kind, c.word ? &word : nullptr, v, why), c.ok) << word << ": " << why;
    if (c.ok)
        EXPECT_EQ(v, c.value);
    else
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// Comparing ArgValue also compares which type it holds: "5" for Text must stay a string, "2" for
// Float must become 2.f and "42" for Int an int. The range follows the target type: 1e39 fits a
// double but not a float (about 3.4e38 at most), and 5000000000 is whole but too large for an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptBoundArg,
    ::testing::Values(
        BoundCase{ArgKind::None, nullptr, true, std::monostate{}, ""},
        BoundCase{ArgKind::None, "3", false, {}, "takes no argument, given 3"},
        BoundCase{ArgKind::Bool, "true", true, true, ""},
        BoundCase{ArgKind::Bool, "yes", false, {}, "takes a true/false argument, given \"yes\""},
        BoundCase{ArgKind::Bool, nullptr, false, {}, "given none"},
        BoundCase{ArgKind::Int, "42", true, 42, ""},
        BoundCase{ArgKind::Int, "lots", false, {}, "takes a whole-number argument, given \"lots\""},
        BoundCase{ArgKind::Int, "5000000000", false, {}, "given 5000000000: out of range"},
        BoundCase{ArgKind::Int, "-5000000000", false, {}, "out of range"},
        BoundCase{ArgKind::Int, "1.5", false, {}, "takes a whole-number argument, given 1.5"},
        BoundCase{ArgKind::Int, nullptr, false, {}, "given none"},
        BoundCase{ArgKind::Float, "0.25", true, 0.25f, ""}, BoundCase{ArgKind::Float, "2", true, 2.f, ""},
        BoundCase{ArgKind::Float, "1e39", false, {}, "takes a number argument, given 1e+39: out of range"},
        BoundCase{ArgKind::Float, "1e400", false, {}, "out of range"},
        BoundCase{ArgKind::Float, "[1]", false, {}, "takes a number argument, given a list"},
        BoundCase{ArgKind::Text, "hello", true, std::string("hello"), ""},
        BoundCase{ArgKind::Text, "5", true, std::string("5"), ""},
        BoundCase{ArgKind::ObjectRef, "Canvas/Panel", true, std::string("Canvas/Panel"), ""},
        BoundCase{ArgKind::ObjectRef, nullptr, false, {}, "takes an object-path argument, given none"}));

// The same reader serves scene files' "arg", which is JSON already.
TEST(BoundArg, SceneFileValuesAreCheckedForRange) {
    ArgValue v;
    std::string why;
    // 2^40 is 1099511627776, far beyond an int. The shift is done on a 64-bit value because an int
    // cannot hold the result.
    EXPECT_FALSE(parseBoundArg(ArgKind::Int, Json(std::uint64_t{1} << 40), v, why));
    EXPECT_NE(why.find("out of range"), std::string::npos) << why;
    // 1e300 is a valid double and so valid JSON, but no float can hold it.
    EXPECT_FALSE(parseBoundArg(ArgKind::Float, Json(1e300), v, why));
    EXPECT_NE(why.find("out of range"), std::string::npos) << why;
    // The same v and why served two refusals before, and a good value must still be stored.
    // std::get throws if v holds anything other than an int.
    EXPECT_TRUE(parseBoundArg(ArgKind::Int, Json(-12), v, why));
    EXPECT_EQ(std::get<int>(v), -12);
}

// Ties the command table to the documentation: adding a command without describing it in
// docs/scripting.md fails here.
TEST(ScriptCommandTable, EveryCommandIsDocumented) {
    std::ifstream in(std::string(FURROW_SOURCE_DIR) + "/docs/scripting.md");
    // Fatal, because with an unreadable file each command would be reported as undocumented.
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    for (const ScriptCommand& c : scriptCommands()) {
        // An entry without a function to run could not be played, so it fails before its
        // documentation is looked at.
        ASSERT_NE(c.run, nullptr) << c.name;
        // Only the opening backtick is part of the search, so a name followed by its parameters
        // inside the same backticks is found too.
        EXPECT_NE(text.str().find("`" + std::string(c.name)), std::string::npos)
            << c.name << " is missing from docs/scripting.md";
    }
}

TEST(ScriptCommandTable, UsageShowsOptionalParameters) {
    const ScriptCommand* c = findScriptCommand("expect-position");
    // An unknown name gives nullptr, as the last check shows, so the pointer is tested before it
    // is used.
    ASSERT_NE(c, nullptr);
    // Required parameters stand bare and optional ones in brackets. Messages for a wrong number of
    // words quote this same text.
    EXPECT_EQ(c->usage(), "expect-position PATH X Y Z [TOLERANCE]");
    EXPECT_EQ(findScriptCommand("no-such-command"), nullptr);
}

}  // namespace
}  // namespace furrow
