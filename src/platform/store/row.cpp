/*
 * Checks a stored row's three cells and turns them into a typed value or a reason for refusing it.
 * The key is settled first so that later refusals can name it, then the type code picks which
 * storage class and range the value must have. Separately, it makes arbitrary key bytes printable
 * by walking them one UTF-8 sequence at a time.
 */
#include "platform/store/row.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace furrow {

namespace {

RowReading refuse(std::string key, std::string problem) {
    RowReading r;
    r.key = std::move(key);
    r.problem = std::move(problem);
    return r;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 if there is none.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Plain char may be signed; unsigned bytes keep the comparisons and shifts below correct.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned int cp = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid; this also keeps the loop within
    // bounds.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. The bytes C0 AF decode to 0x2F, below
    // 0x80, so this overlong form is refused, as are surrogates and values above 0x10FFFF.
    static constexpr unsigned int kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string printableKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(key.size());
    for (std::size_t i = 0; i < key.size();) {
        std::size_t n = utf8Length(key, i);
        auto c = static_cast<unsigned char>(key[i]);
        // The backslash is escaped too, so "\x" in the result always starts an escape. An invalid
        // sequence costs one byte and decoding resumes at the next: a lone C3 becomes \xc3.
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F || c == '\\'))) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        } else {
            out.append(key.substr(i, n));
            i += n;
        }
    }
    return out;
}

RowReading readStoredRow(const StoredCell& key, const StoredCell& type, const StoredCell& value) {
    using Kind = StoredCell::Kind;
    if (key.kind != Kind::Text) return refuse("", "the key is not text");
    std::string name(key.bytes);
    if (type.kind != Kind::Integer) return refuse(std::move(name), "the type code is not a number");

    RowReading r;
    r.key = std::move(name);
    switch (type.integer) {
        case kStoredInt:
            if (value.kind != Kind::Integer)
                return refuse(std::move(r.key), "an int row holds no whole number");
            // Compared as 64 bits before the cast, so 2147483648 is refused instead of wrapping.
            if (value.integer < INT_MIN || value.integer > INT_MAX)
                return refuse(std::move(r.key), "the int is out of range");
            r.value = static_cast<int>(value.integer);
            break;
        case kStoredFloat:
            // SQLite keeps a NaN as NULL; both it and infinities are refused.
            if (value.kind != Kind::Real) return refuse(std::move(r.key), "a float row holds no number");
            // Tested as a double: 1e39 is finite there but has no float value, and the cast below
            // needs one in range.
            if (!std::isfinite(value.real) || std::fabs(value.real) > FLT_MAX)
                return refuse(std::move(r.key), "the float is not a finite 32-bit number");
            r.value = static_cast<float>(value.real);
            break;
        case kStoredText:
            if (value.kind != Kind::Text) return refuse(std::move(r.key), "a text row holds no text");
            r.value = std::string(value.bytes);
            break;
        default:
            return refuse(std::move(r.key), "unknown type code " + std::to_string(type.integer));
    }
    // Set only after a value is stored; each refusal returns earlier with ok still false.
    r.ok = true;
    return r;
}

}  // namespace furrow
