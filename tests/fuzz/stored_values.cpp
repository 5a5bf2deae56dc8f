// The store's reads of saved values: keys of every type written through the store
// or as raw rows in the file, then read back as every type the game asks for, with
// any fallback and range, before and after the save is closed and opened again.
//
// An input is one record a line. The first byte says what it is:
//   i KEY=N     setInt       f KEY=X    setFloat (strtod: "nan", "inf", "1e40" ...)
//   s KEY=TEXT  setString    w TYPE\tVALUE\tKEY  a raw row in the file before it opens,
//                            its cells tagged as in store_rows (n, i, r, t, b)
//   d then i N, f X, l X, h X or s TEXT: the int, float, low, high or text fallback
//   k KEY       a key to read that nothing writes

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_folder.h"
#include "platform/core/log.h"
#include "platform/store/row.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using furrow::StoredCell;
using furrow::StoredValue;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "stored_values: %s\n", what);
    std::abort();
}

std::string_view takeUntil(std::string_view& rest, char end) {
    std::size_t at = rest.find(end);
    std::string_view piece = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return piece;
}

int wholeNumber(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double realNumber(std::string_view s) {
    std::string text(s);  // strtod needs the terminating zero
    return std::strtod(text.c_str(), nullptr);
}

// A raw cell: tag byte and content, as store_rows reads them.
struct RawCell {
    int kind = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
    StoredCell view() const {
        switch (kind) {
            case SQLITE_INTEGER:
                return StoredCell::ofInt(integer);
            case SQLITE_FLOAT:
                return StoredCell::ofReal(real);
            case SQLITE_TEXT:
                return StoredCell::ofText(bytes);
            case SQLITE_BLOB:
                return StoredCell::ofBlob(bytes);
            default:
                return StoredCell::null();
        }
    }
};

RawCell rawCell(std::string_view s) {
    RawCell c;
    if (s.empty()) {
        c.kind = SQLITE_TEXT;
        return c;
    }
    std::string_view body = s.substr(1);
    switch (s[0]) {
        case 'n':
            break;
        case 'i':
            c.kind = SQLITE_INTEGER;
            std::from_chars(body.data(), body.data() + body.size(), c.integer);
            break;
        case 'r':
            c.kind = SQLITE_FLOAT;
            c.real = realNumber(body);
            break;
        case 'b':
            c.kind = SQLITE_BLOB;
            c.bytes = body;
            break;
        case 't':
            c.kind = SQLITE_TEXT;
            c.bytes = body;
            break;
        default:
            c.kind = SQLITE_TEXT;
            c.bytes = s;
    }
    return c;
}

int bindCell(sqlite3_stmt* stmt, int index, const RawCell& c) {
    switch (c.kind) {
        case SQLITE_INTEGER:
            return sqlite3_bind_int64(stmt, index, c.integer);
        case SQLITE_FLOAT:
            return sqlite3_bind_double(stmt, index, c.real);
        case SQLITE_TEXT:
            return sqlite3_bind_text64(stmt, index, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        case SQLITE_BLOB:
            return sqlite3_bind_blob64(stmt, index, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT);
        default:
            return sqlite3_bind_null(stmt, index);
    }
}

struct Fallbacks {
    int whole = 0;
    float number = 0;
    float low = 0, high = 1;
    std::string text;
};

// What the store must hold: the last accepted write of each key.
using Model = std::map<std::string, StoredValue, std::less<>>;

bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

void expectReads(const furrow::Store& store, const Model& model, const std::set<std::string>& keys,
                 const Fallbacks& fb) {
    for (const auto& key : keys) {
        auto it = model.find(key);
        const StoredValue* v = it == model.end() ? nullptr : &it->second;
        check(store.hasKey(key) == (v != nullptr), "hasKey disagrees with what was written");
        const int* i = v ? std::get_if<int>(v) : nullptr;
        const float* f = v ? std::get_if<float>(v) : nullptr;
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        check(store.getInt(key, fb.whole) == (i ? *i : fb.whole), "getInt read another value");
        check(same(store.getFloat(key, fb.number), f ? *f : fb.number), "getFloat read another value");
        check(store.getString(key, fb.text) == (s ? *s : fb.text), "getString read another value");
        const float clamped = store.getFloat(key, fb.number, fb.low, fb.high);
        check(clamped >= fb.low && clamped <= fb.high, "a clamped read fell outside its range");
        if (f)
            check(clamped == std::clamp(*f, fb.low, fb.high),
                  "a clamped read of a float is not the float clamped");
    }
}

const fs::path& storeDir() {
    static const fs::path dir = furrow::fuzz::makeFuzzFolder("furrow-fuzz-values-");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = storeDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);

    struct Write {
        char kind;
        std::string key, value;
    };
    std::vector<Write> writes;
    struct Row {
        RawCell type, value, key;
    };
    std::vector<Row> rows;
    std::set<std::string> keys;
    Fallbacks fb;
    while (!input.empty()) {
        std::string_view line = takeUntil(input, '\n');
        if (line.empty()) continue;
        const char op = line[0];
        line.remove_prefix(1);
        if (op == 'i' || op == 'f' || op == 's') {
            std::string_view key = takeUntil(line, '=');
            writes.push_back({op, std::string(key), std::string(line)});
            keys.emplace(key);
        } else if (op == 'w') {
            Row r;
            r.type = rawCell(takeUntil(line, '\t'));
            r.value = rawCell(takeUntil(line, '\t'));
            r.key = rawCell(line);
            if (r.key.kind == SQLITE_TEXT) keys.insert(r.key.bytes);
            rows.push_back(std::move(r));
        } else if (op == 'd' && !line.empty()) {
            const char which = line[0];
            line.remove_prefix(1);
            if (which == 'i') fb.whole = wholeNumber(line);
            if (which == 'f') fb.number = static_cast<float>(realNumber(line));
            // The game's ranges are finite and in order.
            if (which == 'l' || which == 'h') {
                const double x = realNumber(line);
                if (std::isfinite(x) && std::fabs(x) < 1e30)
                    (which == 'l' ? fb.low : fb.high) = static_cast<float>(x);
            }
            if (which == 's') fb.text = line;
        } else if (op == 'k') {
            keys.emplace(line);
        }
    }
    if (fb.low > fb.high) std::swap(fb.low, fb.high);

    // The raw rows go in first, as a save written by some other build would hold them.
    Model model;
    if (!rows.empty()) {
        sqlite3* db = nullptr;
        check(sqlite3_open((dir / "prefs.db").c_str(), &db) == SQLITE_OK, "cannot make the save");
        check(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                           nullptr, nullptr, nullptr) == SQLITE_OK,
              "cannot make the prefs table");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert,
                                 nullptr) == SQLITE_OK,
              "cannot prepare rows");
        for (const auto& r : rows) {
            bindCell(insert, 1, r.key);
            bindCell(insert, 2, r.type);
            bindCell(insert, 3, r.value);
            const int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            if (rc != SQLITE_DONE) continue;  // a NULL type, say: never in the file
            // Read back as SQLite stored it (a text "12" in an INTEGER column is an integer).
        }
        sqlite3_finalize(insert);
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) == SQLITE_OK,
              "cannot read rows back");
        while (sqlite3_step(select) == SQLITE_ROW) {
            RawCell cells[3];
            for (int col = 0; col < 3; ++col) {
                RawCell& c = cells[col];
                c.kind = sqlite3_column_type(select, col);
                if (c.kind == SQLITE_INTEGER) c.integer = sqlite3_column_int64(select, col);
                if (c.kind == SQLITE_FLOAT) c.real = sqlite3_column_double(select, col);
                if (c.kind == SQLITE_TEXT || c.kind == SQLITE_BLOB) {
                    const void* p = c.kind == SQLITE_TEXT
                                        ? static_cast<const void*>(sqlite3_column_text(select, col))
                                        : sqlite3_column_blob(select, col);
                    c.bytes.assign(p ? static_cast<const char*>(p) : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(select, col)));
                }
            }
            furrow::RowReading got = furrow::readStoredRow(cells[0].view(), cells[1].view(), cells[2].view());
            if (got.ok) model.insert_or_assign(got.key, got.value);
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
    }

    furrow::Log log;
    log.setEcho(false);
    {
        auto store = furrow::Store::open(dir, log);
        check(store != nullptr, "the store did not open");
        check(store->problem().empty(), "a save with good layout was not usable");
        expectReads(*store, model, keys, fb);
        for (const auto& w : writes) {
            if (w.kind == 'i') {
                store->setInt(w.key, wholeNumber(w.value));
                model.insert_or_assign(w.key, wholeNumber(w.value));
            } else if (w.kind == 'f') {
                const float x = static_cast<float>(realNumber(w.value));
                store->setFloat(w.key, x);
                if (std::isfinite(x)) model.insert_or_assign(w.key, x);  // the rest are refused
            } else {
                store->setString(w.key, w.value);
                model.insert_or_assign(w.key, w.value);
            }
        }
        check(store->unsavedCount() == 0, "a write was not saved");
        expectReads(*store, model, keys, fb);
    }
    auto reopened = furrow::Store::open(dir, log);
    expectReads(*reopened, model, keys, fb);
    return 0;
}
