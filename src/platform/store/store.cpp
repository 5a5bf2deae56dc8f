#include "platform/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace furrow {

namespace fs = std::filesystem;

namespace {

// How long a statement waits for a lock held by another connection. Only a
// second copy of the game (or a debugging tool) ever holds one, so keep it short.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kRunningElsewhere =
    "The game is already running on this save: progress made here won't be saved";

// A save is a few dozen keys; a file far larger than this is not read into memory.
constexpr std::uintmax_t kMaxSalvageBytes = 64u << 20;

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// close_v2: a connection dropped on an error path while a statement is still
// alive is closed as soon as that statement is finalized, instead of leaking.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using Cache = std::map<std::string, StoredValue, std::less<>>;

// Broken: SQLite says the file is damaged, or it is not a save; it is moved aside.
// Unavailable: the file may be fine but cannot be used right now (read-only,
// locked, disk full, an I/O error); it is left exactly as it is.
enum class Outcome { Ok, Broken, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Broken;
    int rc = SQLITE_OK;  // the SQLite code behind an Unavailable outcome
    int sysErrno = 0;    // and the system error under it, when there is one
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    Cache cache;
    std::vector<std::string> skipped;  // log lines for rows that were left out
    // An Unavailable file whose rows were read all the same, and what the player is told.
    bool rowsRead = false;
    std::string sentence;
};

Outcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Outcome::Broken;
        default:
            return Outcome::Unavailable;
    }
}

Attempt fail(Attempt& a, Outcome outcome, std::string reason) {
    a.outcome = outcome;
    a.reason = std::move(reason);
    a.upsert.reset();
    a.db.reset();
    a.cache.clear();
    a.skipped.clear();
    return std::move(a);
}

Attempt failSql(Attempt& a, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += a.db ? sqlite3_errmsg(a.db.get()) : sqlite3_errstr(rc);
    a.rc = rc;
    a.sysErrno = a.db ? sqlite3_system_errno(a.db.get()) : 0;
    return fail(a, classify(rc), std::move(reason));
}

// What the player is told, in their words, for a failure of the given kind.
std::string problemFor(int rc, int sysErrno) {
    const std::string lead = "Progress can't be saved right now: ";
    if ((rc & 0xff) == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT)
        return lead + "the disk is full";
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_AUTH ||
        sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS)
        return lead + "the save file is read-only";
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return lead + "another copy of the game is using the save file";
    if ((rc & 0xff) == SQLITE_CANTOPEN) return lead + "the save file can't be opened";
    if ((rc & 0xff) == SQLITE_NOMEM) return lead + "the computer is out of memory";
    if (classify(rc) == Outcome::Broken) return lead + "the save file is damaged";
    return lead + "the disk can't be read or written";
}

// Runs a statement that yields at most one row and returns its first column as
// text (empty if there is no row). Returns the SQLite error code on failure.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt.get(), 0))
            out.assign(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

// What an existing prefs table is to this build: ours; ours with columns a newer
// build added (read and written, the new columns left alone); one of those whose
// new columns we cannot fill (read only); or something else (not a save).
enum class Layout { Ours, Newer, NewerUnwritable, Foreign };

// Checks the prefs table's columns. rcOut is set when they could not be read.
Layout prefsLayout(sqlite3* db, int& rcOut) {
    sqlite3_stmt* raw = nullptr;
    rcOut = sqlite3_prepare_v2(
        db, "SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk FROM pragma_table_info('prefs')", -1,
        &raw, nullptr);
    StmtPtr stmt(raw);
    if (rcOut != SQLITE_OK) return Layout::Foreign;
    bool key = false, type = false, value = false, extra = false, unfillable = false;
    int keyParts = 0;
    while ((rcOut = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string name = columnText(stmt.get(), 0), declared = columnText(stmt.get(), 1);
        const bool notNull = sqlite3_column_int(stmt.get(), 2) != 0;
        const bool hasDefault = sqlite3_column_int(stmt.get(), 3) != 0;
        const int pk = sqlite3_column_int(stmt.get(), 4);
        if (pk != 0) ++keyParts;
        if (name == "key")
            key = equalsNoCase(declared, "TEXT") && pk == 1;
        else if (name == "type")
            type = equalsNoCase(declared, "INTEGER") && notNull && pk == 0;
        else if (name == "value")
            value = pk == 0;
        else {
            extra = true;
            // Our writes name only key, type and value.
            if (notNull && !hasDefault) unfillable = true;
        }
    }
    if (rcOut != SQLITE_DONE) return Layout::Foreign;
    rcOut = SQLITE_OK;
    if (!key || !type || !value || keyParts != 1) return Layout::Foreign;
    if (!extra) return Layout::Ours;
    return unfillable ? Layout::NewerUnwritable : Layout::Newer;
}

StoredCell cellOf(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return StoredCell::ofInt(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return StoredCell::ofReal(sqlite3_column_double(stmt, col));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            return StoredCell::ofText(
                std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col))));
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            return StoredCell::ofBlob(
                std::string_view(blob ? blob : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col))));
        }
        default:
            return StoredCell::null();
    }
}

