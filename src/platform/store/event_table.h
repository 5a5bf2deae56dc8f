#pragma once
// The analytics events sent from this device, kept in a table of their own in the
// save file (prefs.db) so that a crash loses none: each append is one committed
// row before it returns. A connection of its own, so the save's keys and the
// events never wait on each other's statements. Used from one thread at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

struct StoredEvent {
    std::int64_t id = 0;
    double time = 0;  // seconds since 1970-01-01 UTC
    std::string name;
    std::string params;  // a JSON object, "{}" for none
};

class EventTable {
public:
    // Opens the table in `file`, creating the table (and the file) if needed.
    // On failure returns nullptr and says why in `error`.
    static std::unique_ptr<EventTable> open(const std::filesystem::path& file, std::string& error);
    // Opens an existing file to read its events; a file without the table reads as none.
    static std::unique_ptr<EventTable> openToRead(const std::filesystem::path& file, std::string& error);
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    // Commits one event; returns its row id, or 0 with `error` set.
    std::int64_t append(double time, std::string_view name, std::string_view params, std::string& error);
    // Commits the events together in one transaction, all or none; on success `ids`
    // holds their row ids in order. On failure none is stored and `error` says why.
    bool appendAll(const std::vector<StoredEvent>& events, std::vector<std::int64_t>& ids,
                   std::string& error);
    // Every stored event, oldest first. False with `error` set when it cannot be read.
    bool readAll(std::vector<StoredEvent>& out, std::string& error) const;
    // Removes every stored event.
    bool clear(std::string& error);

    static constexpr const char* kTable = "analytics_events";

private:
    std::int64_t insertOne(double time, std::string_view name, std::string_view params, std::string& error);

    EventTable(sqlite3* db, sqlite3_stmt* insert) : db_(db), insert_(insert) {}

    sqlite3* db_;
    sqlite3_stmt* insert_;  // null when opened to read
};

}  // namespace furrow
