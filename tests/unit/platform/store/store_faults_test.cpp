// A save the game cannot use right now is left exactly as it is, the game plays
// on from what could be read, and the held writes reach the disk once it can.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "../../support/case_name.h"
#include "faulty_vfs.h"
#include "platform/store/event_table.h"
#include "store_fixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::FaultyVfs;
using testing::RawDb;
using testing::readBytes;
using testing::StoreTest;
using testing::writeBytes;

constexpr const char* kLead = "Progress can't be saved right now: ";

// Runs as an ordinary user while it lives, so that file permissions hold even
// when the tests run as root (root writes through 0444).
class AsNobody {
public:
    static constexpr uid_t kNobody = 65534;
    AsNobody() {
        if (geteuid() != 0) return;
        // The group goes first, while the process is still root: once the user id is dropped it
        // may no longer change its group. Only the effective ids change, which is what lets the
        // destructor return to root.
        active_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    }
    ~AsNobody() {
        if (!active_) return;
        // The reverse order, since root is needed to set the group back. If that fails the process
        // stops, because the tests after this one would run as the wrong user.
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    // Whether permissions now apply to this process.
    static bool possible() { return geteuid() != 0 || AsNobody().active_; }
    // Hands a path to the user the tests run as (nobody, when running as root).
    static void own(const fs::path& p) {
        // Acts only while the process is root, so paths have to be handed over before an AsNobody
        // is alive. For an ordinary user the files already belong to the right one.
        if (geteuid() == 0 && chown(p.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << p;
    }

private:
    bool active_ = false;
};

class StoreFaultTest : public StoreTest {
protected:
    // A save with a few keys, closed cleanly.
    void writeSave() {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("coins", 120);
        store->setString("farm", "Green Acres");
        store->setFloat("SFXVol", 0.5f);
        // Closing the last connection makes SQLite fold the -wal into the save and delete it. The
        // check below confirms that, so the save file alone holds all three values and its bytes
        // can be compared later.
        store.reset();
        ASSERT_FALSE(fs::exists(db().string() + "-wal"));
        // Drops the lines logged so far, so the tests count only what their own steps log.
        log_.clear();
    }
    void expectSaveReadable(const Store& store, int coins) {
        EXPECT_EQ(store.getInt("coins"), coins);
        EXPECT_EQ(store.getString("farm"), "Green Acres");
        // 0.5 is exact in binary, so it can be compared with == after a trip through the database.
        EXPECT_EQ(store.getFloat("SFXVol"), 0.5f);
    }
};

// One way the save can be unusable at start-up, and how it is put right.
struct Unusable {
    const char* what;
    // Runs after a good save has been written and closed; repair has to undo exactly this, with
    // the store still open.
    std::function<void(const fs::path& dir, const fs::path& file)> make;
    std::function<void(const fs::path& dir, const fs::path& file)> repair;
    const char* message;  // what the player is told, after the lead
    bool asUser;          // permissions must apply
    bool faultyDisk;      // through the fault-injecting VFS
};

class UnusableSave : public StoreFaultTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableSave, IsLeftUntouchedAndPlayedFromMemory) {
    const Unusable& c = GetParam();
    if (c.asUser && !AsNobody::possible()) {
        ADD_FAILURE() << "cannot drop to an ordinary user to test permissions";
        return;
    }
    AsNobody::own(dir_);
    writeSave();
    // writeSave may have run as root and left a file owned by root, which the ordinary user could
    // not write even after the repair.
    AsNobody::own(db());
    const std::string before = readBytes(db());
    StoreOptions options;
    if (c.faultyDisk) options.vfs = FaultyVfs::kName;
    c.make(dir_, db());
    {
        // Declared before the store, so it is destroyed after it: the store also closes its files
        // as the ordinary user.
        std::unique_ptr<AsNobody> user = c.asUser ? std::make_unique<AsNobody>() : nullptr;
        auto store = open(options);
        ASSERT_TRUE(store);
        const std::string message = std::string(kLead) + c.message;
        EXPECT_EQ(store->problem(), message);
        // The serial goes up when the problem changes, not with each failed attempt: 1 for the
        // first problem, still 1 after a failed retry, 2 once the problem has cleared.
        EXPECT_EQ(store->problemSerial(), 1u);
        EXPECT_EQ(errorsContaining(message), 1);
        expectSaveReadable(*store, 120);

        // Play goes on in memory; trying again while the fault lasts says nothing new.
        store->setInt("coins", 130);
        store->setInt("coins", 140);
        EXPECT_EQ(store->getInt("coins"), 140);
        // Two writes of one key, one line: the log names a held key once, however often it is set
        // meanwhile.
        EXPECT_EQ(errorsContaining("could not save 'coins'"), 1);
        // Counts lines of every level, so the failed retry has to be completely silent, not merely
        // free of errors.
        const size_t lines = log_.lines().size();
        store->quietMoment();
        EXPECT_EQ(log_.lines().size(), lines);
        EXPECT_EQ(store->problemSerial(), 1u);
        EXPECT_EQ(readBytes(db()), before);

        // Put right, the next quiet moment saves what was held.
        user.reset();
        // The AsNobody is gone by now, so the repair runs as the user the test was started as.
        c.repair(dir_, db());
        // An ordinary user again for the retry, so that it succeeds because of the repair and not
        // because root ignores file modes.
        user = c.asUser ? std::make_unique<AsNobody>() : nullptr;
        store->quietMoment();
        EXPECT_EQ(store->problem(), "");
        EXPECT_EQ(store->problemSerial(), 2u);
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    // A save that can't be used for now is not a damaged one: nothing may have been moved aside.
    EXPECT_TRUE(quarantined().empty());
    // Opened with the default options, so also for the disk-full case the values are read without
    // the fault-injecting VFS. 140 is the last value held; 130 was replaced in memory.
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->problem(), "");
    expectSaveReadable(*reopened, 140);
}

// The folder case also reports a read-only save, as a database in WAL mode needs its -wal and -shm
// made beside it. In the disk-full case, make calls FaultyVfs::get(), which registers the VFS
// before the store asks for it by name.
const Unusable kUnusableSaves[] = {
    {"read-only save file", [](auto&, auto& f) { fs::permissions(f, fs::perms(0444)); },
     [](auto&, auto& f) { fs::permissions(f, fs::perms(0644)); }, "the save file is read-only", true, false},
    {"read-only save folder", [](auto& d, auto&) { fs::permissions(d, fs::perms(0555)); },
     [](auto& d, auto&) { fs::permissions(d, fs::perms(0755)); }, "the save file is read-only", true, false},
    {"a -wal that is a directory", [](auto&, auto& f) { fs::create_directory(f.string() + "-wal"); },
     [](auto&, auto& f) { fs::remove(f.string() + "-wal"); }, "the save file can't be opened", false, false},
    {"full disk at start-up", [](auto&, auto&) { FaultyVfs::get().failWrites(-1); },
     [](auto&, auto&) { FaultyVfs::get().heal(); }, "the disk is full", false, true},
};
// gtest accepts only letters, digits and underscores in a test name, so the description goes
// through caseName.
INSTANTIATE_TEST_SUITE_P(StoreFault, UnusableSave, ::testing::ValuesIn(kUnusableSaves),
                         [](const auto& test) { return testing::caseName(test.param.what); });

// Another connection to the save made while it was read-only (the game's analytics
// connection, opened as the game opens it, or a tool reading the save) must not
// keep the save's own writes failing once the file can be written.
struct OtherConnection {
    const char* what;
    // The shared_ptr<void> hides the connection's type but still destroys it properly; holding the
    // result is what keeps the connection open.
    std::function<std::shared_ptr<void>(const fs::path& file)> connect;
};

class ReadOnlySaveMadeWritable : public StoreFaultTest,
                                 public ::testing::WithParamInterface<OtherConnection> {};

TEST_P(ReadOnlySaveMadeWritable, IsSavedAtTheFirstQuietMomentWhateverIsConnected) {
    if (!AsNobody::possible()) GTEST_SKIP() << "cannot drop to an ordinary user to test permissions";
    const OtherConnection& other = GetParam();
    AsNobody::own(dir_);
    writeSave();
    {
        std::string error;
        // Appending an event here means its table already exists when the file turns read-only, so
        // the analytics connection has nothing to create then.
        auto events = EventTable::open(db(), error);  // a save that has seen analytics before
        ASSERT_TRUE(events) << error;
        ASSERT_NE(events->append(1, "menu_opened", "{}", error), 0) << error;
    }
    // Takes in whatever else stands in the folder, such as a -wal or -shm made by root, which the
    // ordinary user could not open for writing.
    for (const auto& e : fs::directory_iterator(dir_)) AsNobody::own(e.path());
    // Only the file is read-only here; the folder stays writable.
    fs::permissions(db(), fs::perms(0444));
    {
        AsNobody user;
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->problem(), std::string(kLead) + "the save file is read-only");
        // Made after the store has found the file read-only and kept until the end of the block,
        // so it is still open when the file becomes writable and the held write is retried.
        auto connection = other.connect(store->file());
        store->setInt("coins", 150);
        store->quietMoment();
        EXPECT_EQ(store->unsavedCount(), 1u);

        // The ordinary user may do this itself, since own() made it the owner of the file.
        fs::permissions(db(), fs::perms(0644));
        store->quietMoment();
        EXPECT_EQ(store->problem(), "");
        EXPECT_EQ(store->unsavedCount(), 0u);
        // A separate connection sees only what was committed, so this shows that 150 is in the
        // database and not just in the store's memory.
        RawDb check(db());
        EXPECT_EQ(check.query("SELECT value FROM prefs WHERE key = 'coins'"), "150");
    }
    // And the next run saves as well.
    {
        AsNobody user;
        auto reopened = open();
        expectSaveReadable(*reopened, 150);
        reopened->setInt("coins", 160);
        EXPECT_EQ(reopened->problem(), "");
        // 0 shows the write went straight to the save instead of being held for a quiet moment.
        EXPECT_EQ(reopened->unsavedCount(), 0u);
    }
}

const OtherConnection kOtherConnections[] = {
    {"the analytics connection",
     [](const fs::path& file) -> std::shared_ptr<void> {
         std::string error;
         return EventTable::open(file, error);
     }},
    {"a connection that reads the save",
     [](const fs::path& file) -> std::shared_ptr<void> {
         auto raw = std::make_shared<RawDb>(file);
         // SQLite starts reading a database at the first statement, not on opening, so the query
         // is what makes this a connection that has used the save.
         EXPECT_EQ(raw->query("SELECT value FROM prefs WHERE key = 'coins'"), "120");
         return raw;
     }},
};
INSTANTIATE_TEST_SUITE_P(StoreFault, ReadOnlySaveMadeWritable, ::testing::ValuesIn(kOtherConnections),
                         [](const auto& test) { return testing::caseName(test.param.what); });

// A damaged save that cannot be moved aside because of where it sits is damaged,
// not read-only; it goes aside once the folder can be written.
struct DamagedSave {
    const char* what;
    bool walHeader;  // the damaged file says it is in WAL mode, as a real save does
    bool readOnlyFile;
};

class DamagedSaveInAReadOnlyFolder : public StoreFaultTest,
                                     public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveInAReadOnlyFolder, IsReportedAsDamaged) {
    if (!AsNobody::possible()) GTEST_SKIP() << "cannot drop to an ordinary user to test permissions";
    const DamagedSave& c = GetParam();
    AsNobody::own(dir_);
    if (c.walHeader) {
        {
            auto store = open();
            // 50 values of 100 bytes are over 5,000 bytes, more than one page of 4096 can hold, so
            // there are table pages beyond the first to damage. The store closes with the block,
            // which brings them all into the save file.
            for (int i = 0; i < 50; ++i)
                store->setString("field." + std::to_string(i), std::string(100, 'w'));
        }
        std::string bytes = readBytes(db());
        ASSERT_GE(bytes.size(), 3u * 4096u);
        // Byte 18 of a SQLite file is its write version; 2 means WAL mode.
        ASSERT_EQ(bytes[18], 2);
        // The first page, with the header and the schema, stays whole, so the file still passes
        // for a WAL database. A file of 12,288 bytes would have its last 8,192 replaced, its size
        // unchanged.
        const std::string scribble = testing::garbage(bytes.size() - 4096, 11);
        bytes.replace(4096, scribble.size(), scribble);
        writeBytes(db(), bytes);
    } else {
        writeBytes(db(), testing::garbage(6000, 7));
    }
    for (const auto& e : fs::directory_iterator(dir_)) AsNobody::own(e.path());
    const std::string before = readBytes(db());
    if (c.readOnlyFile) fs::permissions(db(), fs::perms(0444));
    // Without write permission on the folder, the save can't be renamed and no -wal or -shm can be
    // made beside it.
    fs::permissions(dir_, fs::perms(0555));
    log_.clear();
    {
        AsNobody user;
        auto store = open();
        EXPECT_EQ(store->problem(), std::string(kLead) + "the save file is damaged");
        EXPECT_EQ(errorsContaining("the save file is damaged"), 1);
        store->setInt("coins", 3);
        EXPECT_EQ(store->getInt("coins"), 3);
        store->quietMoment();
        // The retry fails too, and must not turn the reason into "read-only" just because the
        // folder is.
        EXPECT_EQ(store->problem(), std::string(kLead) + "the save file is damaged");
        EXPECT_EQ(readBytes(db()), before);
        EXPECT_TRUE(quarantined().empty());

        // Only the folder is put right. A save that is itself 0444 stays so, since renaming a file
        // needs write permission on its folder, not on the file.
        fs::permissions(dir_, fs::perms(0755));
        store->quietMoment();
        EXPECT_EQ(store->problem(), "");
        // The file, and the -wal and -shm SQLite may have made beside it when it opened.
        const auto names = quarantined();
        // The first name is taken as the save itself; the others must be that name with a suffix,
        // so that all the pieces are kept as one set.
        ASSERT_FALSE(names.empty());
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_TRUE(names[i] == names[0] + "-wal" || names[i] == names[0] + "-shm") << names[i];
        EXPECT_EQ(readBytes(dir_ / names[0]), before);
        EXPECT_EQ(store->notice(), "Your progress could not be read; the old save was kept as " + names[0]);
    }
    // The held value went into a new save at the old path, which now opens normally.
    EXPECT_EQ(open()->getInt("coins"), 3);
}