// Loads every row of the prefs table; a bad row is left out with a line saying
// which key it was. Returns the SQLite code of a failed read.
int loadRows(sqlite3* db, Cache& cache, std::vector<std::string>& skipped) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    StmtPtr select(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        RowReading row =
            readStoredRow(cellOf(select.get(), 0), cellOf(select.get(), 1), cellOf(select.get(), 2));
        if (row.ok)
            cache.insert_or_assign(std::move(row.key), std::move(row.value));
        else
            skipped.push_back("store: skipped the saved value of '" + printableKey(row.key) + "' (" +
                              row.problem + "); the rest of the save is kept");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the database holds our prefs table (checked), is empty (a new store),
// or is something else. rc is set when the check itself could not be read.
struct SchemaCheck {
    bool ok = false;
    bool hasPrefs = false;
    bool writable = true;  // false for a newer build's table we cannot add rows to
    int rc = SQLITE_OK;
    std::string problem;
};

SchemaCheck checkSchema(sqlite3* db) {
    SchemaCheck c;
    std::string text;
    c.rc = queryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text);
    if (c.rc != SQLITE_OK) {
        c.problem = "cannot read the schema";
        return c;
    }
    c.hasPrefs = text == "1";
    if (c.hasPrefs) {
        const Layout layout = prefsLayout(db, c.rc);
        if (c.rc != SQLITE_OK) {
            c.problem = "cannot read the prefs table layout";
            return c;
        }
        if (layout == Layout::Foreign) {
            c.problem = "the prefs table has an unknown layout";
            return c;
        }
        c.writable = layout != Layout::NewerUnwritable;
    } else {
        // An empty database is a new store; one with other tables is some other file.
        // The analytics events table lives in the same file and may come first.
        c.rc = queryText(db, "SELECT count(*) FROM sqlite_master WHERE name <> 'analytics_events'", text);
        if (c.rc != SQLITE_OK) {
            c.problem = "cannot read the schema";
            return c;
        }
        if (text != "0") {
            c.problem = "not a save file (no prefs table)";
            return c;
        }
    }
    c.ok = true;
    return c;
}

// Tries to open `path` as a store: validates it, switches on WAL and loads all
// rows. Nothing is written to an existing file before it has passed the checks.
Attempt attemptOpen(const fs::path& path, const StoreOptions& options) {
    Attempt a;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    a.db.reset(raw);  // sqlite3_open_v2 hands back a handle to close even when it fails
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot open");
    sqlite3* db = a.db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not checkpoint its WAL
    // into it: a file we reject is moved aside exactly as we found it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        a.rc = SQLITE_READONLY;
        return fail(a, Outcome::Unavailable, "the file is read-only");
    }

    std::string text;
    rc = queryText(db, "PRAGMA integrity_check(1)", text);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot read");
    if (text != "ok") return fail(a, Outcome::Broken, "integrity check failed: " + text);

    SchemaCheck schema = checkSchema(db);
    if (!schema.ok) {
        if (schema.rc != SQLITE_OK) return failSql(a, schema.rc, schema.problem);
        return fail(a, Outcome::Broken, schema.problem);
    }
    const bool hasPrefs = schema.hasPrefs;
    if (hasPrefs) {
        rc = loadRows(db, a.cache, a.skipped);
        if (rc != SQLITE_OK) return failSql(a, rc, "cannot read the prefs table");
    }
    if (!schema.writable) {
        // A newer build's save: played from, left as it is.
        a.outcome = Outcome::Unavailable;
        a.rc = SQLITE_READONLY;
        a.rowsRead = true;
        a.reason = "the prefs table has columns this version cannot fill";
        a.sentence = "Progress can't be saved right now: the save is from a newer version of the game";
        a.upsert.reset();
        a.db.reset();
        return a;
    }

    // WAL with synchronous=NORMAL: each commit is one append to the log, and a
    // crash of the game never loses a committed write.
    rc = queryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot switch to WAL");
    if (!equalsNoCase(text, "wal")) {
        a.rc = SQLITE_CANTOPEN;
        return fail(a, Outcome::Unavailable, "WAL is not available (journal mode " + text + ")");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot set synchronous mode");

    if (!hasPrefs) {
        rc = sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failSql(a, rc, "cannot create the prefs table");
    }

    sqlite3_stmt* rawStmt = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsertSql, -1, &rawStmt, nullptr);
    a.upsert.reset(rawStmt);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot prepare writes");

    // Write once now (the unchanged user_version): a connection that opens but
    // cannot write, such as one whose -wal another connection made while the file
    // was read-only, is found here and not at the game's first write.
    rc = queryText(db, "PRAGMA user_version", text);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, ("PRAGMA user_version = " + text).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot write");

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.outcome = Outcome::Ok;
    return a;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// What could be read of a file SQLite cannot use in place.
