/*
 * Loads JSON from a content folder in two steps. The first confines a relative path to the folder
 * and reads the file only once its type and size have passed. The second walks the text with an
 * explicit stack, labelling each bracket by its place in the scene structure, and calls the JSON
 * parser only when the nesting is within the limits. A failure in either returns false with a
 * sentence in `error`.
 */
#include "platform/scene/content_file.h"

#include <fstream>
#include <vector>

namespace furrow {

namespace fs = std::filesystem;

namespace {

// `inner` lies in `outer` (both canonical): every part of `outer` starts `inner`.
bool isInside(const fs::path& outer, const fs::path& inner) {
    // Whole path parts are compared, not characters, so with /data/content as `outer`,
    // /data/content2/a.json is refused although its text begins the same way. A path equal to
    // `outer` counts as inside.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

// What a bracket opens, judged by where it stands, never by what it contains.
enum class Part : unsigned char {
    Root,
    ObjectList,
    Object,
    TemplateMap,
    ComponentList,
    Component,
    Fields,
    Value
};

// `key` is the key the bracket stands under in its parent, empty when the parent is a list. In a
// scene, {"objects": [{"components": [{"fields": {"a": [1]}}]}]} has brackets labelled Root,
// ObjectList, Object, ComponentList, Component, Fields and Value, from the outside in.
Part partOf(JsonKind kind, Part parent, const std::string& key, bool opensRecord) {
    if (kind == JsonKind::Plain) return Part::Value;
    switch (parent) {
        case Part::Root:
            if (kind == JsonKind::Asset) return key == "fields" && opensRecord ? Part::Fields : Part::Value;
            if (key == "objects" && !opensRecord) return Part::ObjectList;
            if (key == "templates" && opensRecord) return Part::TemplateMap;
            return Part::Value;
        case Part::ObjectList:
        case Part::TemplateMap:
            return opensRecord ? Part::Object : Part::Value;
        case Part::Object:
            if (key == "children" && !opensRecord) return Part::ObjectList;
            if (key == "components" && !opensRecord) return Part::ComponentList;
            return Part::Value;
        case Part::ComponentList:
            return opensRecord ? Part::Component : Part::Value;
        case Part::Component:
            return key == "fields" && opensRecord ? Part::Fields : Part::Value;
        // Nothing below a field returns to the object structure, so a list called "children"
        // inside a field counts towards the value limit and not the object limit.
        case Part::Fields:
        case Part::Value:
            return Part::Value;
    }
    return Part::Value;
}

// "16 MiB", "300 KiB" or "12 bytes".
std::string sizeText(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// One open bracket; `expectKey` tells whether the next string in a record is a key or a value.
struct Frame {
    Part part;
    bool record;
    bool expectKey;
    std::string key;
};

}  // namespace

bool readRegularFile(const fs::path& file, std::string& text, std::string& error, std::uintmax_t maxBytes) {
    text.clear();
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot be read (no such file)";
        return false;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "is not a regular file";
        return false;
    }
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > maxBytes) {
        // On failure file_size returns the largest uintmax_t, which would read as a file that is
        // too large, so `ec` is asked first for the message.
        error = ec ? "cannot be read (" + ec.message() + ")" : "is larger than " + sizeText(maxBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // Read what the size promised and no more, even if the file grows meanwhile.
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank since the size check yields fewer bytes; that sets eof and fail but not
    // bad, so the shorter text is still accepted.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        text.clear();
        error = "cannot be read";
        return false;
    }
    return true;
}

bool readContentFile(const fs::path& contentDir, const fs::path& relative, std::string& text,
                     std::string& error) {
    text.clear();
    if (relative.empty()) {
        error = "names no file";
        return false;
    }
    // Joining an absolute path with `/` would discard `contentDir` entirely, so such paths are
    // refused before the join.
    if (relative.has_root_name() || relative.has_root_directory()) {
        error = "is not inside the content folder (paths are relative to it)";
        return false;
    }
    std::error_code ec;
    // Both sides are made canonical, so the comparison also holds when the content folder is
    // itself reached through a link. The weak form tolerates a missing tail, which lets
    // readRegularFile report a missing file.
    fs::path root = fs::weakly_canonical(contentDir, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    // Resolving links on the way keeps a link that leads outside from passing as inside.
    fs::path full = fs::weakly_canonical(contentDir / relative, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (!isInside(root, full)) {
        error = "is not inside the content folder";
        return false;
    }
    return readRegularFile(full, text, error);
}

int findNestingFault(const std::string& text, JsonKind kind, std::string& error) {
    std::vector<Frame> stack;
    // `objects` and `values` count the open frames of those two parts, raised on opening and
    // lowered on closing, so siblings do not add up: [[1], [2]] as plain data never gets past 2.
    int objects = 0, values = 0, line = 1;
    const std::size_t n = text.size();
    // Reads a string from the opening quote at `i`; leaves `i` on the closing quote.
    auto readString = [&](std::size_t& i, std::string* into) {
        for (++i; i < n && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < n) {
                // The longest key partOf looks for has 10 characters, so a key cut at 16 cannot be
                // mistaken for one, and long keys cost little memory. Escapes are kept as written,
                // so a key spelled with them matches none and its content falls under the value
                // limit.
                if (into && into->size() < 16) *into += text[i];
                ++i;
            }
            if (text[i] == '\n') ++line;
            if (into && into->size() < 16) *into += text[i];
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            if (i < n) ++line;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '"') {
            Frame* top = stack.empty() ? nullptr : &stack.back();
            if (top && top->record && top->expectKey) {
                top->key.clear();
                readString(i, &top->key);
                top->expectKey = false;
            } else {
                readString(i, nullptr);
            }
        } else if (c == ',') {
            if (!stack.empty() && stack.back().record) stack.back().expectKey = true;
        } else if (c == '{' || c == '[') {
            bool record = c == '{';
            Part part = stack.empty() ? (kind == JsonKind::Plain ? Part::Value : Part::Root)
                                      : partOf(kind, stack.back().part,
                                               stack.back().record ? stack.back().key : "", record);
            if (part == Part::Object && ++objects > kMaxObjectNesting) {
                error = "objects nested more than " + std::to_string(kMaxObjectNesting) +
                        " levels deep at line " + std::to_string(line);
                return line;
            }
            if (part == Part::Value && ++values > kMaxValueNesting) {
                error = "a value nested more than " + std::to_string(kMaxValueNesting) +
                        " levels deep at line " + std::to_string(line);
                return line;
            }
            stack.push_back({part, record, record, {}});
        } else if (c == '}' || c == ']') {
            if (stack.empty()) continue;  // unbalanced: the parser reports it
            if (stack.back().part == Part::Object) --objects;
            if (stack.back().part == Part::Value) --values;
            stack.pop_back();
        }
    }
    return 0;
}

bool parseContentJson(const std::string& text, JsonKind kind, Json& out, std::string& error) {
    if (findNestingFault(text, kind, error) != 0) return false;
    try {
        // `out` is assigned only once parsing succeeds, so it keeps its old value on failure. The
        // last argument lets the parser skip comments, in step with the scan above, which ignores
        // brackets inside them.
        out = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        // Parse errors carry the line; a number too large for a double does not.
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    return true;
}

}  // namespace furrow
