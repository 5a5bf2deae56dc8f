#pragma once
// The save data: a flat map from text keys to ints, floats or text, kept in
// dir/prefs.db (SQLite, WAL). Every write is committed as it is made, so a
// player who kills the game mid-session loses nothing; reads come from an
// in-memory copy, so the game can query settings every frame. Used from the
// game thread.
//
// A save the game cannot use right now (read-only, disk full, locked by another
// copy, an I/O error) is never moved or changed: the store plays on from what it
// could read, keeps new writes in memory, says so through problem(), and tries
// the disk again at the next quiet moment.
//
// One copy of the game at a time owns a data folder: the store holds a lock on
// dir/prefs.lock for its whole life (the kernel lets it go when the process dies).
// A second copy plays from what the file held when it started and never writes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

class Log;

struct StoreOptions {
    // The SQLite VFS to open the file with; empty for the default. Tests pass a
    // VFS that injects I/O faults.
    std::string vfs;
    // The WAL is folded into the file at quiet moments; past this many pages
    // (4 KiB each) it is folded mid-play anyway, so it cannot grow without end.
    int walLimitPages = 4096;
};

class Store {
public:
    // Opens (or creates) dir/prefs.db, creating dir if needed. A file SQLite
    // reports as damaged or that is not a save (not a database, failed integrity
    // check, another program's tables) is renamed to
    // prefs.db.corrupt-YYYYMMDD-HHMMSS (its -wal/-shm files with it) and logged,
    // then a fresh store is made and notice() says where the old file went. Any
    // other failure leaves every file where it is and the store runs in memory
    // (see problem()). Never returns nullptr.
    static std::unique_ptr<Store> open(const std::filesystem::path& dir, Log& log, StoreOptions options = {});
    // Writes what is still held in memory if it can, then closes the file.
    ~Store();

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key that is missing reads as the fallback. A key that holds another
    // type also does, with one log line for that key: an int key is not
    // readable as a float, as in the save format we inherited.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    // The stored value clamped to [min, max]; a value outside is logged once. The
    // result is always in range, a NaN fallback included.
    float getFloat(std::string_view key, float fallback, float min, float max) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // Writing a key replaces whatever it held, whatever the type. A write that
    // cannot reach the disk is kept in memory and written at a quiet moment.
    // A float that is NaN or infinite is refused: logged, nothing changes.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Keys are case-sensitive.
    bool hasKey(std::string_view key) const;

    // Call where a few milliseconds do not show (a scene load, pause, exit):
    // writes the keys held in memory (reopening the file if it was unusable)
    // and folds the WAL into the file.
    void quietMoment();

    // Called after every quiet moment at which the file is in a good state, so a host
    // that keeps files in memory (a browser page) can copy them to lasting storage.
    void setPersistHook(std::function<void()> hook) { persistHook_ = std::move(hook); }
    // Set by such a host when its lasting storage refuses the file (a private window,
    // no space left): the game plays on and says so as it would for a bad disk. An
    // empty sentence clears it.
    void setDeviceProblem(std::string sentence);

    // Empty while saving works; otherwise one plain sentence for the player.
    const std::string& problem() const { return problem_.empty() ? deviceProblem_ : problem_; }
    // A one-off sentence for the player (the save could not be read and was moved
    // aside), empty when there is none. takeNotice() hands it over and clears it.
    const std::string& notice() const { return notice_; }
    std::string takeNotice() { return std::exchange(notice_, {}); }
    // Changes whenever problem() does.
    std::uint64_t problemSerial() const { return problemSerial_; }
    // Counts every key written this session, so a host can tell when there is news to copy.
    std::uint64_t writeCount() const { return writeCount_; }
    // Keys written this session that are not on disk yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    // Pages in the WAL after the last commit.
    int walPages() const { return walPages_; }

    const std::filesystem::path& file() const { return file_; }
    // The save file a store in `dir` uses.
    static std::filesystem::path fileIn(const std::filesystem::path& dir) { return dir / "prefs.db"; }
    // The file whose lock says which copy of the game owns `dir`.
    static std::filesystem::path lockFileIn(const std::filesystem::path& dir) { return dir / "prefs.lock"; }

private:
    using Cache = std::map<std::string, StoredValue, std::less<>>;

    Store(std::filesystem::path dir, Log& log, StoreOptions options);

    static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void connect();
    // Takes the data folder's lock: 0, or the system error (EWOULDBLOCK: another
    // process holds it) with `error` set.
    int ownFolder(std::string& error);
    void playFromOthersSave();
    void adopt(sqlite3* db, sqlite3_stmt* upsert);
    void disconnect();
    void releaseFolder();
    const StoredValue* find(std::string_view key) const;
    void set(std::string_view key, StoredValue value);
    int persist(std::string_view key, const StoredValue& value);
    bool writeUnsaved();
    void checkpoint();
    void setProblem(std::string problem, const std::string& detail);
    void noteOnce(std::string_view key, const std::string& line) const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    Log& log_;
    StoreOptions options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Cache cache_;
    std::set<std::string, std::less<>> unsaved_;
    std::string problem_;
    std::string deviceProblem_;
    std::function<void()> persistHook_;
    std::uint64_t problemSerial_ = 0;
    std::uint64_t writeCount_ = 0;
    int walPages_ = 0;
    int checkpointAt_;
    bool triedBefore_ = false;
    std::string writeError_;  // the last failed write's message and system error
    int writeErrno_ = 0;
    mutable std::set<std::string, std::less<>> noted_;
    std::string notice_;
    int lockFd_ = -1;
    bool lockedOut_ = false;       // another copy owns the folder: never write this run
    bool damagedAtStart_ = false;  // the file is damaged but could not be moved aside
};

}  // namespace furrow