const DamagedSave kDamagedSaves[] = {
    {"garbage bytes", false, false},
    {"garbage bytes in a read-only file", false, true},
    {"a save with its table pages scribbled over", true, false},
};
INSTANTIATE_TEST_SUITE_P(StoreFault, DamagedSaveInAReadOnlyFolder, ::testing::ValuesIn(kDamagedSaves),
                         [](const auto& test) { return testing::caseName(test.param.what); });

TEST_F(StoreFaultTest, DiskFullWhileWritingKeepsTheKeysUntilSpaceReturns) {
    // get() registers the VFS, so it has to be called before a store is opened with kName.
    FaultyVfs& disk = FaultyVfs::get();
    StoreOptions options;
    options.vfs = FaultyVfs::kName;
    {
        auto store = open(options);
        ASSERT_TRUE(store);
        store->setInt("coins", 1);
        disk.failWrites(-1);
        store->setInt("coins", 2);
        store->setString("farm", "North");
        store->setInt("coins", 3);
        EXPECT_EQ(store->problem(), std::string(kLead) + "the disk is full");
        // Three writes but two keys: the second value of coins replaces the first among the held
        // ones.
        EXPECT_EQ(store->unsavedCount(), 2u);
        EXPECT_EQ(store->getInt("coins"), 3);
        EXPECT_EQ(errorsContaining("the disk is full"), 3);  // the problem, then each held key once
        EXPECT_EQ(errorsContaining("could not save 'coins'"), 1);
        EXPECT_EQ(errorsContaining("could not save 'farm'"), 1);
        // Later writes wait for the quiet moment instead of failing one by one.
        EXPECT_EQ(disk.failed(), 1);

        const auto serial = store->problemSerial();
        store->quietMoment();
        EXPECT_EQ(store->unsavedCount(), 2u);
        EXPECT_EQ(store->problemSerial(), serial);

        disk.heal();
        store->quietMoment();
        EXPECT_EQ(store->unsavedCount(), 0u);
        EXPECT_EQ(store->problem(), "");
        // Clearing the problem counts as a change as well, so whoever watches the serial learns
        // that saving works again.
        EXPECT_GT(store->problemSerial(), serial);

        // A single failed write is retried the same way.
        disk.failWrites(1);
        // Uses up the one armed fault, so the quiet moment that follows finds a working disk.
        store->setInt("coins", 4);
        EXPECT_EQ(store->unsavedCount(), 1u);
        store->quietMoment();
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("coins"), 4);
    EXPECT_EQ(store->getString("farm"), "North");
}

