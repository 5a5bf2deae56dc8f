// Writing a whole file over whatever stands at its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../support/temp_folder.h"
#include "platform/store/file_write.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
protected:
    // Static, so the case table can pass it on as a plain function. A file that cannot be opened
    // reads as "", which then fails the comparison with the expected text.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // lstat does not follow links, so a link that the write replaced with a regular file shows up
    // as S_IFREG instead of S_IFLNK. 0 means nothing could be found there.
    static mode_t kind(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    // Every file left in `dir` whose name ends in ".part".
    static std::string partFiles(const fs::path& dir) {
        // Only `dir` itself is looked through, not the folders in it, so the folder of a link's
        // target needs a call of its own. "" means nothing was left behind.
        std::string out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".part") out += e.path().filename().string() + " ";
        return out;
    }
    testing::TempFolder folder_{"furrow-file-write-"};
    // Refers into folder_, so it has to stay declared after it: members are initialised in the
    // order they are declared.
    const fs::path& root_ = folder_.path();
};

const std::string kText = "{\"name\":\"login\"}\n";

TEST_F(FileWriteTest, WhatStandsAtThePathStaysWhatItWas) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // returns the path to write
        mode_t kindAfter;
        std::function<std::string(const fs::path&)> readBack;  // what ended up written
    };
    const Case cases[] = {
        {"nothing yet", [](const fs::path& r) { return r / "new.txt"; }, S_IFREG, read},
        {"a regular file",
         [](const fs::path& r) {
             // 4096 bytes against the 17 of kText: if the old content were not cut, x's would
             // follow the text. The temporary stream closes at the end of the statement, before
             // the path is returned.
             std::ofstream(r / "old.txt") << std::string(4096, 'x');
             return r / "old.txt";
         },
         S_IFREG, read},
        {"a link to a regular file in another folder",
         [](const fs::path& r) {
             fs::create_directories(r / "real");
             std::ofstream(r / "real" / "file.txt") << "old";
             fs::create_symlink("real/file.txt", r / "link.txt");
             return r / "link.txt";
         },
         S_IFLNK, [](const fs::path& p) { return read(p.parent_path() / "real" / "file.txt"); }},
        {"a link to a link to nothing yet",
         [](const fs::path& r) {
             // Both links are made before anything stands at the end of the chain, so the write
             // has to create made.txt through them.
             fs::create_symlink(r / "second", r / "first");
             fs::create_symlink("made.txt", r / "second");
             return r / "first";
         },
         S_IFLNK, [](const fs::path& p) { return read(p.parent_path() / "made.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index names its folder, 0 to 3; this works only while c is a reference into
        // the array.
        fs::path dir = root_ / std::to_string(&c - cases);
        fs::create_directories(dir);
        fs::path file = c.make(dir);
        std::string error;
        ASSERT_TRUE(canWriteWholeFile(file, error)) << error;
        ASSERT_TRUE(writeWholeFile(file, kText, error)) << error;
        EXPECT_EQ(kind(file), c.kindAfter);
        EXPECT_EQ(c.readBack(file), kText);
        EXPECT_EQ(partFiles(dir), "");
        if (fs::exists(dir / "real")) {
            EXPECT_EQ(partFiles(dir / "real"), "");
        }
    }
}

TEST_F(FileWriteTest, APipeIsWrittenInPlace) {
    const fs::path fifo = root_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A link to the pipe too: both stay.
    fs::create_symlink("pipe", root_ / "to-pipe");
    for (const fs::path& path : {fifo, root_ / "to-pipe"}) {
        // Opened before the write, since opening a pipe for writing normally waits for a reader.
        // O_NONBLOCK lets this open return with no writer yet, and makes the read below return
        // instead of hanging if nothing was written.
        int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        std::string error;
        ASSERT_TRUE(canWriteWholeFile(path, error)) << error;
        ASSERT_TRUE(writeWholeFile(path, kText, error)) << error;
        char buf[256];
        ssize_t n = ::read(reader, buf, sizeof buf);
        ::close(reader);
        // read gives -1 on failure; taken as 0 it makes an empty string and a plain mismatch, not
        // a huge size.
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), kText);
        EXPECT_EQ(kind(fifo), static_cast<mode_t>(S_IFIFO));
        EXPECT_EQ(kind(root_ / "to-pipe"), static_cast<mode_t>(S_IFLNK));
    }
    EXPECT_EQ(partFiles(root_), "");
}

