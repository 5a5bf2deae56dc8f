#pragma once
// The save data: a flat map from text keys to ints, floats or text, kept in
// dir/prefs.db (SQLite). Every write is committed as it is made, so a player
// who kills the game mid-session loses nothing; reads come from an in-memory
// copy, so the game can query settings every frame. Used from the game thread.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

class Log;

class Store {
public:
    // Opens (or creates) dir/prefs.db, creating dir if needed. A file that is
    // unreadable or not ours (not a database, damaged, unknown layout) is
    // renamed to prefs.db.corrupt-YYYYMMDD-HHMMSS (its -wal/-shm files with it)
    // and logged, then a fresh store is made: a bad save must not stop the game,
    // and the old bytes stay on disk for support to look at. Returns nullptr,
    // with an error line, when no usable store can be made at all; that includes
    // a file locked by another running copy of the game, which is left alone.
    static std::unique_ptr<Store> open(const std::filesystem::path& dir, Log& log);
    ~Store();

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key that is missing, or that holds another type, reads as the fallback:
    // an int key is not readable as a float, as in the save format we inherited.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // Writing a key replaces whatever it held, whatever the type. A write that
    // cannot reach the disk is logged and the value is still kept in memory, so
    // the session carries on.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Keys are case-sensitive.
    bool hasKey(std::string_view key) const;

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    using Cache = std::map<std::string, Value, std::less<>>;

    Store(std::filesystem::path file, Log& log, sqlite3* db, sqlite3_stmt* upsert, Cache cache);

    const Value* find(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool persist(std::string_view key, const Value& value);

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    Cache cache_;
};

}  // namespace furrow
