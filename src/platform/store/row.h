#pragma once
// One stored row of the save file turned into a value the game can read. Pure:
// no database, no log, so it can be fed any bytes (the save reader's fuzz target
// calls it directly).
//
// On disk each row is (key, type, value). The type codes are part of the save
// format: never renumber them.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace furrow {

inline constexpr std::int64_t kStoredInt = 1;
inline constexpr std::int64_t kStoredFloat = 2;
inline constexpr std::int64_t kStoredText = 3;

using StoredValue = std::variant<int, float, std::string>;

// A column as the database hands it over: its storage class and its content.
struct StoredCell {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;  // Text and Blob

    static StoredCell null() { return {}; }
    static StoredCell ofInt(std::int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static StoredCell ofReal(double v) { return {Kind::Real, 0, v, {}}; }
    static StoredCell ofText(std::string_view v) { return {Kind::Text, 0, 0, v}; }
    static StoredCell ofBlob(std::string_view v) { return {Kind::Blob, 0, 0, v}; }
};

struct RowReading {
    bool ok = false;
    std::string key;
    StoredValue value;
    std::string problem;  // why the row was skipped, when !ok
};

// Keys and text values are byte strings, as the game wrote them (an empty key
// is a key). A row is refused when its key is not text, its type code is not one
// of ours, its value has another storage class than the type says, an int does
// not fit 32 bits, or a float is not a finite 32-bit number.
RowReading readStoredRow(const StoredCell& key, const StoredCell& type, const StoredCell& value);

// The key as a log line can show it: control bytes and bytes of invalid UTF-8
// are written as \xNN.
std::string printableKey(std::string_view key);

}  // namespace furrow
