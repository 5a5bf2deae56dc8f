/*
 * Runs the Store against real files and checks both what it answers and what is left on disk. Most
 * tests prepare a prefs.db, open the store, use it, then close it and look again through a new
 * store or a raw SQLite connection. The order matters: a store is closed before its file is
 * compared or reopened, so that the check sees the disk and not its memory. Two parametrised
 * suites cover files that are moved aside and newer saves that are kept. The last tests cover
 * saves that are blocked, where values stay in memory until a later write, quiet moment or close.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "../../support/case_name.h"
#include "platform/core/log.h"
#include "store_fixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::garbage;
using testing::RawDb;
using testing::readBytes;
using testing::stampAt;
using testing::StoreTest;
using testing::writeBytes;

TEST_F(StoreTest, AbsentKeysReadAsTheFallback) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->file(), db());
    // The file is there as soon as the store opens, before anything is written.
    EXPECT_TRUE(fs::exists(db()));

    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getInt("coins"), 0);
    EXPECT_EQ(store->getInt("coins", 250), 250);
    EXPECT_EQ(store->getFloat("volume"), 0.f);
    EXPECT_EQ(store->getFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store->getString("farm"), "");
    EXPECT_EQ(store->getString("farm", "Green Acres"), "Green Acres");
}

// Compares floats by their bits, since == calls 0 and -0 equal and would hide a lost sign. Two
// NaNs count as the same whatever their payload, because == would refuse them even when identical.
bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0 from -0
}

struct Case {
    std::string key;
    std::variant<int, float, std::string> value;
};

// Values and keys at the edges of what a row can hold. The s suffix matters where text has a NUL
// inside: \"a\\0b\\0\"s keeps all four characters, while a plain literal would be cut after the a.
// The key with a quote and SQL in it must be stored as data, not run.
std::vector<Case> roundTripCases() {
    using namespace std::string_literals;
    return {
        {"coins", 1250},
        {"Coins", -7},  // keys are case-sensitive: a separate key
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"zero", 0},
        {"volume", 0.1f},
        {"neg.zero", -0.0f},
        {"float.max", FLT_MAX},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"farm", "Green Acres"s},
        {"empty.text", ""s},
        {"utf8", "Traktör 🚜 – Ähre"s},
        {"nul.inside", "a\0b\0"s},
        {"long.text", std::string(200000, 'x')},
        {"'; DROP TABLE prefs; --", "quoted key"s},
        {"", 42},  // the empty key is a key like any other
        {"key with\nnewline\0and nul"s, 3.5f},
    };
}

// Checks every case, including that the other two getters give their fallback.
void expectCases(const Store& store, const std::vector<Case>& cases, const char* when) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(when) + " key '" + c.key + "'");
        EXPECT_TRUE(store.hasKey(c.key));
        if (const int* i = std::get_if<int>(&c.value)) {
            // The fallbacks 99, 9.5 and \"fb\" appear nowhere among the cases, so getting one back
            // proves the getter refused the stored type and didn't convert it.
            EXPECT_EQ(store.getInt(c.key, 99), *i);
            EXPECT_EQ(store.getFloat(c.key, 9.5f), 9.5f);
            EXPECT_EQ(store.getString(c.key, "fb"), "fb");
        } else if (const float* f = std::get_if<float>(&c.value)) {
            float got = store.getFloat(c.key, 9.5f);
            EXPECT_TRUE(sameFloat(got, *f)) << got << " vs " << *f;
            EXPECT_EQ(store.getInt(c.key, 99), 99);
            EXPECT_EQ(store.getString(c.key, "fb"), "fb");
        } else {
            EXPECT_EQ(store.getString(c.key, "fb"), std::get<std::string>(c.value));
            EXPECT_EQ(store.getInt(c.key, 99), 99);
            EXPECT_EQ(store.getFloat(c.key, 9.5f), 9.5f);
        }
    }
    // Near misses of \"coins\", by case and by a trailing space: neither was written, so a hit
    // would mean keys are folded or trimmed.
    EXPECT_FALSE(store.hasKey("COINS"));
    EXPECT_FALSE(store.hasKey("coins "));
}

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopen) {
    const auto cases = roundTripCases();
    {
        // The inner block closes this store before the next one opens, so the second round of
        // checks can only be met from disk.
        auto store = open();
        ASSERT_TRUE(store);
        for (const auto& c : cases) {
            if (const int* i = std::get_if<int>(&c.value))
                store->setInt(c.key, *i);
            else if (const float* f = std::get_if<float>(&c.value))
                store->setFloat(c.key, *f);
            else
                store->setString(c.key, std::get<std::string>(c.value));
        }
        // The empty key again, from a view with no data pointer: still the same key.
        store->setInt(std::string_view{}, 42);
        expectCases(*store, cases, "same session,");
    }
    auto reopened = open();
    ASSERT_TRUE(reopened);
    expectCases(*reopened, cases, "after reopen,");
    EXPECT_TRUE(quarantined().empty());
    // Odd keys and extreme values are ordinary data, so reading them back may not log an error or
    // count as damage.
    for (const auto& line : log_.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(StoreTest, WritingAnotherTypeReplacesTheKey) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("field.3.crop", 4);
        store->setString("field.3.crop", "wheat");
        // -1 was not stored, so it shows that the int is gone and not just hidden behind the text.
        EXPECT_EQ(store->getInt("field.3.crop", -1), -1);
        EXPECT_EQ(store->getString("field.3.crop"), "wheat");
        store->setFloat("field.3.crop", 0.5f);
        EXPECT_EQ(store->getString("field.3.crop", "none"), "none");
        EXPECT_EQ(store->getFloat("field.3.crop"), 0.5f);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getFloat("field.3.crop"), 0.5f);
    EXPECT_EQ(store->getInt("field.3.crop", -1), -1);
    EXPECT_EQ(store->getString("field.3.crop", "none"), "none");
    RawDb raw(db());
    // One row after three writes of different types: the key is replaced in place, with no older
    // row left to win at the next load.
    EXPECT_EQ(raw.query("SELECT count(*) FROM prefs"), "1");
}

TEST_F(StoreTest, LastWriteBeforeDestructionIsKept) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        // Thirty writes to one key in a row: the reopened store must give the last, 30, and not an
        // earlier one.
        for (int day = 1; day <= 30; ++day) store->setInt("day", day);
        store->setString("last.field", "north meadow");
    }  // no flush or save call: destruction follows the writes directly
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("day"), 30);
    EXPECT_EQ(store->getString("last.field"), "north meadow");
}

// The store lives in a forked child that ends without closing it, so a value survives only if the
// setter had already handed it to the file. The parent waits for the child before opening, which
// also means the child's locks are gone by then.
TEST_F(StoreTest, WritesSurviveTheProcessDyingWithoutClosingTheStore) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Log log;
        log.setEcho(false);
        auto store = Store::open(dir_, log);
        // A separate exit code, so the parent's check tells a store that didn't open from a normal
        // end.
        if (!store) _exit(2);
        store->setInt("harvests", 17);
        store->setString("tractor", "red");
        _exit(0);  // as if killed: no destructors, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("harvests"), 17);
    EXPECT_EQ(store->getString("tractor"), "red");
}

// Each builds a bad prefs.db in the given folder.
struct BrokenCase {
    const char* name;
    void (*make)(const fs::path& file);
};

void makeGarbage(const fs::path& file) {
    writeBytes(file, garbage(6000, 7));
}

// A valid SQLite file without a prefs table: it opens without error, so only its contents show
// that it isn't a save.
void makeForeignDatabase(const fs::path& file) {
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos(data) VALUES(x'00ff');");
}

// The table has the expected name but not the key, type and value columns, so looking for the
// table name alone wouldn't reject it.
void makeWrongLayout(const fs::path& file) {
    RawDb raw(file);
    raw.exec("CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('coins', 3.0);");
}

// Builds a real save and then ruins it, so the file still starts like one of the game's own. The
// inner store must close first, so that its rows are in the main file and not in a -wal beside it.
// An ASSERT here returns from this function only; the calling test carries on.
void makeDamagedPages(const fs::path& file) {
    {
        Log log;
        log.setEcho(false);
        auto store = Store::open(file.parent_path(), log);
        ASSERT_TRUE(store);
        // Fifty values of 100 characters are 5000 bytes of text alone, more than one 4096-byte
        // page, so there are pages after the first to damage.
        for (int i = 0; i < 50; ++i) store->setString("field." + std::to_string(i), std::string(100, 'w'));
    }
    std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 3u * 4096u);
    // Keep the header page, scribble over the table pages after it.
    std::string scribble = garbage(bytes.size() - 4096, 11);
    // The replacement is as long as what it replaces, so the file size still agrees with the page
    // count in the header and only the page contents are wrong.
    bytes.replace(4096, scribble.size(), scribble);
    writeBytes(file, bytes);
}

class BrokenFile : public StoreTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each broken file must end up under a dated name with its bytes unchanged, while the game gets an
// empty store that works. The second open then shows that the replacement is accepted as a normal
// save and isn't moved aside in turn.
TEST_P(BrokenFile, IsMovedAsideIntactAndAFreshStoreIsMade) {
    const BrokenCase& c = GetParam();
    const std::regex dated(R"(prefs\.db\.corrupt-(\d{8}-\d{6}))");
    c.make(db());
    // Without a -wal the main file holds the whole database, so comparing its bytes before and
    // after is a full check.
    ASSERT_FALSE(fs::exists(db().string() + "-wal"));
    const std::string original = readBytes(db());
    ASSERT_FALSE(original.empty());

    // The two stamps bracket the open, because the clock may tick during it. They have a fixed
    // width with the year first, so comparing them as text orders them by time: 20240131-235959
    // sorts before 20240201-000000.
    const std::string before = stampAt(std::time(nullptr));
    auto store = Store::open(dir_, log_);
    const std::string after = stampAt(std::time(nullptr));
    ASSERT_TRUE(store);

    // One moved file, plus the -wal/-shm files SQLite keeps next to a WAL database.
    const auto names = quarantined();
    ASSERT_FALSE(names.empty());
    // names[0] is the database itself, thanks to the sort; anything after it may only be its -wal
    // or -shm under the same new name.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_TRUE(names[i] == names[0] + "-wal" || names[i] == names[0] + "-shm") << names[i];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(names[0], m, dated)) << names[0];
    EXPECT_GE(m[1].str(), before);
    EXPECT_LE(m[1].str(), after);
    const fs::path moved = dir_ / names[0];
    EXPECT_EQ(readBytes(moved), original);
    EXPECT_TRUE(hasErrorContaining(db().string(), moved.string()));
    // The player is told, once, and where the old file is.
    EXPECT_EQ(store->notice(), "Your progress could not be read; the old save was kept as " + names[0]);
    // Reading with notice() leaves the message in place, while takeNotice() hands it over and
    // clears it, which is why the next check finds it empty.
    EXPECT_EQ(store->takeNotice(), "Your progress could not be read; the old save was kept as " + names[0]);
    EXPECT_EQ(store->notice(), "");

    // The fresh store starts empty, works, and keeps what it is given.
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_FALSE(store->hasKey("field.0"));
    store->setInt("coins", 5);
    store.reset();
    // Drops the lines from the first open, so that \"corrupt\" in the log could only come from the
    // second.
    log_.clear();
    store = Store::open(dir_, log_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_EQ(quarantined(), names);
    EXPECT_FALSE(log_.contains("corrupt"));
    EXPECT_EQ(store->notice(), "");
}

const BrokenCase kBrokenFiles[] = {
    {"garbage bytes", makeGarbage},
    {"another program's database", makeForeignDatabase},
    {"prefs table with other columns", makeWrongLayout},
    {"damaged table pages", makeDamagedPages},
};
INSTANTIATE_TEST_SUITE_P(Store, BrokenFile, ::testing::ValuesIn(kBrokenFiles), testing::NameOfCase());

// A later version of the game may add columns to the prefs table and new type
// codes: such a save is played from and its rows are kept, never moved aside.
struct NewerSave {
    const char* what;
    const char* column;
    // False when the extra column is NOT NULL without a default: an insert that doesn't know the
    // column then fails, so the store can read this save but not add to it.
    bool writable;
};

class SaveFromANewerVersion : public StoreTest, public ::testing::WithParamInterface<NewerSave> {};

// The table has a fourth column and a row with type code 4, which this version can't read. Known
// rows must load, the unknown one must be skipped with one error but stay on disk, and writing
// depends on whether the extra column can be left out.
TEST_P(SaveFromANewerVersion, IsReadAndItsRowsKept) {
    const NewerSave& c = GetParam();
    {
        RawDb raw(db());
        raw.exec(std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value, ") +
                 c.column +
                 ");"
                 "INSERT INTO prefs VALUES('coins', 1, 250, 'phone'), ('farm', 3, 'North', 'phone'),"
                 "('trophies', 4, x'0102', 'phone');");
    }
    const std::string before = readBytes(db());
    {
        auto store = open();
        EXPECT_TRUE(quarantined().empty());
        EXPECT_EQ(store->notice(), "");
        EXPECT_EQ(store->getInt("coins"), 250);
        EXPECT_EQ(store->getString("farm"), "North");
        EXPECT_FALSE(store->hasKey("trophies"));
        EXPECT_EQ(errorsContaining("skipped the saved value of 'trophies'"), 1);
        // One write to an existing key and one to a new key. In the read-only case both stay in
        // memory, hence the count of 2 below.
        store->setInt("coins", 450);
        store->setInt("SelectedLevel", 2);
        if (c.writable) {
            EXPECT_EQ(store->problem(), "");
            EXPECT_EQ(store->unsavedCount(), 0u);
        } else {
            EXPECT_EQ(store->problem(),
                      "Progress can't be saved right now: the save is from a newer version of the game");
            EXPECT_EQ(store->unsavedCount(), 2u);
        }
    }
    if (!c.writable) {
        // Nothing at all may change in a save that can't be written, so the whole file is compared
        // and not just its rows.
        EXPECT_EQ(readBytes(db()), before);
        return;
    }
    RawDb raw(db());
    // The origin must still be 'phone' after the write, so the row has to be updated in place.
    // Deleting and inserting it again would leave NULL or the default 'cloud' there.
    EXPECT_EQ(raw.query("SELECT value || '/' || origin FROM prefs WHERE key = 'coins'"), "450/phone");
    EXPECT_EQ(raw.query("SELECT value FROM prefs WHERE key = 'SelectedLevel'"), "2");
    // The skipped row is still there with its bytes as they were, for a version that knows its
    // type code.
    EXPECT_EQ(raw.query("SELECT hex(value) FROM prefs WHERE key = 'trophies'"), "0102");
}

const NewerSave kNewerSaves[] = {
    {"a column that may be empty", "origin TEXT", true},
    {"a column with a default", "origin TEXT NOT NULL DEFAULT 'cloud'", true},
    {"a column this version cannot fill", "origin TEXT NOT NULL", false},
};
INSTANTIATE_TEST_SUITE_P(Store, SaveFromANewerVersion, ::testing::ValuesIn(kNewerSaves),
                         [](const auto& test) { return testing::caseName(test.param.what); });

TEST_F(StoreTest, WalFilesMoveWithTheBrokenFileAndStayReadable) {
    // A database of another program in WAL mode whose data is still only in
    // the -wal file, as after a crash.
    {
        RawDb raw(db());
        raw.exec(
            "PRAGMA journal_mode=WAL; CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO photos(name) VALUES('barn');");
        // SQLite normally copies the -wal into the database and deletes it when the last
        // connection closes. This switches that off, so closing leaves the data in the log; the
        // setting now in force is reported back through off.
        int off = -1;
        ASSERT_EQ(sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &off), SQLITE_OK);
        ASSERT_EQ(off, 1);
    }
    const std::string wal = db().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string mainBytes = readBytes(db());
    const std::string walBytes = readBytes(wal);

    auto store = open();
    ASSERT_TRUE(store);
    auto names = quarantined();
    ASSERT_FALSE(names.empty());
    const fs::path moved = dir_ / names[0];
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_TRUE(names[i] == names[0] + "-wal" || names[i] == names[0] + "-shm") << names[i];
    ASSERT_TRUE(fs::exists(moved.string() + "-wal"));
    EXPECT_EQ(readBytes(moved), mainBytes);
    EXPECT_EQ(readBytes(moved.string() + "-wal"), walBytes);
    EXPECT_TRUE(hasErrorContaining(db().string(), moved.string()));

    // The fresh store has no stale WAL next to it to pick up.
    EXPECT_FALSE(store->hasKey("photos"));
    store->setInt("coins", 1);
    // Closes the store before the raw connection looks, so the fresh file is examined with nothing
    // else using it.
    store.reset();
    RawDb fresh(db());
    EXPECT_EQ(fresh.query("SELECT count(*) FROM sqlite_master WHERE name = 'photos'"), "0");

    // Moved together, the pair still opens with the data that was in the log.
    RawDb old(moved);
    // SQLite finds a log by adding -wal to the database's name, so both files need the same new
    // name. With the main file alone, the row 'barn' would be missing.
    EXPECT_EQ(old.query("SELECT name FROM photos"), "barn");
}

TEST_F(StoreTest, EarlierQuarantinedFilesAreNeverOverwritten) {
    // Occupy the dated names for the next few seconds, so the move must pick a
    // numbered one whichever second it lands in.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> taken;
    // Takes seven names, from one second before now to five seconds after. Each file holds its own
    // name, so an overwritten one would show up in the comparison below.
    for (int s = -1; s <= 5; ++s) {
        const std::string name = "prefs.db.corrupt-" + stampAt(now + s);
        writeBytes(dir_ / name, "earlier save " + name);
        taken.insert(name);
    }
    const std::string original = garbage(3000, 3);
    writeBytes(db(), original);

    auto store = open();
    ASSERT_TRUE(store);

    std::vector<std::string> added;
    for (const auto& n : quarantined()) {
        if (taken.count(n))
            EXPECT_EQ(readBytes(dir_ / n), "earlier save " + n);
        else
            added.push_back(n);
    }
    ASSERT_EQ(added.size(), 1u);
    ASSERT_GT(added[0].size(), 2u);
    // A taken name gets -1 added. Cutting those two characters off must give one of the occupied
    // names, which proves the number was used because of a clash.
    EXPECT_EQ(added[0].substr(added[0].size() - 2), "-1");
    EXPECT_TRUE(taken.count(added[0].substr(0, added[0].size() - 2))) << added[0];
    EXPECT_EQ(readBytes(dir_ / added[0]), original);
    EXPECT_TRUE(hasErrorContaining(db().string(), (dir_ / added[0]).string()));
}

TEST_F(StoreTest, FailedWriteIsLoggedAndTheValueKeptInMemory) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("coins", 10);
    log_.clear();
    {
        // Another connection holds the write lock, so the store's write cannot commit.
        RawDb other(db());
        // BEGIN IMMEDIATE takes the write lock at once, without changing any data, so the store
        // can still be read but not written to.
        other.exec("BEGIN IMMEDIATE");
        store->setInt("coins", 20);
        store->setString("barn.colour", "red");
        EXPECT_EQ(store->getInt("coins"), 20);
        EXPECT_EQ(store->getString("barn.colour"), "red");
        EXPECT_TRUE(hasErrorContaining("could not save", "coins"));
        EXPECT_TRUE(hasErrorContaining("could not save", "barn.colour"));
        other.exec("ROLLBACK");
    }
    log_.clear();
    // With the lock gone this write must go through without an error. coins ends at 30, so the 20
    // held in memory may not overwrite it when the store closes.
    store->setInt("coins", 30);
    EXPECT_FALSE(log_.contains("could not save"));
    store.reset();

    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("coins"), 30);
    // Held in memory while the lock was taken, then written when the store closed.
    EXPECT_EQ(store->getString("barn.colour"), "red");
}

TEST_F(StoreTest, FileLockedByAnotherProcessIsLeftInPlace) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("coins", 10);
    }
    auto other = std::make_unique<RawDb>(db());
    // In exclusive locking mode SQLite keeps its locks after COMMIT, until the connection closes.
    // The UPDATE sets each value to itself, so it takes the locks without altering what the save
    // says.
    other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value; COMMIT;");
    const std::string bytes = readBytes(db());
    log_.clear();

    auto store = Store::open(dir_, log_);
    ASSERT_TRUE(store);
    EXPECT_TRUE(hasErrorContaining("store:", db().string()));
    // A locked file is busy, not broken: moving it aside would pull the save away from the
    // connection that is using it.
    EXPECT_TRUE(quarantined().empty());
    EXPECT_TRUE(fs::exists(db()));
    EXPECT_EQ(readBytes(db()), bytes);
    // Played on from what could be read, and said so in plain words.
    EXPECT_EQ(store->getInt("coins"), 10);
    EXPECT_EQ(store->problem(),
              "Progress can't be saved right now: another copy of the game is using the save file");
    // Changes the value while the file is still locked, so there is something held in memory for
    // the quiet moment to save.
    store->setInt("coins", 11);

    // Once the other copy lets go, the next quiet moment saves.
    other.reset();
    store->quietMoment();
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->unsavedCount(), 0u);
    RawDb check(db());
    EXPECT_EQ(check.query("SELECT value FROM prefs WHERE key = 'coins'"), "11");
}

TEST_F(StoreTest, FolderThatCannotBeMadeLeavesTheStoreInMemory) {
    // A plain file stands at the folder's path, so the folder can't be created there. The store
    // must still open and hold values in memory, and may not delete or change the file in its way.
    const fs::path blocker = dir_ / "saves";
    writeBytes(blocker, "a file where the save folder should be");
    auto store = Store::open(blocker, log_);
    ASSERT_TRUE(store);
    EXPECT_TRUE(hasErrorContaining("store:", blocker.string()));
    EXPECT_EQ(readBytes(blocker), "a file where the save folder should be");
    EXPECT_EQ(store->problem(), "Progress can't be saved right now: the save folder can't be created");
    store->setInt("coins", 4);
    EXPECT_EQ(store->getInt("coins"), 4);

    // The folder can be made again: the held key goes to disk at the next quiet moment.
    fs::remove(blocker);
    store->quietMoment();
    EXPECT_EQ(store->problem(), "");
    // Closing and opening again shows that the 4 is read from disk, not from the first store's
    // memory.
    store.reset();
    log_.clear();
    store = Store::open(blocker, log_);
    EXPECT_EQ(store->getInt("coins"), 4);
}

}  // namespace
}  // namespace furrow
