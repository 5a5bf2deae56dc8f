// The standing instruction on the gameplay top bar: every level's text, in the short form the
// bar shows where it has one, reads at the bar's full type size with the game's own font.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/font.h"
#include "app/desktop/text_layout.h"

namespace furrow::desktop {
namespace {

using nlohmann::json;

// A file that won't open fails the test without stopping it, and the null value returned is
// neither object nor array, so the searches below find nothing in it. Malformed JSON throws from
// the parse instead.
json readScene(const std::string& file) {
    std::ifstream in(std::string(FURROW_SOURCE_DIR) + "/content/scenes/" + file);
    EXPECT_TRUE(in) << file;
    return in ? json::parse(in) : json();
}

// The first object of this name anywhere in a scene.
const json* objectNamed(const json& node, const std::string& name) {
    // Depth first: an object is tested before its children. The result points into the tree passed
    // in, so that tree must outlive it.
    if (node.is_object()) {
        if (node.value("name", "") == name) return &node;
        for (const auto& [key, value] : node.items())
            if (const json* found = objectNamed(value, name)) return found;
    } else if (node.is_array()) {
        for (const json& value : node)
            if (const json* found = objectNamed(value, name)) return found;
    }
    return nullptr;
}

// Gives the fields of the first component of this type, or null when there is none. An object
// without a components list throws, as does a match without fields.
const json* component(const json& object, const std::string& type) {
    for (const json& c : object.at("components"))
        if (c.value("type", "") == type) return &c.at("fields");
    return nullptr;
}

// Visits the fields of each LevelMeta at any depth; the search goes on below a match too.
void eachLevelScript(const json& node, const std::function<void(const json&)>& visit) {
    if (node.is_object()) {
        if (node.value("type", "") == "LevelMeta" && node.contains("fields")) visit(node.at("fields"));
        for (const auto& [key, value] : node.items()) eachLevelScript(value, visit);
    } else if (node.is_array()) {
        for (const json& value : node) eachLevelScript(value, visit);
    }
}

TEST(TopBarTextTest, EveryLevelsTopBarTextReadsAtFullSizeOnTwoLines) {
    Font font;
    ASSERT_TRUE(font.load(FURROW_TEST_FONT));
    // Kept in a local because bar, rect and text all point into it.
    json gameplay = readScene("gameplay.json");
    const json* bar = objectNamed(gameplay, "InstructionText");
    ASSERT_NE(bar, nullptr);
    const json* rect = component(*bar, "UiRect");
    const json* text = component(*bar, "Text");
    ASSERT_TRUE(rect && text);
    float width = rect->at("size")[0], height = rect->at("size")[1], size = text->at("fontSize");

    int seen = 0;
    for (int mode = 1; mode <= 3; ++mode) {
        std::string file = "gameplay/levels_mode" + std::to_string(mode) + ".json";
        eachLevelScript(readScene(file), [&](const json& level) {
            std::vector<std::string> texts = level.value("dialoguesInTurn", std::vector<std::string>{});
            std::vector<std::string> bars = level.value("topBarInTurn", std::vector<std::string>{});
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // The lists pair up by index. With texts {A, B, C} and bars {"", b}, the bar shows
                // A, b and C: an empty or absent short form falls back to the full text.
                const std::string& shown = i < bars.size() && !bars[i].empty() ? bars[i] : texts[i];
                TextLayout laid = layoutText(shown, size, width, height, font);
                ++seen;
                // layoutText shrinks text that doesn't fit its box, so an unchanged size proves
                // that it fitted.
                EXPECT_FLOAT_EQ(laid.pixelSize, size) << file << ": set smaller on the top bar: " << shown;
                EXPECT_LE(laid.lines.size(), 2u) << file << ": " << shown;
            }
        });
    }
    // Without this, renamed fields or unreadable level files would let the test pass with nothing
    // measured.
    EXPECT_GT(seen, 0) << "no level texts found";
}

}  // namespace
}  // namespace furrow::desktop
