#include "platform/store/store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace furrow {

namespace fs = std::filesystem;

namespace {

// On disk each row is (key, type, value). The type codes are part of the save
// format: never renumber them.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeText = 3;

// How long a statement waits for a lock held by another connection. Only a
// second copy of the game (or a debugging tool) ever holds one, so keep it short.
constexpr int kBusyTimeoutMs = 200;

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

// Broken: the file is not a usable store and should be moved aside.
// Unavailable: the file may be fine but cannot be used right now (locked by
// another process, out of memory or disk); moving it aside would be wrong.
enum class Outcome { Ok, Broken, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Broken;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> cache;
};

Outcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return Outcome::Unavailable;
        default:
            return Outcome::Broken;
    }
}

Attempt fail(Attempt& a, Outcome outcome, std::string reason) {
    a.outcome = outcome;
    a.reason = std::move(reason);
    a.upsert.reset();
    a.db.reset();
    a.cache.clear();
    return std::move(a);
}

Attempt failSql(Attempt& a, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += a.db ? sqlite3_errmsg(a.db.get()) : sqlite3_errstr(rc);
    return fail(a, classify(rc), std::move(reason));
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

// Checks that an existing prefs table is the one we create. Anything else means
// the file belongs to something else or an incompatible build.
std::optional<std::string> checkPrefsColumns(sqlite3* db, int& rcOut) {
    sqlite3_stmt* raw = nullptr;
    rcOut = sqlite3_prepare_v2(
        db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw,
        nullptr);
    StmtPtr stmt(raw);
    if (rcOut != SQLITE_OK) return std::string("cannot read the prefs table layout");
    struct Column {
        std::string name, type;
        int notNull, pk;
    };
    std::vector<Column> cols;
    while ((rcOut = sqlite3_step(stmt.get())) == SQLITE_ROW)
        cols.push_back({columnText(stmt.get(), 0), columnText(stmt.get(), 1),
                        sqlite3_column_int(stmt.get(), 2), sqlite3_column_int(stmt.get(), 3)});
    if (rcOut != SQLITE_DONE) return std::string("cannot read the prefs table layout");
    rcOut = SQLITE_OK;
    bool ok = cols.size() == 3 && cols[0].name == "key" && equalsNoCase(cols[0].type, "TEXT") &&
              cols[0].pk == 1 && cols[1].name == "type" && equalsNoCase(cols[1].type, "INTEGER") &&
              cols[1].notNull == 1 && cols[1].pk == 0 && cols[2].name == "value" && cols[2].pk == 0;
    if (!ok) return std::string("the prefs table has an unknown layout");
    return std::nullopt;
}

// Tries to open `path` as a store: validates it, switches on WAL and loads all
// rows. Nothing is written to an existing file before it has passed the checks.
Attempt attemptOpen(const fs::path& path) {
    Attempt a;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    a.db.reset(raw);  // sqlite3_open_v2 hands back a handle to close even when it fails
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot open");
    sqlite3* db = a.db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not checkpoint its WAL
    // into it: a file we reject is moved aside exactly as we found it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(a, Outcome::Broken, "the file is read-only");

    std::string text;
    rc = queryText(db, "PRAGMA integrity_check(1)", text);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot read");
    if (text != "ok") return fail(a, Outcome::Broken, "integrity check failed: " + text);

    rc = queryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot read the schema");
    bool hasPrefs = text == "1";
    if (hasPrefs) {
        if (auto problem = checkPrefsColumns(db, rc)) {
            if (rc != SQLITE_OK) return failSql(a, rc, *problem);
            return fail(a, Outcome::Broken, *problem);
        }
    } else {
        // An empty database is a new store; one with other tables is some other file.
        rc = queryText(db, "SELECT count(*) FROM sqlite_master", text);
        if (rc != SQLITE_OK) return failSql(a, rc, "cannot read the schema");
        if (text != "0") return fail(a, Outcome::Broken, "not a save file (no prefs table)");
    }

    // Rows are checked before anything is written, so a rejected file is moved
    // aside exactly as it was found.
    if (hasPrefs) {
        sqlite3_stmt* rawStmt = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rawStmt, nullptr);
        StmtPtr select(rawStmt);
        if (rc != SQLITE_OK) return failSql(a, rc, "cannot read the prefs table");
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            std::string key = columnText(row, 0);
            int type = sqlite3_column_int(row, 1);
            int storage = sqlite3_column_type(row, 2);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
                return fail(a, Outcome::Broken, "a row has a malformed key or type");
            if (type == kTypeInt && storage == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(row, 2);
                if (v < INT_MIN || v > INT_MAX)
                    return fail(a, Outcome::Broken, "an int value is out of range");
                a.cache.insert_or_assign(std::move(key), static_cast<int>(v));
            } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
                // SQLite stores NaN as NULL.
                double v = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                  : sqlite3_column_double(row, 2);
                if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
                    return fail(a, Outcome::Broken, "a float value is out of range");
                a.cache.insert_or_assign(std::move(key), static_cast<float>(v));
            } else if (type == kTypeText && storage == SQLITE_TEXT) {
                a.cache.insert_or_assign(std::move(key), columnText(row, 2));
            } else {
                return fail(a, Outcome::Broken, "a row has an unknown type or a mismatched value");
            }
        }
        if (rc != SQLITE_DONE) return failSql(a, rc, "cannot read the prefs table");
    }

    // WAL with synchronous=NORMAL: each commit is one append to the log, and a
    // crash of the game never loses a committed write.
    rc = queryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return failSql(a, rc, "cannot switch to WAL");
    if (!equalsNoCase(text, "wal"))
        return fail(a, Outcome::Broken, "WAL is not available (journal mode " + text + ")");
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