struct Salvaged {
    Cache cache;
    // The bytes are not a usable save (it would be moved aside if the folder let us).
    bool damaged = false;
};

// Reads what it can of a file SQLite cannot use in place: the main file's bytes,
// copied into memory, with no lock taken and nothing written. Writes still in an
// un-checkpointed -wal are not seen here; they stay on disk for the next open.
Salvaged salvage(const fs::path& file, std::vector<std::string>& skipped) {
    Salvaged out;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return out;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxSalvageBytes) return out;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return out;
    // A -wal with pages in it may be what makes the main file whole: then the main
    // file alone says nothing about damage.
    const std::uintmax_t walSize = fs::file_size(withSuffix(file, "-wal"), ec);
    const bool judgeable = ec || walSize == 0;
    auto damaged = [&] {
        out.damaged = judgeable;
        return std::move(out);
    };
    // Bytes 18 and 19 of the header say "WAL"; the copy has no WAL, so mark it as
    // a plain file or SQLite would go looking for one.
    if (bytes.size() >= 20 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return out;
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buffer) return out;
    std::memcpy(buffer, bytes.data(), bytes.size());  // NOLINT(bugprone-not-null-terminated-result): not text
    rc = sqlite3_deserialize(db.get(), "main", buffer, static_cast<sqlite3_int64>(bytes.size()),
                             static_cast<sqlite3_int64>(bytes.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) return out;
    std::string text;
    if (queryText(db.get(), "PRAGMA quick_check(1)", text) != SQLITE_OK || text != "ok") return damaged();
    SchemaCheck schema = checkSchema(db.get());
    if (!schema.ok) return damaged();
    if (!schema.hasPrefs) return out;
    std::vector<std::string> lines;
    if (loadRows(db.get(), out.cache, lines) != SQLITE_OK) {
        out.cache.clear();
        return damaged();
    }
    skipped.insert(skipped.end(), lines.begin(), lines.end());
    return out;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the broken file (and its WAL and shared-memory files) to a dated name
// that is not already taken. Returns the new main file name, or nullopt with
// `error` set if anything could not be moved: a stale -wal left next to a fresh
// database would be replayed into it, so that case must not go on either.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    static constexpr std::string_view kSiblings[] = {"-wal", "-shm"};
    const fs::path base = withSuffix(file, ".corrupt-" + timestamp());
    fs::path target = base;
    for (int n = 1;; ++n) {
        bool taken = pathExists(target);
        for (auto s : kSiblings) taken = taken || pathExists(withSuffix(target, s));
        if (!taken) break;
        std::string suffix = "-";
        suffix += std::to_string(n);
        target = withSuffix(base, suffix);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot rename '" + file.string() + "' to '" + target.string() + "': " + ec.message();
        return std::nullopt;
    }
    for (auto s : kSiblings) {
        fs::path from = withSuffix(file, s);
        if (!pathExists(from)) continue;
        fs::path to = withSuffix(target, s);
        fs::rename(from, to, ec);
        if (ec) {
            error = "moved '" + file.string() + "' to '" + target.string() + "' but cannot rename '" +
                    from.string() + "' to '" + to.string() + "': " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<Store> Store::open(const fs::path& dir, Log& log, StoreOptions options) {
    std::unique_ptr<Store> store(new Store(dir, log, std::move(options)));
    store->connect();
    return store;
}

Store::Store(fs::path dir, Log& log, StoreOptions options)
    : dir_(std::move(dir)),
      file_(fileIn(dir_)),
      log_(log),
      options_(std::move(options)),
      checkpointAt_(options_.walLimitPages) {}

Store::~Store() {
    quietMoment();
    if (!unsaved_.empty())
        log_.error("store: closing with " + std::to_string(unsaved_.size()) + " keys not saved to '" +
                   file_.string() + "'");
    disconnect();
    releaseFolder();
}

void Store::connect() {
    const bool firstTry = !triedBefore_;
    triedBefore_ = true;
    if (lockedOut_) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        setProblem("Progress can't be saved right now: the save folder can't be created",
                   "cannot create folder '" + dir_.string() + "': " + ec.message());
        return;
    }
    std::string lockError;
    const int lockErrno = ownFolder(lockError);
    if (lockErrno == EWOULDBLOCK) {
        lockedOut_ = true;
        setProblem(kRunningElsewhere, "another copy of the game holds the lock on '" +
                                          lockFileIn(dir_).string() +
                                          "'; this one plays on without saving until it ends");
        playFromOthersSave();
        return;
    }

    Attempt a;
    if (lockErrno != 0) {
        // Without the lock nothing is written: the same as a file that cannot be used.
        a.outcome = Outcome::Unavailable;
        a.rc = SQLITE_CANTOPEN;
        a.sysErrno = lockErrno;
        a.reason = lockError;
    } else {
        a = attemptOpen(file_, options_);
        // A -wal that another connection made while the save was read-only is read-only
        // too. The connection that opens it sets its mode right (SQLite does so for an
        // empty one) but cannot write through it; the next connection can.
        if (a.outcome == Outcome::Unavailable && (a.rc & 0xff) == SQLITE_READONLY && !a.rowsRead &&
            ::access(file_.c_str(), W_OK) == 0)
            a = attemptOpen(file_, options_);
    }
    if (a.outcome == Outcome::Unavailable) {
        if (a.rowsRead) {
            if (firstTry) cache_ = std::move(a.cache);
        } else if (firstTry) {
            // What can be read of it without SQLite's help, and whether it is a save at all.
            Salvaged salvaged = salvage(file_, a.skipped);
            cache_ = std::move(salvaged.cache);
            damagedAtStart_ = salvaged.damaged;
        }
        if (firstTry)
            for (const auto& line : a.skipped) log_.error(line);
        // A damaged file goes aside whatever else is wrong with it, once we own the folder.
        if (damagedAtStart_ && lockErrno == 0) {
            a.outcome = Outcome::Broken;
            a.reason = "its bytes are not a usable save; " + a.reason;
        }
    }
    if (a.outcome == Outcome::Broken) {
        if (pathExists(file_)) {
            std::string error;
            auto moved = moveAside(file_, error);
            if (!moved) {
                setProblem(problemFor(SQLITE_CORRUPT, 0),
                           "'" + file_.string() + "' is unusable (" + a.reason + ") and " + error);
                return;
            }
            log_.error("store: '" + file_.string() + "' is unusable (" + a.reason + "); moved it to '" +
                       moved->string() + "' and started a fresh store");
            notice_ =
                "Your progress could not be read; the old save was kept as " + moved->filename().string();
            damagedAtStart_ = false;
        }
        a = attemptOpen(file_, options_);
        if (a.outcome == Outcome::Broken) {
            setProblem(problemFor(SQLITE_CORRUPT, 0), "cannot create '" + file_.string() + "': " + a.reason);
            return;
        }
    }
    if (a.outcome == Outcome::Unavailable) {
        // A damaged file that cannot be moved aside yet is damaged, whatever else is wrong.
        std::string sentence = damagedAtStart_      ? problemFor(SQLITE_CORRUPT, 0)
                               : a.sentence.empty() ? problemFor(a.rc, a.sysErrno)
                                                    : a.sentence;
        setProblem(std::move(sentence), "cannot use '" + file_.string() + "' (" + a.reason +
                                            (damagedAtStart_ ? "; its bytes are not a usable save" : "") +
                                            "); left it untouched, playing on with the " +
                                            std::to_string(cache_.size()) + " keys read from it");
        return;
    }

    for (const auto& line : a.skipped) log_.error(line);
    // The rows on disk, with this session's unsaved writes on top.
    Cache merged = std::move(a.cache);
    for (const auto& key : unsaved_)
        if (auto it = cache_.find(key); it != cache_.end()) merged.insert_or_assign(key, it->second);
    cache_ = std::move(merged);
    adopt(a.db.release(), a.upsert.release());
    damagedAtStart_ = false;
    log_.info("store: opened '" + file_.string() + "' with " + std::to_string(cache_.size()) + " keys");
}

int Store::ownFolder(std::string& error) {
    if (lockFd_ >= 0) return 0;
    const fs::path lock = lockFileIn(dir_);
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that cannot be written may still hold the lock file of an earlier run.
    if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = "cannot open the lock file '" + lock.string() + "': " + std::strerror(err);
        return err;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        error = "cannot lock '" + lock.string() + "': " + std::strerror(err);
        return err;
    }
    lockFd_ = fd;
    return 0;
}

void Store::playFromOthersSave() {
    // The other copy owns the file: read it as it is now (its WAL included) and
    // never write, move or check it.
    std::vector<std::string> skipped;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY,
                             options_.vfs.empty() ? nullptr : options_.vfs.c_str());
    DbPtr db(raw);
    bool read = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        SchemaCheck schema = checkSchema(db.get());
        read = schema.ok && (!schema.hasPrefs || loadRows(db.get(), cache_, skipped) == SQLITE_OK);
    }
    if (!read) {
        cache_.clear();
        skipped.clear();
        cache_ = salvage(file_, skipped).cache;
    }
    for (const auto& line : skipped) log_.error(line);
    log_.info("store: read " + std::to_string(cache_.size()) + " keys from '" + file_.string() +
              "', which another copy of the game is using");
}

