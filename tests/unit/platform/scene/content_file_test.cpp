// Reading files from the content folder: what is refused (paths that leave it,
// devices, folders, files too large) and the nesting limits of JSON.

#include "platform/scene/content_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "scene_test_support.h"

namespace furrow {
namespace {

using namespace scenetest;

struct PathCase {
    const char* name;
    std::string relative;
    std::string error;  // empty: read
};

// Without this GoogleTest would dump the bytes of the struct in a failure message.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentFilePaths : public ::testing::TestWithParam<PathCase> {
protected:
    // Builds the same layout for each case: one real file inside, links that stay inside, leave by
    // a file or leave by a folder, and a named pipe.
    void SetUp() override {
        content.write("scenes/farm.json", "{}");
        outside.write("secret.json", "{}");
        std::filesystem::create_symlink(outside.dir() / "secret.json", content.dir() / "scenes/away.json");
        std::filesystem::create_symlink(content.dir() / "scenes/farm.json",
                                        content.dir() / "scenes/near.json");
        // With this link "elsewhere/secret.json" reads like a path inside the folder; it turns out
        // to be outside only once links are resolved.
        std::filesystem::create_symlink(outside.dir(), content.dir() / "elsewhere");
        // Opening a pipe to read normally blocks until something opens it for writing, so a reader
        // that opened first and checked later could hang here.
        ASSERT_EQ(::mkfifo((content.dir() / "scenes/pipe.json").c_str(), 0600), 0);
    }
    TempContent content, outside;
};

TEST_P(ContentFilePaths, AreReadOnlyWhenRegularAndInside) {
    const PathCase& c = GetParam();
    // Starts non-empty so the refused cases show that readContentFile clears the text instead of
    // leaving old content behind.
    std::string text = "left over", error;
    bool read = readContentFile(content.dir(), c.relative, text, error);
    if (c.error.empty()) {
        EXPECT_TRUE(read) << error;
        EXPECT_EQ(text, "{}");
    } else {
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(text, "");
    }
}

// A ".." is not refused as such: "scenes/../scenes/farm.json" ends up inside and is read, while a
// path that climbs out is refused for where it ends. An empty path has a message of its own, apart
// from the one for a missing file.
INSTANTIATE_TEST_SUITE_P(
    ContentFile, ContentFilePaths,
    ::testing::Values(PathCase{"Plain", "scenes/farm.json", ""},
                      PathCase{"UpAndBackInside", "scenes/../scenes/farm.json", ""},
                      PathCase{"LinkThatStaysInside", "scenes/near.json", ""},
                      PathCase{"Missing", "scenes/none.json", "cannot be read"},
                      PathCase{"Empty", "", "names no file"},
                      PathCase{"Absolute", "/etc/hostname", "not inside the content folder"},
                      PathCase{"DeviceOfZeros", "/dev/zero", "not inside the content folder"},
                      PathCase{"UpAndOut", "../../../../../etc/hostname", "not inside the content folder"},
                      PathCase{"LinkToAFileOutside", "scenes/away.json", "not inside the content folder"},
                      PathCase{"ThroughALinkedFolder", "elsewhere/secret.json",
                               "not inside the content folder"},
                      PathCase{"Folder", "scenes", "is a folder"},
                      PathCase{"Pipe", "scenes/pipe.json", "not a regular file"}),
    [](const ::testing::TestParamInfo<PathCase>& test) { return std::string(test.param.name); });

TEST(ContentFile, LinkToADeviceInsideTheFolderIsRefused) {
    TempContent content;
    // A link placed inside the folder that leads to a device outside it.
    std::filesystem::create_directories(content.dir() / "scenes");
    std::filesystem::create_symlink("/dev/zero", content.dir() / "scenes/zero.json");
    std::string text, error;
    EXPECT_FALSE(readContentFile(content.dir(), "scenes/zero.json", text, error));
    EXPECT_NE(error.find("not inside the content folder"), std::string::npos) << error;
}

TEST(ContentFile, FilesOverTheSizeLimitAreRefused) {
    TempContent content;
    // resize_file needs an existing file, so both are created empty first.
    content.write("big.json", "");
    content.write("limit.json", "");
    // Sparse files: no disk is used for the zeros.
    std::filesystem::resize_file(content.dir() / "big.json", kMaxContentFileBytes + 1);
    // The limit itself is allowed; one byte more, as in big.json, is refused.
    std::filesystem::resize_file(content.dir() / "limit.json", kMaxContentFileBytes);
    std::string text, error;
    EXPECT_FALSE(readContentFile(content.dir(), "big.json", text, error));
    EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
    EXPECT_TRUE(readContentFile(content.dir(), "limit.json", text, error)) << error;
    // The zero bytes are part of the text, so its size is compared and not a length that stops at
    // the first zero.
    EXPECT_EQ(text.size(), kMaxContentFileBytes);
}

// A chain of `depth` objects, each the only child of the one before, one per line.
std::string chain(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "\n{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// A field value of lists in lists, `depth` deep, on the second line.
std::string deepField(int depth) {
    return "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Text\", \"fields\":\n{\"text\": " +
           std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}}]}]}";
}

