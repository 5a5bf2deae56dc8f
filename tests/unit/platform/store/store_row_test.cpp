/*
 * Checks how one stored row, given as three cells for key, type code and value, becomes a typed
 * value or is refused with a reason, with no database involved. Tables of rows go through
 * readStoredRow, where code 1 takes an int, 2 a float held as a real and 3 text. The last test
 * covers how keys are made printable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "platform/store/row.h"

namespace furrow {
namespace {

using C = StoredCell;
using namespace std::string_literals;

struct BadRow {
    const char* what;
    C key, type, value;
    const char* problem;  // part of the reason given
};

TEST(StoredRow, BadRowsAreRefusedWithTheirKeyAndAReason) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each row has one fault, in its type code or its value. The int bounds are tried one step
    // outside: 1ll << 31 is 2147483648, one above the largest int, and -(1ll << 31) - 1 is one
    // below the smallest. 1e300 is finite as a double but exceeds the largest float, about 3.4e38,
    // so the check has to be made for the narrower type.
    const BadRow rows[] = {
        {"unknown type tag", C::ofText("coins"), C::ofInt(9), C::ofInt(3), "unknown type code 9"},
        {"negative type tag", C::ofText("coins"), C::ofInt(-1), C::ofInt(3), "unknown type code -1"},
        {"type tag as text", C::ofText("coins"), C::ofText("1"), C::ofInt(3), "type code"},
        {"type tag missing", C::ofText("coins"), C::null(), C::ofInt(3), "type code"},
        {"int above 32 bits", C::ofText("coins"), C::ofInt(1), C::ofInt(1ll << 31), "out of range"},
        {"int below 32 bits", C::ofText("coins"), C::ofInt(1), C::ofInt(-(1ll << 31) - 1), "out of range"},
        {"int held as a real", C::ofText("coins"), C::ofInt(1), C::ofReal(3.0), "no whole number"},
        {"int held as text", C::ofText("coins"), C::ofInt(1), C::ofText("3"), "no whole number"},
        {"NaN as text", C::ofText("SFXVol"), C::ofInt(2), C::ofText("NaN"), "no number"},
        {"NaN as SQLite keeps it", C::ofText("SFXVol"), C::ofInt(2), C::null(), "no number"},
        {"infinity", C::ofText("SFXVol"), C::ofInt(2), C::ofReal(inf), "finite"},
        {"real too big for a float", C::ofText("SFXVol"), C::ofInt(2), C::ofReal(1e300), "finite"},
        {"float held as an int", C::ofText("SFXVol"), C::ofInt(2), C::ofInt(1), "no number"},
        {"text held as a blob", C::ofText("farm"), C::ofInt(3), C::ofBlob("abc"), "no text"},
        {"text held as a number", C::ofText("farm"), C::ofInt(3), C::ofInt(7), "no text"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        RowReading got = readStoredRow(r.key, r.type, r.value);
        EXPECT_FALSE(got.ok);
        // The key comes back even for a refused row, so a message can name it.
        EXPECT_EQ(got.key, std::string(r.key.bytes));
        EXPECT_NE(got.problem.find(r.problem), std::string::npos) << got.problem;
    }
}

TEST(StoredRow, KeysThatAreNotTextAreRefused) {
    for (const C& key : {C::null(), C::ofInt(5), C::ofReal(1.5), C::ofBlob("coins")}) {
        // Type and value form a good int row here, so the key alone can cause the refusal.
        RowReading got = readStoredRow(key, C::ofInt(1), C::ofInt(1));
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.problem, "the key is not text");
    }
}

TEST(StoredRow, GoodRowsReadAsTheirValue) {
    // The cells only view their bytes: keep them alive here.
    const std::string badUtf8 = "\xff\xfe\xc3", nulKey = "a\0b"s, nulText = "x\0y"s;
    // Both ends of int and the largest float are included, to catch a range check that is off by
    // one. The smallest int is spelled -2147483647 - 1 because 2147483648 doesn't fit an int
    // before the minus applies.
    struct Good {
        const char* what;
        C key, type, value;
        StoredValue want;
    } rows[] = {
        {"int", C::ofText("coins"), C::ofInt(1), C::ofInt(-2147483648ll), StoredValue(-2147483647 - 1)},
        {"int max", C::ofText("coins"), C::ofInt(1), C::ofInt(2147483647), StoredValue(2147483647)},
        {"float", C::ofText("SFXVol"), C::ofInt(2), C::ofReal(0.25), StoredValue(0.25f)},
        {"largest float", C::ofText("f"), C::ofInt(2), C::ofReal(3.4028234663852886e38),
         StoredValue(std::numeric_limits<float>::max())},
        {"text", C::ofText("farm"), C::ofInt(3), C::ofText("Green Acres"), StoredValue("Green Acres"s)},
        {"empty key", C::ofText(""), C::ofInt(1), C::ofInt(42), StoredValue(42)},
        // Bytes come back as the game wrote them; writes do not check UTF-8 either.
        {"invalid UTF-8 key and text", C::ofText(badUtf8), C::ofInt(3), C::ofText(badUtf8),
         StoredValue(badUtf8)},
        {"NUL inside", C::ofText(nulKey), C::ofInt(3), C::ofText(nulText), StoredValue(nulText)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        RowReading got = readStoredRow(r.key, r.type, r.value);
        ASSERT_TRUE(got.ok) << got.problem;
        EXPECT_EQ(got.key, std::string(r.key.bytes));
        EXPECT_EQ(got.value, r.want);
    }
}

TEST(StoredRow, PrintableKeyEscapesWhatALogLineCannotShow) {
    EXPECT_EQ(printableKey("SFXVol"), "SFXVol");
    EXPECT_EQ(printableKey("Traktör 🚜"), "Traktör 🚜");
    EXPECT_EQ(printableKey("a\nb"), "a\\x0ab");
    // 0xff cannot occur in UTF-8, and 0xc3 starts a two-byte sequence that lacks its second byte;
    // each bad byte is escaped by itself.
    EXPECT_EQ(printableKey("\xff\xc3"), "\\xff\\xc3");
    EXPECT_EQ(printableKey("\xed\xa0\x80"), "\\xed\\xa0\\x80");  // a UTF-16 surrogate
    EXPECT_EQ(printableKey("\xc0\xaf"), "\\xc0\\xaf");           // an overlong '/'
    // The length is given because a plain C string would end at the NUL and lose it.
    EXPECT_EQ(printableKey(std::string("x\0", 2)), "x\\x00");
}

}  // namespace
}  // namespace furrow