int Store::onWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<Store*>(self)->walPages_ = pages;
    return SQLITE_OK;
}

void Store::adopt(sqlite3* db, sqlite3_stmt* upsert) {
    db_ = db;
    upsert_ = upsert;
    // Checkpoints run at quiet moments, not whenever a commit crosses
    // SQLite's own threshold: that one can cost a frame mid-play.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &Store::onWalCommit, this);
}

void Store::disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
    upsert_ = nullptr;
    db_ = nullptr;
}

void Store::releaseFolder() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // closing the only descriptor lets the lock go
    lockFd_ = -1;
}

void Store::setProblem(std::string problem, const std::string& detail) {
    if (problem == problem_) return;
    problem_ = std::move(problem);
    ++problemSerial_;
    log_.error("store: " + problem_ + ". " + detail +
               (lockedOut_ ? "" : "; retried at the next quiet moment"));
}

void Store::quietMoment() {
    if (!db_) connect();
    if (!db_ || !writeUnsaved()) return;
    checkpoint();
    if (!problem_.empty()) {
        problem_.clear();
        ++problemSerial_;
        log_.info("store: saving to '" + file_.string() + "' works again");
    }
    if (persistHook_) persistHook_();
}

void Store::setDeviceProblem(std::string sentence) {
    if (sentence == deviceProblem_) return;
    deviceProblem_ = std::move(sentence);
    ++problemSerial_;
    if (deviceProblem_.empty())
        log_.info("store: the saves reach lasting storage again");
    else
        log_.error("store: " + deviceProblem_);
}

