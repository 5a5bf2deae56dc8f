#pragma once
// How the words of a script line become values: numbers, whole numbers and
// values written as in content files (JSON, or a plain text). Bound operations'
// arguments go through the same reader as scene files' "arg".

#include <string>
#include <vector>

#include "platform/scene/class_registry.h"
#include "platform/scene/fields.h"

namespace furrow {

// The deepest nesting of lists and objects a script argument may have.
constexpr int kMaxScriptValueDepth = 64;

// A finite number ("0.5", "-3", "1e3"). Fails with `why` on anything else.
bool readScriptNumber(const std::string& word, double& out, std::string& why);
// A whole number that fits in 32 bits.
bool readScriptWhole(const std::string& word, int& out, std::string& why);
// A value as in content files: JSON when the word is JSON ("true", "[1, 2]", "3"),
// else the word as a text ("Mode_2"). A word that starts a list or object, or that
// reads as a number, must be valid and in range; nesting is limited.
bool readScriptValue(const std::string& word, Json& out, std::string& why);
// The argument of a bound operation of that kind, from a script word: a text
// operation takes the word as written.
bool readScriptBoundArg(ArgKind kind, const std::string* word, ArgValue& out, std::string& why);

// One argument of a parsed line.
struct ScriptArg {
    std::string text;  // as written, quotes removed
    bool given = false;
    double number = 0;  // for number arguments
    int whole = 0;      // for whole-number arguments
    Json value;         // for value arguments
    ArgValue bound;     // for a bound operation's argument
};

}  // namespace furrow