// A real full disk: a small tmpfs mounted over the data folder.
class SmallDiskTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Mounting needs privileges that an ordinary user or a container often lacks, so the test
        // is skipped there instead of failing. The base SetUp comes first, as the folder must
        // exist to be mounted over.
        if (mount("furrow-test", dir_.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        // gtest calls TearDown after a skipped SetUp too, hence the flag. The unmount comes before
        // the base class tidies up, and MNT_DETACH lets it work even if a file there is still
        // open.
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        StoreTest::TearDown();
    }
    // Fills what is left of the disk; returns the filler file.
    fs::path fill() {
        const fs::path filler = dir_ / "filler";
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        EXPECT_TRUE(f);
        std::string block(4096, 'x');
        // Flushing after each block makes a full disk show at once; otherwise stdio could hold the
        // data back and the loop would run on. It ends at the first write or flush that fails.
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        if (f) std::fclose(f);
        return filler;
    }
    bool mounted_ = false;
};

TEST_F(SmallDiskTest, WritesHeldOnAFullDiskAreSavedWhenSpaceReturns) {
    const std::string big(16 * 1024, 'w');
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("coins", 10);
        const fs::path filler = fill();
        // 40 values of 16 KiB make 640 KiB, more than the whole 512 KiB disk, so the disk must run
        // full before the loop does. It stops at the first problem, with the value that failed
        // being held.
        for (int i = 0; i < 40 && store->problem().empty(); ++i)
            store->setString("field." + std::to_string(i), big);
        ASSERT_EQ(store->problem(), std::string(kLead) + "the disk is full");
        store->setInt("coins", 11);
        // At least the field that hit the full disk and coins.
        EXPECT_GE(store->unsavedCount(), 2u);
        store->quietMoment();
        EXPECT_GE(store->unsavedCount(), 2u);

        fs::remove(filler);
        store->quietMoment();
        EXPECT_EQ(store->problem(), "");
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("coins"), 11);
    // Goes on to the first number that was never written, so the field held on the full disk is
    // compared too. The check after it makes sure the loop looked at something.
    for (int i = 0; store->hasKey("field." + std::to_string(i)); ++i)
        EXPECT_EQ(store->getString("field." + std::to_string(i)), big);
    EXPECT_TRUE(store->hasKey("field.0"));
}