std::unique_ptr<Store> Store::open(const fs::path& dir, Log& log) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log.error("store: cannot create folder '" + dir.string() + "': " + ec.message());
        return nullptr;
    }
    const fs::path file = dir / "prefs.db";

    Attempt a = attemptOpen(file);
    if (a.outcome == Outcome::Unavailable) {
        log.error("store: cannot use '" + file.string() + "' (" + a.reason + "); leaving it untouched");
        return nullptr;
    }
    if (a.outcome == Outcome::Broken) {
        if (pathExists(file)) {
            std::string error;
            auto moved = moveAside(file, error);
            if (!moved) {
                log.error("store: '" + file.string() + "' is unusable (" + a.reason + ") and " + error);
                return nullptr;
            }
            log.error("store: '" + file.string() + "' is unusable (" + a.reason + "); moved it to '" +
                      moved->string() + "' and started a fresh store");
        }
        a = attemptOpen(file);
        if (a.outcome != Outcome::Ok) {
            log.error("store: cannot create '" + file.string() + "': " + a.reason);
            return nullptr;
        }
    }
    log.info("store: opened '" + file.string() + "' with " + std::to_string(a.cache.size()) + " keys");
    return std::unique_ptr<Store>(
        new Store(file, log, a.db.release(), a.upsert.release(), std::move(a.cache)));
}

Store::Store(fs::path file, Log& log, sqlite3* db, sqlite3_stmt* upsert, Cache cache)
    : file_(std::move(file)), log_(log), db_(db), upsert_(upsert), cache_(std::move(cache)) {}

Store::~Store() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

const Store::Value* Store::find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

int Store::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool Store::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void Store::setInt(std::string_view key, int value) {
    set(key, value);
}
void Store::setFloat(std::string_view key, float value) {
    set(key, value);
}
void Store::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Store::set(std::string_view key, Value value) {
    persist(key, value);
    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

bool Store::persist(std::string_view key, const Value& value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    auto bindText = [this](int index, std::string_view text) {
        return sqlite3_bind_text64(upsert_, index, text.empty() ? "" : text.data(), text.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    };
    int rc = bindText(1, key);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(upsert_, 2, kTypeInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int(upsert_, 2, kTypeFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            rc = sqlite3_bind_int(upsert_, 2, kTypeText);
            if (rc == SQLITE_OK) rc = bindText(3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_OK) {
        log_.error("store: could not save '" + std::string(key) + "' to '" + file_.string() +
                   "': " + message + " (kept in memory for this session)");
        return false;
    }
    return true;
}

}  // namespace furrow
