/*
 * Stores analytics events as rows of one SQLite table, through a connection and a prepared insert
 * that the object owns. Opening to write sets up the journal, the table and the insert; opening to
 * read leaves the insert null, and both append paths check for that. Single and batched appends
 * meet in insertOne, which reuses the one statement. There is no locking here, so calls on one
 * object must not overlap.
 */
#include "platform/store/event_table.h"

#include <sqlite3.h>

namespace furrow {

namespace {

// How long a statement keeps retrying while another connection holds the lock it needs; after that
// it fails as busy.
constexpr int kBusyTimeoutMs = 200;

// With a handle, the text is that of the connection's latest failed call, so this must run before
// the handle is closed or used again. Without one, only the general text for `rc` is left.
std::string failure(sqlite3* db, int rc, std::string_view what) {
    std::string s(what);
    s += ": ";
    s += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s;
}

sqlite3* connect(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db, rc, "cannot open '" + file.string() + "'");
        // SQLite usually hands back a handle even when the open fails, and it must still be
        // closed; closing null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

}  // namespace

std::unique_ptr<EventTable> EventTable::open(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db) return nullptr;
    // WAL with synchronous=NORMAL: a commit is an append to the log, and a killed
    // process never loses one. Checkpoints are left to the save's quiet moments.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
        "CREATE TABLE IF NOT EXISTS analytics_events("
        "id INTEGER PRIMARY KEY, time REAL NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";
    // The statements run in turn and stop at the first that fails, so one check covers all three.
    int rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db, rc, "cannot set up the analytics table in '" + file.string() + "'");
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Zero turns automatic checkpoints off for this connection only; its commits then add to the
    // log without copying it back into the database.
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_stmt* insert = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO analytics_events(time, name, params) VALUES(?1, ?2, ?3)", -1,
                            &insert, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db, rc, "cannot prepare analytics writes");
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here the object owns both
    // handles.
    return std::unique_ptr<EventTable>(new EventTable(db, insert));
}

std::unique_ptr<EventTable> EventTable::openToRead(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Checked first to give a plain message; with `ec`, a path that cannot be examined counts as
    // no file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no save file at '" + file.string() + "'";
        return nullptr;
    }
    sqlite3* db = connect(file, SQLITE_OPEN_READONLY, error);
    if (!db) return nullptr;
    return std::unique_ptr<EventTable>(new EventTable(db, nullptr));
}

EventTable::~EventTable() {
    // The statement goes before its connection, since close_v2 puts off the real close while one
    // is outstanding. Finalizing null, as after openToRead, does nothing.
    sqlite3_finalize(insert_);
    sqlite3_close_v2(db_);
}

std::int64_t EventTable::append(double time, std::string_view name, std::string_view params,
                                std::string& error) {
    if (!insert_) {
        error = "the analytics table was opened to read";
        return 0;
    }
    return insertOne(time, name, params, error);
}

bool EventTable::appendAll(const std::vector<StoredEvent>& events, std::vector<std::int64_t>& ids,
                           std::string& error) {
    ids.clear();
    if (!insert_) {
        error = "the analytics table was opened to read";
        return false;
    }
    if (events.empty()) return true;
    // A lone insert is already a transaction of its own, so BEGIN and COMMIT are spared.
    if (events.size() == 1) {
        std::int64_t id = insertOne(events[0].time, events[0].name, events[0].params, error);
        if (id == 0) return false;
        ids.push_back(id);
        return true;
    }
    // IMMEDIATE takes the write lock at once, so a busy database is met here, before any row is
    // inserted.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db_, rc, "cannot store the analytics events");
        return false;
    }
    ids.reserve(events.size());
    for (const auto& e : events) {
        std::int64_t id = insertOne(e.time, e.name, e.params, error);
        if (id == 0) {
            // The rollback's own result is ignored, so `error` keeps the reason the insert failed.
            // The ids gathered so far name rows that no longer exist, hence the clear.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ids.clear();
            return false;
        }
        ids.push_back(id);
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db_, rc, "cannot commit the analytics events");
        // A commit that failed leaves the transaction open; nothing of it is kept.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ids.clear();
        return false;
    }
    return true;
}

std::int64_t EventTable::insertOne(double time, std::string_view name, std::string_view params,
                                   std::string& error) {
    // An empty view may hold a null pointer, which SQLite would bind as NULL and the NOT NULL
    // columns would refuse; "" stores empty text instead.
    auto text = [](std::string_view s) { return s.empty() ? "" : s.data(); };
    int rc = sqlite3_bind_double(insert_, 1, time);
    // Each step runs only if the one before succeeded, so `rc` ends as the first failure.
    // SQLITE_STATIC means the text is not copied: the views must stay valid until the bindings are
    // cleared below.
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(insert_, 2, text(name), name.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(insert_, 3, text(params), params.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(insert_);
    std::int64_t id = 0;
    if (rc == SQLITE_DONE)
        id = sqlite3_last_insert_rowid(db_);
    else
        error = failure(db_, rc, "cannot store the analytics event");
    // Done after failure too: a statement that has been stepped refuses new bindings until it is
    // reset. Clearing then drops the pointers into the caller's text.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    return id;
}

// `out` is emptied first, but a failure partway leaves the rows read so far in it, so its content
// counts only when this returns true.
bool EventTable::readAll(std::vector<StoredEvent>& out, std::string& error) const {
    out.clear();
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT id, time, name, params FROM analytics_events ORDER BY id", -1,
                                &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        // A save from before the first analytics event has no table: no events.
        if (std::string_view(sqlite3_errmsg(db_)).find("no such table") != std::string_view::npos)
            return true;
        error = failure(db_, rc, "cannot read the analytics events");
        return false;
    }
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. Using
    // the count keeps zero bytes inside the text.
    auto column = [&](int col) {
        const unsigned char* t = sqlite3_column_text(select, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(select, col)))
                 : std::string();
    };
    // Ends with `rc` as SQLITE_DONE after the last row, or as the error that stopped the reading;
    // the check below tells them apart.
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        out.push_back(
            {sqlite3_column_int64(select, 0), sqlite3_column_double(select, 1), column(2), column(3)});
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        error = failure(db_, rc, "cannot read the analytics events");
        return false;
    }
    return true;
}

// Row ids start over once the table is empty: after rows 1 to 3 are cleared, the next event is row
// 1 again, so an id is unique only between clears.
bool EventTable::clear(std::string& error) {
    int rc = sqlite3_exec(db_, "DELETE FROM analytics_events", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = failure(db_, rc, "cannot clear the analytics events");
        return false;
    }
    return true;
}

}  // namespace furrow
