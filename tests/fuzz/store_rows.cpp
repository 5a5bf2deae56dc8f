// The save store's row reader, fed one row as (type, value, key) cells; or, when the
// input is an SQLite file, the whole store opening it as its save.
//
// A row input is two lines and the rest: the type cell, the value cell, then the key
// cell (so a key may hold any byte). A cell is a tag byte and its content:
//   n  null         i  integer (decimal)   r  real (strtod: "nan", "inf", "1e400" ...)
//   t  text bytes   b  blob bytes          any other tag: the whole cell is text

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_folder.h"
#include "platform/core/log.h"
#include "platform/store/row.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using furrow::StoredCell;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "store_rows: %s\n", what);
    std::abort();
}

StoredCell cellOf(std::string_view s, std::string& realText) {
    if (s.empty()) return StoredCell::ofText(s);
    std::string_view body = s.substr(1);
    switch (s[0]) {
        case 'n':
            return StoredCell::null();
        case 'i': {
            std::int64_t v = 0;
            std::from_chars(body.data(), body.data() + body.size(), v);
            return StoredCell::ofInt(v);
        }
        case 'r':
            realText.assign(body);  // strtod needs the terminating zero
            return StoredCell::ofReal(std::strtod(realText.c_str(), nullptr));
        case 't':
            return StoredCell::ofText(body);
        case 'b':
            return StoredCell::ofBlob(body);
        default:
            return StoredCell::ofText(s);
    }
}

std::string_view takeLine(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

void fuzzRow(std::string_view input) {
    std::string typeReal, valueReal, keyReal;
    StoredCell type = cellOf(takeLine(input), typeReal);
    StoredCell value = cellOf(takeLine(input), valueReal);
    StoredCell key = cellOf(input, keyReal);

    furrow::RowReading got = furrow::readStoredRow(key, type, value);
    if (key.kind != StoredCell::Kind::Text) {
        check(!got.ok && got.key.empty(), "a key that is not text was accepted");
    } else {
        check(got.key == key.bytes, "the key was not kept byte for byte");
    }
    check(got.ok || !got.problem.empty(), "a row was refused without a reason");
    if (got.ok) {
        check(type.kind == StoredCell::Kind::Integer, "a row without a type code was accepted");
        if (const int* i = std::get_if<int>(&got.value)) {
            check(type.integer == furrow::kStoredInt && value.kind == StoredCell::Kind::Integer &&
                      *i == value.integer,
                  "an int row read as another value");
        } else if (const float* f = std::get_if<float>(&got.value)) {
            check(type.integer == furrow::kStoredFloat && value.kind == StoredCell::Kind::Real &&
                      std::isfinite(*f) && *f == static_cast<float>(value.real),
                  "a float row read as another value");
        } else {
            check(type.integer == furrow::kStoredText && value.kind == StoredCell::Kind::Text &&
                      std::get<std::string>(got.value) == value.bytes,
                  "a text row read as another value");
        }
    }

    // The printable key holds no control byte and is valid UTF-8: printing it again
    // changes nothing but its backslashes.
    std::string shown = furrow::printableKey(key.bytes);
    std::string again;
    for (char c : shown) {
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a printable key holds a control byte");
        again += c == '\\' ? std::string("\\x5c") : std::string(1, c);
    }
    check(furrow::printableKey(shown) == again, "a printable key is not valid UTF-8");
}

const fs::path& storeDir() {
    static const fs::path dir = furrow::fuzz::makeFuzzFolder("furrow-fuzz-store-");
    return dir;
}

void fuzzSaveFile(std::string_view bytes) {
    const fs::path& dir = storeDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(dir / "prefs.db", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    furrow::Log log;
    log.setEcho(false);
    auto store = furrow::Store::open(dir, log);
    check(store != nullptr, "the store did not open");
    (void)store->getInt("coins");
    (void)store->getFloat("SFXVol", 1.f, 0.f, 1.f);
    (void)store->getString("farm");
    store->setInt("coins", 7);
    check(store->getInt("coins") == 7, "a write did not read back");
    store->quietMoment();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    static constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);
    if (input.substr(0, kSqliteHeader.size()) == kSqliteHeader)
        fuzzSaveFile(input);
    else
        fuzzRow(input);
    return 0;
}
