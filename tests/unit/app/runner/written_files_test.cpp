// The files the runner writes on request (--analytics-export, --record) keep what
// stands at the path: a regular file is replaced whole, a symbolic link keeps
// pointing where it did, a pipe or a device is written in place and stays one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../support/temp_engine.h"
#include "app/runner/game_main.h"
#include "platform/store/event_table.h"
#include "platform/store/store.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Runs the program's own entry point inside the test, with an export or a recording aimed at
// different kinds of path, and then looks at the exit code, the captured error text and what
// stands at the path. SetUp stores one "login" event in a data folder, and exportTo points the
// export at that folder, so a successful export can be known by that word. The recording test
// calls gameMain itself with temporary data, since it needs no stored event. A failed export is
// expected to return 1, a refused recording 2.
class WrittenFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "data");
        std::string error;
        // The table handle is local to SetUp, so it is gone before an export opens the same data
        // folder.
        auto table = EventTable::open(Store::fileIn(root_ / "data"), error);
        ASSERT_TRUE(table) << error;
        ASSERT_NE(table->append(1.0e9, "login", "{}", error), 0) << error;
    }

    // Both captures are ended before returning, because gtest allows one capture of a stream at a
    // time and the next call starts its own.
    int exportTo(const fs::path& file, std::string* err = nullptr) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int code = gameMain({"--analytics-export", file.string(), "--data-dir", (root_ / "data").string()});
        ::testing::internal::GetCapturedStdout();
        std::string e = ::testing::internal::GetCapturedStderr();
        if (err) *err = e;
        return code;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // lstat does not follow links, so a link that leads to a pipe does not pass for one.
    static bool isFifo(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    // folder_ has to be declared before root_: members are initialised in that order, and root_
    // refers to its path.
    testing::TempFolder folder_{"furrow-written-"};
    const fs::path& root_ = folder_.path();
};

TEST_F(WrittenFilesTest, ARegularFileIsReplacedWholeAndNoPartFileStays) {
    const fs::path file = root_ / "events.jsonl";
    // If the export wrote over the start without cutting the file, the tail of these 5000 letters
    // would stay and the search for 'x' would find it. The unnamed stream is closed at the end of
    // the statement, so the bytes are on file before the export starts.
    std::ofstream(file) << std::string(5000, 'x');
    ASSERT_EQ(exportTo(file), 0);
    std::string text = read(file);
    EXPECT_NE(text.find("\"login\""), std::string::npos) << text;
    EXPECT_EQ(text.find('x'), std::string::npos) << "the old file's bytes remain";
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(WrittenFilesTest, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    fs::create_directories(root_ / "elsewhere");
    const fs::path target = root_ / "elsewhere" / "events.jsonl";
    std::ofstream(target) << "old";
    const fs::path link = root_ / "link.jsonl";
    // The link's text is relative to its own folder. read_symlink gives that text back unresolved,
    // so a link rewritten to an absolute path would be noticed as well.
    fs::create_symlink("elsewhere/events.jsonl", link);
    ASSERT_EQ(exportTo(link), 0);
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "elsewhere/events.jsonl");
    EXPECT_NE(read(target).find("\"login\""), std::string::npos);
    // The partial file is made beside the target, not beside the link.
    for (const auto& entry : fs::directory_iterator(root_ / "elsewhere"))
        EXPECT_EQ(entry.path().filename(), "events.jsonl");
}

TEST_F(WrittenFilesTest, APipeIsWrittenInPlaceAndStaysAPipe) {
    const fs::path fifo = root_ / "events.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader is there first, so the export's open does not wait for one.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nothing reads while the export runs, as both happen on this thread; the output has to fit in
    // the pipe's buffer, which one event does.
    int code = exportTo(fifo);
    std::string got;
    char buf[4096];
    // The read gives 0 once the writer has closed its end. The reader is non-blocking, so a pipe
    // still held open would end the loop with -1 and not hang the test.
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(isFifo(fifo)) << "the pipe was replaced";
    EXPECT_NE(got.find("\"login\""), std::string::npos) << got;
}

TEST_F(WrittenFilesTest, TheNullDeviceStaysACharacterDevice) {
    ASSERT_EQ(exportTo("/dev/null"), 0);
    struct stat st {};
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(fs::exists("/dev/null.part"));
}

TEST_F(WrittenFilesTest, AFullDeviceIsAFailure) {
    std::string err;
    // This device opens normally and refuses the bytes with "no space left", so the failure has to
    // be picked up from a write or a flush.
    EXPECT_EQ(exportTo("/dev/full", &err), 1);
    EXPECT_NE(err.find("cannot write /dev/full: No space left on device"), std::string::npos) << err;
}

TEST_F(WrittenFilesTest, AFolderIsRefusedAndKept) {
    fs::create_directories(root_ / "out");
    std::string err;
    EXPECT_EQ(exportTo(root_ / "out", &err), 1);
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(root_ / "out"));
}

TEST_F(WrittenFilesTest, AnUnwritableFileNameIsEchoedShortened) {
    std::string err;
    // The name is 1,048,576 characters long, yet the whole message must stay under 300. The
    // failure texts below are cut as well, to keep a megabyte out of the test log.
    const fs::path file = root_ / "no-such-folder" / std::string(1u << 20, 'n');
    EXPECT_EQ(exportTo(file, &err), 1);
    EXPECT_NE(err.find("cannot write "), std::string::npos) << err.substr(0, 300);
    EXPECT_LT(err.size(), 300u) << err.substr(0, 300);
}

// A recording that cannot be written is reported before the session is played, not after.
TEST_F(WrittenFilesTest, ARecordingToAnUnwritablePlaceIsRefusedAtStart) {
    // Three causes: a missing parent, a folder at the path itself, and a regular file used as a
    // parent. The third needs prefs.db to exist in the data folder; without it the reason would
    // read as in the first.
    const std::pair<fs::path, const char*> places[] = {
        {root_ / "no-such-folder" / "session.fws", ": No such file or directory\n"},
        {root_ / "data", ": is a folder\n"},
        {root_ / "data" / "prefs.db" / "session.fws", ": Not a directory\n"},
    };
    for (const auto& [place, reason] : places) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int code =
            gameMain({"--headless", "--quiet", "--temp-data", "--content", testing::gameContentDir().string(),
                      "--seconds", "1", "--record", place.string()});
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << place << ": " << err;
        // rfind with position 0 is a test for the start of the text, so nothing may be printed
        // before this message.
        EXPECT_EQ(err.rfind("furrow: --record: cannot write /", 0), 0u) << err;
        EXPECT_TRUE(err.ends_with(reason)) << err;
        // Nothing of the session ran: the scene list was not even read.
        EXPECT_EQ(out, "") << out;
    }
}

}  // namespace
}  // namespace furrow
