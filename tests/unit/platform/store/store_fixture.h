/*
 * Gives each store test a folder, a log it can search and ways to look at the save from outside.
 * StoreTest opens the Store on that folder, and its helpers then look for files moved aside and
 * for log lines. RawDb reaches the same SQLite file without the Store, to set up a state or check
 * what is on disk. The byte and time helpers build damaged files and predict the dated names they
 * move to.
 */
#pragma once
// Shared by the store's tests: a fresh data folder per test, byte helpers and a
// second raw connection to the save file.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace furrow::testing {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A linear congruential generator: the same n and seed give the same bytes on each run, so a
// failure can be repeated. The unsigned arithmetic wraps by definition, and the higher bits are
// taken because the lowest ones of such a generator repeat quickly.
inline std::string garbage(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// The quarantine names carry local time, second resolution.
inline std::string stampAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A second connection to a database, as a save editor or a second copy of the
// game would have.
class RawDb {
public:
    explicit RawDb(const fs::path& p) { EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    // First column of the first row, as text.
    std::string query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // The three markers keep outcomes apart in a comparison: <error> for SQL that doesn't
        // prepare or a step that fails, <no row> for an empty result, <null> for a NULL column.
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                auto* t = sqlite3_column_text(stmt, 0);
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
    void SetUp() override { log_.setEcho(false); }

    std::unique_ptr<Store> open(StoreOptions options = {}) {
        auto store = Store::open(dir_, log_, std::move(options));
        EXPECT_NE(store, nullptr);
        return store;
    }
    fs::path db() const { return dir_ / "prefs.db"; }

    // Sorting puts the bare name first, since a string sorts before a longer one that starts with
    // it; -wal and -shm companions match the prefix too and follow. Tests rely on this when they
    // take names[0] as the database.
    std::vector<std::string> quarantined() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            if (n.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    bool hasErrorContaining(std::string_view a, std::string_view b) const {
        for (const auto& line : log_.lines())
            if (line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
                line.text.find(b) != std::string::npos)
                return true;
        return false;
    }

    int errorsContaining(std::string_view a) const {
        int n = 0;
        for (const auto& line : log_.lines())
            if (line.level == LogLevel::Error && line.text.find(a) != std::string::npos) ++n;
        return n;
    }
    int linesContaining(std::string_view a) const {
        int n = 0;
        for (const auto& line : log_.lines())
            if (line.text.find(a) != std::string::npos) ++n;
        return n;
    }

    testing::TempFolder folder_{"furrow-store-"};
    // Must stay below folder_: members are initialised in the order they are declared, and this
    // one is taken from it.
    const fs::path& dir_ = folder_.path();
    Log log_;
};

}  // namespace furrow::testing