TEST_F(SmallDiskTest, AFullDiskAtStartUpLeavesTheSaveAsItIs) {
    {
        auto store = open();
        store->setInt("coins", 10);
    }
    const std::string before = readBytes(db());
    const fs::path filler = fill();
    log_.clear();
    {
        auto store = open();
        ASSERT_TRUE(store);
        // rfind from position 0 tests for a prefix: only the lead is fixed here, while the reason
        // after it is left open.
        EXPECT_EQ(store->problem().rfind(kLead, 0), 0u) << store->problem();
        EXPECT_EQ(errorsContaining(store->problem()), 1);
        EXPECT_EQ(store->getInt("coins"), 10);
        EXPECT_EQ(readBytes(db()), before);
        store->setInt("coins", 12);
        fs::remove(filler);
        store->quietMoment();
        EXPECT_EQ(store->problem(), "");
    }
    EXPECT_TRUE(quarantined().empty());
    EXPECT_EQ(open()->getInt("coins"), 12);
}

TEST_F(StoreTest, BadRowsAreSkippedAndTheRestOfTheSaveIsKept) {
    {
        RawDb raw(db());
        // value has no declared type, so SQLite keeps each one as inserted, and '1x' stays text in
        // the INTEGER column as it is no number. The good rows show 1 for int, 2 for float and 3
        // for text; 9 is none of them, 99999999999 is past a 32-bit int, and 1e300 is past a
        // float's largest value, about 3.4e38.
        raw.exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES('coins', 1, 250), ('farm', 3, 'Green Acres'), ('SFXVol', 2, 0.25),"
            "('weird.type', 9, 3), ('big.int', 1, 99999999999), ('nan.text', 2, 'NaN'),"
            "('huge.float', 2, 1e300), ('blob.text', 3, x'00ff'), ('type.text', '1x', 1);"
            "INSERT INTO prefs VALUES(x'c3', 1, 5);");
    }
    auto store = open();
    ASSERT_TRUE(store);
    // Bad rows are not a damaged file: the save stays where it is and can still be written.
    EXPECT_TRUE(quarantined().empty());
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->getInt("coins"), 250);
    EXPECT_EQ(store->getString("farm"), "Green Acres");
    EXPECT_EQ(store->getFloat("SFXVol"), 0.25f);
    for (const char* key : {"weird.type", "big.int", "nan.text", "huge.float", "blob.text", "type.text"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_EQ(errorsContaining(std::string("skipped the saved value of '") + key + "'"), 1);
    }
    EXPECT_EQ(errorsContaining("skipped the saved value of ''"), 1);  // the key that is not text

    // Writing a skipped key replaces its bad row.
    store->setInt("big.int", 3);
    // Closes the first store before the second is opened; a plain assignment would open the new
    // one while the old still had the save.
    store.reset();
    log_.clear();
    store = open();
    EXPECT_EQ(store->getInt("big.int"), 3);
    EXPECT_EQ(errorsContaining("big.int"), 0);
}