struct NestingCase {
    const char* name;
    std::string text;
    // Decides how brackets are counted: in a scene the object hierarchy has a limit of its own,
    // apart from the one for values.
    JsonKind kind;
    std::string error;  // empty: within the limits
};

void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentFileNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(ContentFileNesting, IsMeasuredWithoutParsing) {
    const NestingCase& c = GetParam();
    std::string error;
    // Returns the line, counted from 1, where a limit is passed, or 0 when the text keeps within
    // the limits.
    int line = findNestingFault(c.text, c.kind, error);
    if (c.error.empty()) {
        EXPECT_EQ(line, 0) << error;
    } else {
        EXPECT_GT(line, 0);
        EXPECT_EQ(error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ContentFile, ContentFileNesting,
    ::testing::Values(
        NestingCase{"ObjectsAtTheLimit", chain(kMaxObjectNesting), JsonKind::Scene, ""},
        NestingCase{"ObjectsPastTheLimit", chain(kMaxObjectNesting + 1), JsonKind::Scene,
                    "objects nested more than 256 levels deep at line 258"},
        NestingCase{"ThreeThousandObjects", chain(3000), JsonKind::Scene,
                    "objects nested more than 256 levels deep at line 258"},
        NestingCase{"ValueAtTheLimit", deepField(kMaxValueNesting), JsonKind::Scene, ""},
        NestingCase{"ValuePastTheLimit", deepField(kMaxValueNesting + 1), JsonKind::Scene,
                    "a value nested more than 128 levels deep at line 2"},
        NestingCase{"FiveThousandLevelValue", deepField(5000), JsonKind::Scene,
                    "a value nested more than 128 levels deep at line 2"},
        // "children" inside a field is a value, however it is spelled.
        NestingCase{
            "ChildrenInsideAValueAreValues",
            "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Text\", \"fields\": {\"x\": " +
                chain(70) + "}}]}]}",
            JsonKind::Scene, "a value nested more than 128 levels deep at line 65"},
        NestingCase{
            "AssetFieldPastTheLimit",
            "{\"name\": \"A\", \"fields\": {\"x\": " + std::string(129, '[') + std::string(129, ']') + "}}",
            JsonKind::Asset, "a value nested more than 128 levels deep at line 1"},
        NestingCase{"PlainDataPastTheLimit", std::string(129, '[') + std::string(129, ']'), JsonKind::Plain,
                    "a value nested more than 128 levels deep at line 1"},
        NestingCase{"PlainDataAtTheLimit", std::string(128, '[') + std::string(128, ']'), JsonKind::Plain,
                    ""},
        // Brackets in texts and comments open nothing.
        NestingCase{"BracketsInTextsAndComments",
                    "{\"objects\": [{\"name\": \"" + std::string(300, '[') + "\\\"" + std::string(300, '{') +
                        "\"}]} // " + std::string(300, '[') + "\n/* " + std::string(300, '{') + " */",
                    JsonKind::Scene, ""},
        NestingCase{"LinesCountedAfterAComment", "/* one\ntwo */\n" + std::string(129, '['), JsonKind::Plain,
                    "a value nested more than 128 levels deep at line 3"}),
    [](const ::testing::TestParamInfo<NestingCase>& test) { return std::string(test.param.name); });

TEST(ContentFile, ParseErrorsOfEveryKindAreReportedNotThrown) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"objects\": [\n{\"name\": 1e400}]}", "number overflow"},
        {"{\"objects\": [\n{\"name\": }]}", "line 2"},
        {"{\"text\": \"\xff\"}", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json out;
        std::string error;
        // Each text has to give false and a message; an exception that got out would fail the
        // test. The \xff byte is refused because it is not valid UTF-8, and 1e400 because it does
        // not fit a double.
        EXPECT_FALSE(parseContentJson(c.text, JsonKind::Scene, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    Json out;
    std::string error;
    // Comments are accepted, and so is 1e300, which fits a double; the narrower range of a float
    // matters only when a field is filled in. A bare number among "objects" passes too, as this
    // step judges JSON and nesting and not what a scene may hold.
    EXPECT_TRUE(parseContentJson("// a note\n{\"objects\": [1e300]}", JsonKind::Scene, out, error)) << error;
    EXPECT_EQ(out["objects"][0].get<double>(), 1e300);
}

}  // namespace
}  // namespace furrow
