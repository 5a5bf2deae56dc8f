/*
 * Exercises the key/value store against real SQLite files in a folder made fresh for the running
 * test. Tests write through the store, destroy it and open it again, so what the second store
 * returns must have come from prefs.db. RawDb reaches the same file outside the store, to count
 * rows, hold locks or plant databases the store cannot use. The broken-file tests put a file in
 * place first, read its bytes, then open the store and compare those bytes with the file now under
 * a prefs.db.corrupt- name. Scopes carry meaning here: where a block ends, a connection closes,
 * and the next step relies on that.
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

#include "platform/core/log.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Repeatable noise: the same length and seed give the same bytes, so a failure can be reproduced.
// The unsigned arithmetic wraps by definition, and bits 16 to 23 of the state become the byte.
// With seed 7 the first state is 3429651764, the shift gives 52332, and its low byte is 108.
std::string garbage(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// The quarantine names carry local time, second resolution.
std::string stampAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    // Fixed-width fields from year down to second make text order equal time order, which lets a
    // test compare two stamps as strings. The result is 15 characters, well inside the buffer.
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A second connection to a database, as a save editor or a second copy of the
// game would have.
class RawDb {
public:
    // Opening a path that does not exist is fine: SQLite creates the database with the first
    // write, and the makers of broken files below depend on it.
    explicit RawDb(const fs::path& p) { EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK); }
    // Closing the last connection to a WAL database normally folds the log into the main file and
    // deletes it, so the end of a RawDb's scope can change what lies on disk.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would hold the same handle and close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs several statements separated by semicolons and stops at the first that fails. SQLite
    // allocates the message, so it has to be released with sqlite3_free, which accepts null when
    // there was no error.
    void exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    // First column of the first row, as text.
    std::string query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // Stays in place when the statement does not compile or the step ends in an error such as
        // a lock, so a failed query shows up as a readable mismatch.
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                auto* t = sqlite3_column_text(stmt, 0);
                // The text belongs to the statement and dies with sqlite3_finalize, so it is
                // copied into the string first. An SQL NULL arrives as a null pointer.
                out = t ? reinterpret_cast<const char*>(t) : "<null>";
            } else if (rc == SQLITE_DONE) {
                out = "<no row>";
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count separates tests within one process and the process id separates parallel runs.
        // Process ids are reused, so a folder left by an earlier run is removed before this one is
        // made.
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("furrow-store-" + std::to_string(getpid()) + "-" +
                                            std::to_string(counter++) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.setEcho(false);
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<Store> open() {
        auto store = Store::open(dir_, log_);
        // ASSERT_NE returns without a value and so cannot be used in a function that returns the
        // store. Callers repeat the check with ASSERT_TRUE before they dereference it.
        EXPECT_NE(store, nullptr);
        return store;
    }
    fs::path db() const { return dir_ / "prefs.db"; }

    std::vector<std::string> quarantined() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            if (n.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(n);
        }
        // Directory order is unspecified. Sorted, a name comes before the same name with -shm or
        // -wal appended, so the moved database itself is names[0].
        std::sort(names.begin(), names.end());
        return names;
    }

    // Both texts must stand in the same error line, in either order; two lines holding one each do
    // not count.
    bool hasErrorContaining(std::string_view a, std::string_view b) const {
        for (const auto& line : log_.lines())
            if (line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
                line.text.find(b) != std::string::npos)
                return true;
        return false;
    }

    fs::path dir_;
    Log log_;
};

TEST_F(StoreTest, AbsentKeysReadAsTheFallback) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->file(), db());
    // The file is there after opening alone, before anything has been written.
    EXPECT_TRUE(fs::exists(db()));

    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getInt("coins"), 0);
    EXPECT_EQ(store->getInt("coins", 250), 250);
    EXPECT_EQ(store->getFloat("volume"), 0.f);
    EXPECT_EQ(store->getFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store->getString("farm"), "");
    EXPECT_EQ(store->getString("farm", "Green Acres"), "Green Acres");
}

bool sameFloat(float a, float b) {
    // NaN compares unequal even to itself, and its bit pattern may vary, so two NaNs count as the
    // same whatever their bits.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0 from -0
}

struct Case {
    std::string key;
    std::variant<int, float, std::string> value;
};

// The s suffix keeps the full length of a literal: "a\0b\0"s has four characters, where a
// conversion from a plain char pointer would stop after the first. That is what gets the NUL cases
// into the table whole.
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
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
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
        // The fallbacks 99, 9.5 and "fb" equal no value in the table, so a getter that returned
        // its fallback for a stored value would be caught. Reading with the wrong type must give
        // the fallback, not a converted value.
        if (const int* i = std::get_if<int>(&c.value)) {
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
    // The table holds "coins" and "Coins", so these two show that lookups neither fold case nor
    // trim spaces.
    EXPECT_FALSE(store.hasKey("COINS"));
    EXPECT_FALSE(store.hasKey("coins "));
}

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopen) {
    const auto cases = roundTripCases();
    {
        // This store must be gone before the next one opens, otherwise the second check would not
        // prove that the values came back from the file.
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
    for (const auto& line : log_.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(StoreTest, WritingAnotherTypeReplacesTheKey) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("field.3.crop", 4);
        store->setString("field.3.crop", "wheat");
        // The key now holds text, so the number written before it must not show through.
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
    // Three writes of three types to one key leave a single row.
    EXPECT_EQ(raw.query("SELECT count(*) FROM prefs"), "1");
}

TEST_F(StoreTest, LastWriteBeforeDestructionIsKept) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        // Thirty writes to one key, with destruction close behind: only the last value, 30, may
        // come back.
        for (int day = 1; day <= 30; ++day) store->setInt("day", day);
        store->setString("last.field", "north meadow");
    }  // no flush or save call: destruction follows the writes directly
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("day"), 30);
    EXPECT_EQ(store->getString("last.field"), "north meadow");
}

TEST_F(StoreTest, WritesSurviveTheProcessDyingWithoutClosingTheStore) {
    // The parent has no store open at this point; an SQLite connection must not be carried across
    // a fork.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Log log;
        log.setEcho(false);
        auto store = Store::open(dir_, log);
        // A failed expectation in the child would not reach the parent's test result, so the exit
        // status carries the outcome: 2 when the store did not open, 0 when both writes returned.
        if (!store) _exit(2);
        store->setInt("harvests", 17);
        store->setString("tractor", "red");
        _exit(0);  // as if killed: no destructors, no close
    }
    int status = 0;
    // Waiting first ensures the child is finished with the file before the parent opens it. The
    // exit status has meaning only once WIFEXITED holds.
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
    // An SQLite file begins with the letter S, while seed 7 yields 108, the letter l, as its first
    // byte, so the header cannot match.
    writeBytes(file, garbage(6000, 7));
}

void makeForeignDatabase(const fs::path& file) {
    // This is a valid SQLite file, so it can only be turned down for its contents. The connection
    // closes on return, before the caller reads the bytes.
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos(data) VALUES(x'00ff');");
}

void makeWrongLayout(const fs::path& file) {
    RawDb raw(file);
    raw.exec("CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('coins', 3.0);");
}

void makeUnknownRowType(const fs::path& file) {
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES('coins', 9, 3);");
}

void makeDamagedPages(const fs::path& file) {
    {
        // A log of its own keeps the messages of this preparatory store out of the fixture's log,
        // which the test searches afterwards.
        Log log;
        log.setEcho(false);
        auto store = Store::open(file.parent_path(), log);
        ASSERT_TRUE(store);
        // Fifty values of 100 characters are 5000 bytes of text, more than a 4096-byte page holds,
        // so the table has to spread over several pages.
        for (int i = 0; i < 50; ++i) store->setString("field." + std::to_string(i), std::string(100, 'w'));
    }
    std::string bytes = readBytes(file);
    // At least 12288 bytes are needed for damage beyond the first page to hit table data. The
    // check also keeps the subtraction of 4096 below from wrapping around.
    ASSERT_GE(bytes.size(), 3u * 4096u);
    // Keep the header page, scribble over the table pages after it.
    std::string scribble = garbage(bytes.size() - 4096, 11);
    bytes.replace(4096, scribble.size(), scribble);
    writeBytes(file, bytes);
}

TEST_F(StoreTest, BrokenFileIsMovedAsideIntactAndAFreshStoreIsMade) {
    const BrokenCase cases[] = {
        {"garbage bytes", makeGarbage},
        {"another program's database", makeForeignDatabase},
        {"prefs table with other columns", makeWrongLayout},
        {"row with an unknown type", makeUnknownRowType},
        {"damaged table pages", makeDamagedPages},
    };
    const std::regex dated(R"(prefs\.db\.corrupt-(\d{8}-\d{6}))");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for the case, so files moved aside by the previous one are not counted
        // again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        c.make(db());
        // A log left beside the file would mean that the bytes read next are not the whole
        // database.
        ASSERT_FALSE(fs::exists(db().string() + "-wal"));
        const std::string original = readBytes(db());
        ASSERT_FALSE(original.empty());

        // The two stamps bracket the opening, so the date in the new name must lie between them
        // even if a second ticks over meanwhile.
        const std::string before = stampAt(std::time(nullptr));
        auto store = Store::open(dir_, log_);
        const std::string after = stampAt(std::time(nullptr));
        ASSERT_TRUE(store);

        // One moved file, plus the -wal/-shm files SQLite keeps next to a WAL database.
        const auto names = quarantined();
        ASSERT_FALSE(names.empty());
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_TRUE(names[i] == names[0] + "-wal" || names[i] == names[0] + "-shm") << names[i];
        std::smatch m;
        // The whole name has to match, so a numbered suffix is refused here: in an empty folder
        // the plain dated name is free.
        ASSERT_TRUE(std::regex_match(names[0], m, dated)) << names[0];
        EXPECT_GE(m[1].str(), before);
        EXPECT_LE(m[1].str(), after);
        const fs::path moved = dir_ / names[0];
        // The failed attempt to use the file must not have altered a byte of it.
        EXPECT_EQ(readBytes(moved), original);
        EXPECT_TRUE(hasErrorContaining(db().string(), moved.string()));

        // The fresh store starts empty, works, and keeps what it is given.
        EXPECT_FALSE(store->hasKey("coins"));
        EXPECT_FALSE(store->hasKey("field.0"));
        store->setInt("coins", 5);
        // The first store is closed and the log emptied, so the checks below speak of the second
        // opening alone: the value is kept and nothing further is moved aside.
        store.reset();
        log_.clear();
        store = Store::open(dir_, log_);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("coins"), 5);
        EXPECT_EQ(quarantined(), names);
        EXPECT_FALSE(log_.contains("corrupt"));
    }
}

TEST_F(StoreTest, WalFilesMoveWithTheBrokenFileAndStayReadable) {
    // A database of another program in WAL mode whose data is still only in
    // the -wal file, as after a crash.
    {
        RawDb raw(db());
        raw.exec(
            "PRAGMA journal_mode=WAL; CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO photos(name) VALUES('barn');");
        int off = -1;
        // Turns off the folding of the log into the main file on close, so the inserted row stays
        // in the -wal file. SQLite reports the resulting setting through the last argument, and 1
        // means the switch took.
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
    // SQLite finds a log by the database's name plus -wal, so the log must take on the new name
    // too or its data would be lost to the moved file.
    ASSERT_TRUE(fs::exists(moved.string() + "-wal"));
    EXPECT_EQ(readBytes(moved), mainBytes);
    EXPECT_EQ(readBytes(moved.string() + "-wal"), walBytes);
    EXPECT_TRUE(hasErrorContaining(db().string(), moved.string()));

    // The fresh store has no stale WAL next to it to pick up.
    EXPECT_FALSE(store->hasKey("photos"));
    store->setInt("coins", 1);
    store.reset();
    RawDb fresh(db());
    EXPECT_EQ(fresh.query("SELECT count(*) FROM sqlite_master WHERE name = 'photos'"), "0");

    // Moved together, the pair still opens with the data that was in the log.
    RawDb old(moved);
    // Opened last on purpose: reading through SQLite may fold the log in and change both files,
    // which were compared byte for byte above.
    EXPECT_EQ(old.query("SELECT name FROM photos"), "barn");
}

TEST_F(StoreTest, EarlierQuarantinedFilesAreNeverOverwritten) {
    // Occupy the dated names for the next few seconds, so the move must pick a
    // numbered one whichever second it lands in.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> taken;
    // Seven names, from one second before now to five after, so the test holds if the opening
    // follows within about five seconds.
    for (int s = -1; s <= 5; ++s) {
        const std::string name = "prefs.db.corrupt-" + stampAt(now + s);
        // The text contains the file's own name, so a file that was replaced or swapped with
        // another is noticed.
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
    // The numbered name is a dated one plus "-1". Cutting these two characters off must give a
    // name that was already taken, which shows that the number was added because of a clash.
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
        // IMMEDIATE takes the write lock at once, without waiting for a first write, and keeps it
        // until the ROLLBACK below.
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
    // With the lock gone the same store can save again. 30 differs from both 10 and 20, so the
    // reopened store shows which write reached the file.
    store->setInt("coins", 30);
    EXPECT_FALSE(log_.contains("could not save"));
    store.reset();

    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("coins"), 30);
    EXPECT_FALSE(store->hasKey("barn.colour"));  // it never reached the disk
}

TEST_F(StoreTest, FileLockedByAnotherProcessIsLeftInPlace) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("coins", 10);
    }
    RawDb other(db());
    // In exclusive locking mode the lock taken by the transaction outlives the COMMIT and lasts
    // until this connection closes. The UPDATE writes the values back unchanged.
    other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value; COMMIT;");
    log_.clear();

    // Calls Store::open directly because the fixture's helper reports a null store as a failure. A
    // locked file is not a broken one, so it must not be moved aside.
    EXPECT_EQ(Store::open(dir_, log_), nullptr);
    EXPECT_TRUE(hasErrorContaining("store:", db().string()));
    EXPECT_TRUE(quarantined().empty());
    EXPECT_TRUE(fs::exists(db()));
}

TEST_F(StoreTest, ReturnsNullWhenTheFolderCannotBeMade) {
    // A regular file occupies the path, so no directory can be created there. It must keep its
    // contents.
    const fs::path blocker = dir_ / "saves";
    writeBytes(blocker, "a file where the save folder should be");
    EXPECT_EQ(Store::open(blocker, log_), nullptr);
    EXPECT_TRUE(hasErrorContaining("store:", blocker.string()));
    EXPECT_EQ(readBytes(blocker), "a file where the save folder should be");
}

}  // namespace
}  // namespace furrow