TEST_F(StoreTest, AWrongTypeReadsAsTheDefaultWithOneLineNamingTheKey) {
    auto store = open();
    store->setFloat("SFXVol", 0.5f);
    store->setInt("coins", 7);
    store->setString("farm", "North");
    log_.clear();
    // Three rounds, as if asked on each frame, so the counts below show that the line is not
    // repeated.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store->getInt("SFXVol", 9), 9);
        EXPECT_EQ(store->getFloat("coins", 1.5f), 1.5f);
        EXPECT_EQ(store->getString("coins", "none"), "none");
        EXPECT_EQ(store->getInt("farm", -1), -1);
    }
    EXPECT_EQ(linesContaining("'SFXVol' holds a float, not an int"), 1);
    EXPECT_EQ(linesContaining("'coins' holds an int"), 1);  // one line per key, whatever was asked
    EXPECT_EQ(linesContaining("'farm' holds text, not an int"), 1);
    EXPECT_EQ(store->getInt("coins"), 7);
    EXPECT_EQ(linesContaining("absent"), 0);
    EXPECT_EQ(store->getInt("absent", 3), 3);  // a missing key is not a fault
    EXPECT_EQ(linesContaining("absent"), 0);
}

TEST_F(StoreTest, FloatsTheGameReadsAreClampedToTheirRange) {
    {
        RawDb raw(db());
        raw.exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES('SFXVol', 2, 7.5), ('MusicVol', 2, -0.5), ('ListnerVol', 2, 0.75),"
            "('Coins', 1, 3);");
    }
    auto store = open();
    EXPECT_EQ(store->getFloat("SFXVol", 1, 0, 1), 1.f);
    EXPECT_EQ(store->getFloat("MusicVol", 1, 0, 1), 0.f);
    EXPECT_EQ(store->getFloat("ListnerVol", 1, 0, 1), 0.75f);
    EXPECT_EQ(store->getFloat("absent", 1, 0, 1), 1.f);
    // The arguments are default, lowest and highest: 4 is brought down to 1.
    EXPECT_EQ(store->getFloat("absent", 4, 0, 1), 1.f);     // a default outside is clamped too
    // The stored 3 is not clamped to 1, because an int read as a float gives the default, 0.5.
    EXPECT_EQ(store->getFloat("Coins", 0.5f, 0, 1), 0.5f);  // wrong type: the default
    // Whatever the default, a clamped read stays in its range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with both bounds, so a simple pair of comparisons would let it through;
    // the lowest value is returned in its place.
    EXPECT_EQ(store->getFloat("absent", nan, 0.25f, 1), 0.25f);
    EXPECT_EQ(store->getFloat("Coins", nan, 0.25f, 1), 0.25f);
    // A second read of the same key, so the count below also shows that clamping is logged once
    // per key.
    store->getFloat("SFXVol", 1, 0, 1);
    EXPECT_EQ(linesContaining("'SFXVol' holds 7.5, outside 0 to 1; read as 1"), 1);
    EXPECT_EQ(linesContaining("'MusicVol' holds -0.5"), 1);
    EXPECT_EQ(linesContaining("ListnerVol"), 0);
    EXPECT_EQ(store->getFloat("SFXVol"), 7.5f);  // unclamped reads see what is stored
}