// /dev/stdout and /proc/self/fd/N lead to a pipe that no link's text names.
TEST_F(FileWriteTest, APipeBehindTheProcessOwnLinksIsWrittenInPlace) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const fs::path path = "/proc/self/fd/" + std::to_string(fds[1]);
    std::string error;
    EXPECT_TRUE(canWriteWholeFile(path, error)) << error;
    EXPECT_TRUE(writeWholeFile(path, kText, error)) << error;
    ::close(fds[1]);
    std::string got;
    char buf[256];
    // read returns 0 only once the write end is closed, hence the close before this loop; with
    // fds[1] open it would wait forever on the emptied pipe.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    EXPECT_EQ(got, kText);
}

TEST_F(FileWriteTest, DevicesAreWrittenInPlaceAndTheirFailuresReported) {
    std::string error;
    EXPECT_TRUE(writeWholeFile("/dev/null", kText, error)) << error;
    EXPECT_EQ(kind("/dev/null"), static_cast<mode_t>(S_IFCHR));
    // /dev/full opens for writing but fails each write with ENOSPC, so the check beforehand passes
    // and only the write can report the error.
    EXPECT_TRUE(canWriteWholeFile("/dev/full", error)) << error;
    EXPECT_FALSE(writeWholeFile("/dev/full", kText, error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(kind("/dev/full"), static_cast<mode_t>(S_IFCHR));
}

TEST_F(FileWriteTest, WhatCannotBeWrittenIsRefusedAndLeftAlone) {
    fs::create_directories(root_ / "folder");
    fs::create_symlink("loop-b", root_ / "loop-a");
    fs::create_symlink("loop-a", root_ / "loop-b");
    struct Case {
        fs::path path;
        const char* error;
    } cases[] = {
        {root_ / "folder", "is a folder"},
        {root_ / "no-such-folder" / "file.txt", "No such file or directory"},
        {root_ / "loop-a", "has too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_FALSE(canWriteWholeFile(c.path, error));
        EXPECT_EQ(error, c.error);
        // Emptied so that the next comparison can't pass on the text left by canWriteWholeFile.
        error.clear();
        EXPECT_FALSE(writeWholeFile(c.path, kText, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
    EXPECT_TRUE(fs::is_empty(root_ / "folder"));
    EXPECT_EQ(partFiles(root_), "");
}

TEST_F(FileWriteTest, AReplacedFileKeepsItsPermissions) {
    const fs::path file = root_ / "script.fws";
    std::ofstream(file) << "old";
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement made
    // with default permissions would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(writeWholeFile(file, kText, error)) << error;
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(read(file), kText);
}

// A reader never sees half a file: each read while another thread rewrites it is one whole version.
TEST_F(FileWriteTest, AReaderSeesTheOldFileOrTheNewNeverHalf) {
    const fs::path file = root_ / "events.jsonl";
    // Different letters and lengths: a mix of the two, or a part of either, equals neither.
    const std::string a(200000, 'a'), b(300000, 'b');
    std::string error;
    ASSERT_TRUE(writeWholeFile(file, a, error)) << error;
    std::thread writer([&] {
        std::string e;
        // Starts with b, since a is already there, and then takes turns, so each write changes the
        // content.
        for (int i = 0; i < 40; ++i) writeWholeFile(file, i % 2 ? a : b, e);
    });
    for (int i = 0; i < 200; ++i) {
        std::string got = read(file);
        ASSERT_TRUE(got == a || got == b) << "read " << got.size() << " bytes";
    }
    writer.join();
}

}  // namespace
}  // namespace furrow