bool Store::writeUnsaved() {
    if (unsaved_.empty()) return true;
    writeError_.clear();
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it)
        if (auto value = cache_.find(*it); value != cache_.end()) rc = persist(*it, value->second);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = writeError_.empty() ? sqlite3_errmsg(db_) : writeError_;
        int sysErrno = writeError_.empty() ? sqlite3_system_errno(db_) : writeErrno_;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        setProblem(problemFor(rc, sysErrno), "could not write to '" + file_.string() + "': " + message);
        return false;
    }
    log_.info("store: wrote the " + std::to_string(unsaved_.size()) + " keys that were kept in memory");
    unsaved_.clear();
    return true;
}

void Store::checkpoint() {
    int logPages = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc == SQLITE_OK && copied == logPages) {
        // The first commit into an emptied WAL starts it over and syncs its
        // header: a disk flush. Commit one here (the unchanged user_version) so
        // that flush is paid now and not by the game's next write.
        std::string version;
        if (logPages > 0 && queryText(db_, "PRAGMA user_version", version) == SQLITE_OK)
            sqlite3_exec(db_, ("PRAGMA user_version = " + version).c_str(), nullptr, nullptr, nullptr);
        walPages_ = 0;
        checkpointAt_ = options_.walLimitPages;
    } else {
        // Another connection is reading, or the file cannot grow: the commits are
        // safe in the WAL, so try again once it has grown by another bound.
        checkpointAt_ = walPages_ + options_.walLimitPages;
    }
}