TEST_F(StoreTest, NonFiniteFloatsAreRefusedAtTheWrite) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    {
        auto store = open();
        store->setFloat("MusicVol", 0.5f);
        store->setFloat("fresh", 0.1f);
        for (float v : values) {
            store->setFloat("MusicVol", v);
            store->setFloat("never.set", v);
        }
        EXPECT_EQ(store->getFloat("MusicVol"), 0.5f);
        EXPECT_FALSE(store->hasKey("never.set"));
        // Unlike a wrong type on reading, a refused write is logged each time: three values, three
        // lines for each key.
        EXPECT_EQ(errorsContaining("refused to save 'MusicVol'"), 3);
        EXPECT_EQ(errorsContaining("refused to save 'never.set'"), 3);
    }
    RawDb raw(db());
    EXPECT_EQ(raw.query("SELECT value FROM prefs WHERE key = 'MusicVol'"), "0.5");
    EXPECT_EQ(raw.query("SELECT count(*) FROM prefs WHERE key = 'never.set'"), "0");
}

TEST_F(StoreTest, TheWalIsFoldedInAtQuietMomentsNotMidPlay) {
    auto store = open();
    int most = 0;
    for (int i = 0; i < 1500; ++i) {
        store->setInt("field." + std::to_string(i % 100), i);
        most = std::max(most, store->walPages());
    }
    // SQLite on its own folds it in at 1,000 pages, mid-play.
    EXPECT_GE(most, 1500);
    EXPECT_GE(fs::file_size(db().string() + "-wal"), 1500u * 4096u);
    store->quietMoment();
    store->setInt("coins", 1);
    // After the fold, the next write starts the WAL again from its beginning, so the count falls
    // to a few pages.
    EXPECT_LE(store->walPages(), 4);  // a fresh WAL: the restart and this write
    RawDb raw(db());
    // The last write to field.99 was i = 1499, as 1499 % 100 is 99.
    EXPECT_EQ(raw.query("SELECT value FROM prefs WHERE key = 'field.99'"), "1499");
}

