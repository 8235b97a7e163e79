#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "framework/docdb/FieldPath.h"
#include "framework/docdb/JsonField.h"

namespace Brivel::DocDb {
namespace {

using Kind = FieldValue::Kind;

struct FieldCase {
    const char* document;
    const char* path;
    Kind kind;
    const char* text = "";  // Text and Composite
    double number = 0;      // Integer, Real, Boolean (0/1)
};

class ReadFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ReadFieldTest, ReadsTheValueAtThePath) {
    const FieldCase& c = GetParam();
    FieldValue value;
    value.text = "stale";
    ReadField(c.document, c.path, value);
    ASSERT_EQ(value.kind, c.kind) << c.document << " @ " << c.path;
    switch (c.kind) {
        case Kind::Text:
        case Kind::Composite: EXPECT_EQ(value.text, c.text); break;
        case Kind::Integer: EXPECT_EQ(static_cast<double>(value.integer), c.number); break;
        case Kind::Real: EXPECT_EQ(value.real, c.number); break;
        case Kind::Boolean: EXPECT_EQ(value.boolean, c.number != 0); break;
        default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadFieldTest,
    testing::Values(
        FieldCase{R"({"a":1,"b":"x"})", "b", Kind::Text, "x"},
        FieldCase{R"({"a":-42})", "a", Kind::Integer, "", -42},
        FieldCase{R"({"a":1.5e3})", "a", Kind::Real, "", 1500},
        FieldCase{R"({"a":0.25})", "a", Kind::Real, "", 0.25},
        FieldCase{R"({"a":1.0})", "a", Kind::Real, "", 1},
        // Beyond 64 bits a whole number is read as a real.
        FieldCase{R"({"a":18446744073709551616})", "a", Kind::Real, "", 18446744073709551616.0},
        FieldCase{R"({"a":true,"b":false})", "b", Kind::Boolean, "", 0},
        FieldCase{R"({"a":null})", "a", Kind::Null},
        FieldCase{R"({"a":[1,{"b":"]"}],"c":2})", "a", Kind::Composite, R"([1,{"b":"]"}])"},
        FieldCase{R"({"a":{"b":{"c":"deep"}}})", "a.b.c", Kind::Text, "deep"},
        FieldCase{R"({"a":{"b":1}})", "a", Kind::Composite, R"({"b":1})"},
        // Members are skipped whole, whatever they hold.
        FieldCase{R"({"s":"a\"b}c","o":{"x":[{"y":"}"}]},"t":"found"})", "t", Kind::Text, "found"},
        FieldCase{" { \"a\" : \t\"spaced\" , \"b\":1 } ", "a", Kind::Text, "spaced"},
        // Escapes in values and names.
        FieldCase{R"({"a":"line\nbreak \u00e9 \ud83d\ude00 \"q\" \\"})", "a", Kind::Text,
                  "line\nbreak \xC3\xA9 \xF0\x9F\x98\x80 \"q\" \\"},
        FieldCase{R"({"\u0049d":"escaped name"})", "Id", Kind::Text, "escaped name"},
        FieldCase{R"({"a":"\ud800 lone"})", "a", Kind::Text, "\xEF\xBF\xBD lone"},
        // The first member of a name counts.
        FieldCase{R"({"a":1,"a":2})", "a", Kind::Integer, "", 1},
        // Names compare exactly.
        FieldCase{R"({"A":1})", "a", Kind::Missing},
        FieldCase{R"({"ab":1})", "a", Kind::Missing},
        // Missing along the way.
        FieldCase{R"({})", "a", Kind::Missing},
        FieldCase{R"({"a":1})", "a.b", Kind::Missing},
        FieldCase{R"({"a":"text"})", "a.b", Kind::Missing},
        FieldCase{R"([1,2])", "a", Kind::Missing},
        // Malformed where it is read.
        FieldCase{R"({"a":)", "a", Kind::Missing},
        FieldCase{R"({"a":"open)", "a", Kind::Missing},
        FieldCase{R"({"a":01})", "a", Kind::Missing},
        FieldCase{R"({"a":1.})", "a", Kind::Missing},
        FieldCase{R"({"a":-})", "a", Kind::Missing},
        FieldCase{R"({"a":NaN})", "a", Kind::Missing},
        FieldCase{R"({"a":"\x"})", "a", Kind::Missing},
        FieldCase{R"({"a":"\u12"})", "a", Kind::Missing},
        FieldCase{R"({"x":[1,2,"b":1})", "b", Kind::Missing},
        FieldCase{R"({"x" 1,"b":1})", "b", Kind::Missing},
        FieldCase{"", "a", Kind::Missing}));

TEST(ReadFieldDepthTest, SkipsDeeplyNestedMembersWithoutRecursion) {
    const std::size_t depth = 200000;
    std::string document = "{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"after\":7}";
    FieldValue value;
    ReadField(document, "after", value);
    ASSERT_EQ(value.kind, Kind::Integer);
    EXPECT_EQ(value.integer, 7);

    // Unclosed brackets end the text: missing, never a read past its end.
    ReadField("{\"deep\":" + std::string(depth, '[') + ",\"after\":7}", "after", value);
    EXPECT_EQ(value.kind, Kind::Missing);
}

TEST(ReadFieldDepthTest, ReadsTheExtremeIntegers) {
    FieldValue value;
    ReadField(R"({"a":-9223372036854775808,"b":9223372036854775807})", "a", value);
    ASSERT_EQ(value.kind, Kind::Integer);
    EXPECT_EQ(value.integer, std::numeric_limits<std::int64_t>::min());
    ReadField(R"({"a":-9223372036854775808,"b":9223372036854775807})", "b", value);
    EXPECT_EQ(value.integer, std::numeric_limits<std::int64_t>::max());
    ReadField(R"({"a":1e999})", "a", value);
    ASSERT_EQ(value.kind, Kind::Real);
    EXPECT_EQ(value.real, std::numeric_limits<double>::infinity());
}

TEST(FieldPathTest, AcceptsDottedIdentifiersOnly) {
    for (const char* path : {"a", "Time", "_x", "a1", "From_Mid", "a.b", "A.b_2.c"}) EXPECT_TRUE(IsValidFieldPath(path)) << path;
    for (const char* path : {"", "1a", "a.", ".a", "a..b", "a b", "a-b", "a'b", "a\"b", "a;", "é", "a.1"})
        EXPECT_FALSE(IsValidFieldPath(path)) << path;
    EXPECT_THROW(CheckFieldPath("x') OR 1=1 --"), Engine::ArgumentException);
}

}  // namespace
}  // namespace Brivel::DocDb