const StoredValue* Store::find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

namespace {
const char* typeName(const StoredValue& v) {
    return std::holds_alternative<int>(v) ? "an int" : std::holds_alternative<float>(v) ? "a float" : "text";
}
std::string numberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void Store::noteOnce(std::string_view key, const std::string& line) const {
    if (noted_.insert(std::string(key)).second) log_.info(line);
}

int Store::getInt(std::string_view key, int fallback) const {
    const StoredValue* v = find(key);
    if (!v) return fallback;
    if (const int* i = std::get_if<int>(v)) return *i;
    noteOnce(key, "store: '" + printableKey(key) + "' holds " + typeName(*v) + ", not an int; read as " +
                      std::to_string(fallback));
    return fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    const StoredValue* v = find(key);
    if (!v) return fallback;
    if (const float* f = std::get_if<float>(v)) return *f;
    noteOnce(key, "store: '" + printableKey(key) + "' holds " + typeName(*v) + ", not a float; read as " +
                      numberText(fallback));
    return fallback;
}

float Store::getFloat(std::string_view key, float fallback, float min, float max) const {
    const StoredValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    if (!f) {
        // A NaN default would pass through std::clamp: it reads as the low end.
        const float value = getFloat(key, fallback);
        return std::isnan(value) ? min : std::clamp(value, min, max);
    }
    float clamped = std::clamp(*f, min, max);
    if (clamped != *f)
        noteOnce(key, "store: '" + printableKey(key) + "' holds " + numberText(*f) + ", outside " +
                          numberText(min) + " to " + numberText(max) + "; read as " + numberText(clamped));
    return clamped;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const StoredValue* v = find(key);
    if (!v) return std::string(fallback);
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    noteOnce(key,
             "store: '" + printableKey(key) + "' holds " + typeName(*v) + ", not text; read as the default");
    return std::string(fallback);
}

bool Store::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void Store::setInt(std::string_view key, int value) {
    set(key, value);
}
void Store::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log_.error("store: refused to save '" + printableKey(key) + "': " + numberText(value) +
                   " is not a finite number");
        return;
    }
    set(key, value);
}
void Store::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Store::set(std::string_view key, StoredValue value) {
    ++writeCount_;
    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = std::move(value);
    else
        it = cache_.emplace(std::string(key), std::move(value)).first;

    // Once a write has failed, later ones wait in memory for the quiet moment
    // that retries them all, rather than each failing (or waiting on a lock) here.
    if (db_ && unsaved_.empty()) {
        int rc = persist(key, it->second);
        if (rc == SQLITE_OK) {
            if (walPages_ >= checkpointAt_) checkpoint();
            return;
        }
        setProblem(problemFor(rc, writeErrno_),
                   "could not write to '" + file_.string() + "': " + writeError_);
    }
    if (unsaved_.insert(std::string(key)).second)
        log_.error("store: could not save '" + printableKey(key) + "' yet (" + problem_ +
                   "); kept in memory and written at the next quiet moment");
}

int Store::persist(std::string_view key, const StoredValue& value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    auto bindText = [this](int index, std::string_view text) {
        return sqlite3_bind_text64(upsert_, index, text.empty() ? "" : text.data(), text.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    };
    int rc = bindText(1, key);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int64(upsert_, 2, kStoredInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int64(upsert_, 2, kStoredFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            rc = sqlite3_bind_int64(upsert_, 2, kStoredText);
            if (rc == SQLITE_OK) rc = bindText(3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        writeError_ = sqlite3_errmsg(db_);
        writeErrno_ = sqlite3_system_errno(db_);
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

}  // namespace furrow
