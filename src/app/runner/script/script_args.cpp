/*
 * Turns the words of a script line into numbers, JSON values and bound arguments, and returns
 * false with a message in why when a word does not fit. readScriptValue is the centre: it limits
 * nesting, tries the JSON parser, then falls back to a strtod number or to the plain word.
 * readScriptWhole and readScriptBoundArg hand its result to parseBoundArg, while readScriptNumber
 * relies on strtod alone. No state is kept between calls.
 */
#include "app/runner/script/script_args.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"

namespace furrow {

namespace {

std::string quoted(const std::string& s) {
    return "\"" + messageValue(s) + "\"";
}

// Nesting of lists and objects outside quoted texts, without parsing.
int nestingDepth(const std::string& s) {
    int depth = 0, deepest = 0;
    bool inText = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inText) {
            // Skips the escaped character, so that \" does not end the text and expose the
            // brackets after it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // Keeps the maximum rather than the final depth: [1, {"a": "[["}] gives 2, as the
            // brackets inside the quotes are not counted.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The parser's own words, without its "[json.exception...]" tag.
std::string jsonProblem(const std::exception& e) {
    std::string what = e.what();
    auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

// Whether strtod reads the whole word (which takes ".5", "+2", "inf" and "1e400" too).
bool wholeWordIsNumber(const std::string& word, double& value) {
    // strtod skips leading white space, so " 5" has to be refused here. An empty word would pass
    // the end test below, as strtod stops where it began.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

}  // namespace

bool readScriptNumber(const std::string& word, double& out, std::string& why) {
    double v = 0;
    // strtod reads "nan" as a number, so it is refused separately. "inf" and "1e400" get past this
    // test and are reported as out of range by the next one.
    if (!wholeWordIsNumber(word, v) || std::isnan(v)) {
        why = "expected a number, got " + quoted(word);
        return false;
    }
    if (!std::isfinite(v)) {
        why = "expected a number, got " + quoted(word) + ": out of range";
        return false;
    }
    out = v;
    return true;
}

bool readScriptWhole(const std::string& word, int& out, std::string& why) {
    Json value;
    ArgValue arg;
    std::string detail;
    if (!readScriptValue(word, value, detail) || !parseBoundArg(ArgKind::Int, value, arg, detail)) {
        why = "expected a whole number, got " + quoted(word);
        // Only the ending of the inner message is carried over. For "1e400" detail ends with "out
        // of range", so the reason is added; for "abc" the plain message is enough.
        if (detail.ends_with("out of range")) why += ": out of range";
        return false;
    }
    out = std::get<int>(arg);
    return true;
}

bool readScriptValue(const std::string& word, Json& out, std::string& why) {
    // Tested before the parser sees the word, and for plain texts too: 65 unclosed brackets
    // outside quotes are refused.
    if (nestingDepth(word) > kMaxScriptValueDepth) {
        why = "a value nested deeper than " + std::to_string(kMaxScriptValueDepth) +
              " levels of lists and objects";
        return false;
    }
    double number = 0;
    bool looksLikeNumber = wholeWordIsNumber(word, number);
    bool structured = !word.empty() && (word[0] == '[' || word[0] == '{');
    try {
        out = Json::parse(word);
        // Json::out_of_range derives from Json::exception, so its handler must come first or it
        // would never be reached.
        return true;
    } catch (const Json::out_of_range& e) {
        why = structured ? "the value is out of range: " + jsonProblem(e)
                         : "the number " + quoted(word) + " is out of range";
        return false;
    } catch (const Json::exception& e) {
        if (structured) {
            why = "the value is not valid JSON: " + jsonProblem(e);
            return false;
        }
        if (looksLikeNumber) {
            // Forms JSON does not write (".5", "+2") are still numbers in a script.
            if (!std::isfinite(number)) {
                // Reached by words such as "inf" and "nan", which strtod reads but JSON does not.
                // They are therefore refused and never become texts.
                why = "the number " + quoted(word) + " is out of range";
                return false;
            }
            out = number;
            return true;
        }
    }
    out = word;
    return true;
}

bool readScriptBoundArg(ArgKind kind, const std::string* word, ArgValue& out, std::string& why) {
    Json written;
    if (word) {
        // Skips JSON reading, so "3" or "true" stays a text for these kinds. A null word leaves
        // written as JSON null, and parseBoundArg decides whether that will do.
        if (kind == ArgKind::Text || kind == ArgKind::ObjectRef)
            written = *word;
        else if (!readScriptValue(*word, written, why))
            return false;
    }
    return parseBoundArg(kind, written, out, why);
}

}  // namespace furrow