TEST_F(StoreTest, TheWalIsFoldedInMidPlayPastItsBound) {
    StoreOptions options;
    options.walLimitPages = 64;
    auto store = open(options);
    int most = 0, folds = 0, last = 0;
    for (int i = 0; i < 1000; ++i) {
        store->setInt("field." + std::to_string(i % 100), i);
        // The page count only drops when the WAL was folded in and started again, so each drop is
        // one fold.
        if (store->walPages() < last) ++folds;
        last = store->walPages();
        most = std::max(most, last);
    }
    EXPECT_LE(most, 64);
    // At one page per write, 1000 / 64 gives 15 folds, less 1 for slack; writes that take more
    // pages only fold sooner.
    EXPECT_GE(folds, 1000 / 64 - 1);
    // A folded WAL is normally written over from the start, not cut, so its size shows the longest
    // it ever was. A frame is a 4096-byte page and a 24-byte header; 4200 bytes and two extra
    // frames leave some room.
    EXPECT_LE(fs::file_size(db().string() + "-wal"), 66u * 4200u);
}

// A writer process is killed with SIGKILL at a random moment; every write it
// had been told was saved must be there when the save is opened again.
TEST_F(StoreTest, EveryAcknowledgedWriteSurvivesKillNine) {
    std::random_device seedSource;
    const unsigned seed = seedSource();
    // The kill point comes from this seed, so a failure names the one that led to it.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const int killAfter = std::uniform_int_distribution<int>(1, 2500)(random);
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // If the child kept a read end of its own, its writes would not fail once the parent
            // was gone.
            close(acks[0]);
            Log log;
            log.setEcho(false);
            auto store = Store::open(dir_, log);
            for (int i = 0;; ++i) {
                store->setInt("key." + std::to_string(i), i);
                // Nothing is acknowledged before the store has saved it. _exit leaves without
                // running the parent's test code in the child, and a normal exit is told apart
                // from the kill by the WIFSIGNALED check.
                if (store->unsavedCount() != 0) _exit(3);
                if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
                // A quiet moment every 300 writes, first at i = 299, so that the kill may also
                // land while the WAL is being folded in.
                if (i % 300 == 299) store->quietMoment();
            }
        }
        // The parent has to drop its own write end, or the read loop that empties the pipe after
        // the kill would never see its end.
        close(acks[1]);
        int last = -1, got = 0;
        while (got < killAfter && read(acks[0], &last, sizeof last) == sizeof last) ++got;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Acknowledgements already in the pipe count too.
        for (int v; read(acks[0], &v, sizeof v) == sizeof v;) last = v;
        close(acks[0]);
        // Acknowledgements count from 0: with killAfter = 10 the tenth one read is 9, and any
        // still in the pipe only raise it.
        ASSERT_GE(last, killAfter - 1);

        log_.clear();
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->problem(), "");
        EXPECT_TRUE(quarantined().empty());
        int missing = 0;
        // The default of -1 equals no i, so a missing key counts just like a wrong value. Later
        // keys are not checked: a write may be saved before its acknowledgement is sent.
        for (int i = 0; i <= last; ++i)
            if (store->getInt("key." + std::to_string(i), -1) != i) ++missing;
        EXPECT_EQ(missing, 0) << "of " << last + 1 << " acknowledged writes";
    }
}

}  // namespace
}  // namespace furrow
