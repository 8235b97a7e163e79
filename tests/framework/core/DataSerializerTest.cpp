/*
 * Pins the byte format of DataSerializer and how it reacts to input it cannot read. The first
 * tests compare Serialize with MS-NRBF records assembled from the small helpers Cat, Int32 and
 * Lps, framed by Header and End; later ones send values through the Base64 text form and back. The
 * failure tests separate three errors: FormatException for text that is not Base64,
 * SerializationException for a broken record stream, and InvalidCastException for a sound stream
 * whose root has another type. Static assertions at the end fix which types the Serializable
 * concept admits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "framework/core/Base64.h"
#include "framework/core/DataSerializer.h"

namespace Brivel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The enumerations differ in underlying type because that type decides what a stored value may be
// read as. OtherMood shares Int32 with Mood but has no member 7, and the value of Wide does not
// fit a signed 64-bit integer.
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };
enum class OtherMood : std::int32_t { Any = 0 };
enum class Tiny : std::int8_t { Low = -1, High = 1 };
enum class Wide : std::uint64_t { Max = 0xFFFFFFFFFFFFFFFFull };

// MS-NRBF pieces written out by hand, byte by byte as the format describes them.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
Bytes Int32(std::int32_t v) {
    // Going through the unsigned type keeps the bit pattern of negative values: -2 becomes FE FF
    // FF FF, low byte first.
    const auto u = static_cast<std::uint32_t>(v);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}
// A length-prefixed text whose length fits in one 7-bit group.
Bytes Lps(std::string_view text) {
    // Valid up to 127 bytes only, since bit 7 of a length byte announces another group. Longer
    // names in the dictionary test go through lps2.
    Bytes b{std::uint8_t(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}
// Record type 0 followed by four little-endian Int32 values: root id 1, header id -1, and format
// version 1.0. The object meant as the root must therefore carry id 1.
const Bytes Header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes End = {0x0B};

TEST(DataSerializerTest, WritesTheRecordsOfAStringAnInt32AndAByteArray) {
    DataSerializer serializer;
    // BinaryObjectString, object id 1.
    EXPECT_EQ(serializer.Serialize(std::string("abc")),
              Cat({Header, {0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'}, End}));
    // A boxed Int32: SystemClassWithMembersAndTypes "System.Int32" with the primitive member m_value.
    EXPECT_EQ(serializer.Serialize(std::int32_t{5}),
              Cat({Header, {0x04}, Int32(1), Lps("System.Int32"), Int32(1), Lps("m_value"), {0x00, 0x08}, Int32(5), End}));
    // A negative value shows that the four value bytes are the two's complement form.
    EXPECT_EQ(serializer.Serialize(std::int32_t{-2}),
              Cat({Header, {0x04}, Int32(1), Lps("System.Int32"), Int32(1), Lps("m_value"), {0x00, 0x08}, Int32(-2), End}));
    // ArraySinglePrimitive of Byte.
    EXPECT_EQ(serializer.Serialize(Bytes{1, 2, 0xFF}), Cat({Header, {0x0F}, Int32(1), Int32(3), {0x02, 1, 2, 0xFF}, End}));
    // An empty array still gets its full record, with length 0 and the element type byte.
    EXPECT_EQ(serializer.Serialize(Bytes{}), Cat({Header, {0x0F}, Int32(1), Int32(0), {0x02}, End}));
    // The text form is standard Base64 of the bytes.
    EXPECT_EQ(serializer.SerializeToString(std::string("m")), "AAEAAAD/////AQAAAAAAAAAGAQAAAAFtCw==");
}

TEST(DataSerializerTest, WritesTheRecordsOfTheOtherValueKinds) {
    DataSerializer serializer;
    // The last three bytes are the member's kind (0, primitive), the primitive type (1, Boolean)
    // and the value true.
    const Bytes boolRecord = Cat({Header, {0x04}, Int32(1), Lps("System.Boolean"), Int32(1), Lps("m_value"), {0x00, 0x01, 0x01}, End});
    EXPECT_EQ(serializer.Serialize(true), boolRecord);

    // Here the primitive type is 0x0B, Single, and 1.0f is 0x3F800000 written low byte first.
    const Bytes floatRecord =
        Cat({Header, {0x04}, Int32(1), Lps("System.Single"), Int32(1), Lps("m_value"), {0x00, 0x0B, 0x00, 0x00, 0x80, 0x3F}, End});
    EXPECT_EQ(serializer.Serialize(1.0f), floatRecord);

    // 2026-01-01 00:00:00 UTC: ticks, then dateData with the UTC flag in bit 62.
    const Engine::DateTime utc(639028224000000000LL, Engine::DateTimeKind::Utc);
    const Bytes ticks = {0x00, 0x00, 0xF8, 0xB4, 0xC8, 0x48, 0xDE, 0x08};
    Bytes dateData = ticks;
    // Byte 7 holds bits 56 to 63, so bit 62 is 0x40 within it: 0x08 becomes 0x48.
    dateData[7] |= 0x40;
    // The kinds of both members (0, 0) come before their primitive types: 0x09 is Int64 for ticks
    // and 0x10 is UInt64 for dateData.
    EXPECT_EQ(serializer.Serialize(utc), Cat({Header, {0x04}, Int32(1), Lps("System.DateTime"), Int32(2), Lps("ticks"),
                                              Lps("dateData"), {0x00, 0x00, 0x09, 0x10}, ticks, dateData, End}));

    // An enumeration: its library record, then ClassWithMembersAndTypes with the member value__.
    const std::string library = "Plumetta, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The library record takes id 2 and comes first, as the class record refers to it: the last
    // two integers are library id 2 and the value 7. The expected name contains {anonymous}
    // because Mood sits in an unnamed namespace, so moving the enumeration changes these bytes.
    EXPECT_EQ(serializer.Serialize(Mood::Angry),
              Cat({Header, {0x0C}, Int32(2), Lps(library), {0x05}, Int32(1), Lps("Brivel.{anonymous}.Mood"), Int32(1),
                   Lps("value__"), {0x00, 0x08}, Int32(2), Int32(7), End}));

    // A text of 200 bytes has its length in two 7-bit groups.
    const Bytes longText = serializer.Serialize(std::string(200, 'x'));
    // Offset 22 is past 17 header bytes, the record type and a four-byte id. 200 has the low seven
    // bits 0x48, which with the continuation bit make 0xC8; the remaining 200 >> 7 is 1.
    EXPECT_EQ(longText[22], 0xC8);
    EXPECT_EQ(longText[23], 0x01);
    EXPECT_EQ(longText.size(), Header.size() + 5 + 2 + 200 + 1);
}

TEST(DataSerializerTest, WritesTheTextMapAsADictionaryOfTexts) {
    const std::string core = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string text = "[System.String, " + core + "]";
    const std::string dictionary = "System.Collections.Generic.Dictionary`2[" + text + "," + text + "]";
    const std::string comparer = "System.Collections.Generic.GenericEqualityComparer`1[" + text + "]";
    const std::string pair = "System.Collections.Generic.KeyValuePair`2[" + text + "," + text + "]";
    // The first byte carries the low seven bits with the continuation bit set, the second the
    // rest. It would be wrong for a text under 128 bytes, whose length takes a single group.
    auto lps2 = [](const std::string& s) {  // lengths 128..16383 take two 7-bit groups
        Bytes b{std::uint8_t((s.size() & 0x7F) | 0x80), std::uint8_t(s.size() >> 7)};
        b.insert(b.end(), s.begin(), s.end());
        return b;
    };

    // The root lists Version 2, a reference to object 2, HashSize 3 and a reference to object 3;
    // the comparer and the pair array follow as records of their own. Ids run in one sequence, 1,
    // 2, 3, -4, 5, 6, -7, 8, 9, with the pairs negative. The first pair spells out its class; the
    // second (record 0x01) has its own id -7 and borrows the description from -4.
    const Bytes expected = Cat({
        Header,
        {0x04}, Int32(1), lps2(dictionary), Int32(4),
        Lps("Version"), Lps("Comparer"), Lps("HashSize"), Lps("KeyValuePairs"),
        {0x00, 0x03, 0x00, 0x03},
        {0x08}, lps2(comparer), {0x08}, lps2(pair + "[]"),
        Int32(2), {0x09}, Int32(2), Int32(3), {0x09}, Int32(3),
        {0x04}, Int32(2), lps2(comparer), Int32(0),
        {0x07}, Int32(3), {0x00}, Int32(1), Int32(2), {0x03}, lps2(pair),
        {0x04}, Int32(-4), lps2(pair), Int32(2), Lps("key"), Lps("value"), {0x01, 0x01},
        {0x06}, Int32(5), Lps("a"), {0x06}, Int32(6), Lps("1"),
        {0x01}, Int32(-7), Int32(-4),
        {0x06}, Int32(8), Lps("b"), {0x06}, Int32(9), Lps("2"),
        End,
    });
    DataSerializer serializer;
    EXPECT_EQ(serializer.Serialize(StringMap{{"a", "1"}, {"b", "2"}}), expected);
    // Reading these bytes needs forward references: the root names objects 2 and 3 before either
    // is defined.
    EXPECT_EQ(serializer.Deserialize<StringMap>(expected), (StringMap{{"a", "1"}, {"b", "2"}}));
}

template <class T>
void ExpectRoundTrip(const T& value) {
    // Uses the text form, so the Base64 step is covered along with the records. Values are
    // compared with ==, which is why NaN cannot go through here and has its own check.
    DataSerializer serializer;
    const std::string text = serializer.SerializeToString(value);
    EXPECT_EQ(serializer.DeserializeForString<T>(text), value);
}

TEST(DataSerializerTest, EveryKindReadsBackEqual) {
    for (bool v : {false, true}) ExpectRoundTrip(v);
    for (std::int32_t v : {0, -1, 1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
        ExpectRoundTrip(v);
    for (std::int64_t v : {std::int64_t{0}, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
        ExpectRoundTrip(v);
    for (std::uint64_t v : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) ExpectRoundTrip(v);
    for (float v : {0.0f, -0.0f, 0.1f, -3.0e38f, 1.0e-45f, INFINITY, std::numeric_limits<float>::max()}) ExpectRoundTrip(v);
    for (const char* v : {"", "abc", "さくら 🌸", "line\nbreak\0inside"}) ExpectRoundTrip(std::string(v));
    // The explicit length of 10 keeps the embedded zero byte; built from the bare pointer, the
    // string would end after "nul".
    ExpectRoundTrip(std::string("nul\0inside", 10));
    // A length of 100000 exceeds 16383, so its prefix needs three 7-bit groups.
    ExpectRoundTrip(std::string(100000, 'z'));
    for (auto kind : {Engine::DateTimeKind::Unspecified, Engine::DateTimeKind::Utc, Engine::DateTimeKind::Local}) {
        const Engine::DateTime value(2026, 12, 27, 14, 29, 25, 123, kind);
        DataSerializer serializer;
        const auto back = serializer.DeserializeForString<Engine::DateTime>(serializer.SerializeToString(value));
        EXPECT_EQ(back, value);
        // Kind is compared separately, so the test does not depend on whether DateTime equality
        // takes it into account.
        EXPECT_EQ(back.Kind(), kind);
    }
    ExpectRoundTrip(Engine::DateTime::MaxValue);
    ExpectRoundTrip(Mood::Angry);
    // A number without a named member must survive as it is.
    ExpectRoundTrip(static_cast<Mood>(99));
    ExpectRoundTrip(Tiny::Low);
    ExpectRoundTrip(Wide::Max);
    ExpectRoundTrip(Bytes{});
    ExpectRoundTrip(Bytes{0, 255, 1});
    ExpectRoundTrip(StringMap{});
    StringMap many;
    // Odd keys get an empty text and even ones a distinct value: key7 maps to "" and key8 to "値8".
    for (int i = 0; i < 50; ++i) many["key" + std::to_string(i)] = i % 2 ? "" : "値" + std::to_string(i);
    ExpectRoundTrip(many);

    DataSerializer serializer;
    EXPECT_TRUE(std::isnan(serializer.DeserializeForString<float>(serializer.SerializeToString(std::nanf("")))));
}

TEST(DataSerializerTest, AnEnumerationAndItsUnderlyingIntegerCountAsTheSame) {
    DataSerializer serializer;
    EXPECT_EQ(serializer.Deserialize<std::int32_t>(serializer.Serialize(Mood::Angry)), 7);
    EXPECT_EQ(serializer.Deserialize<Mood>(serializer.Serialize(std::int32_t{7})), Mood::Angry);
    // Only the underlying type has to match, so 7 arrives in OtherMood although it names no member
    // there.
    EXPECT_EQ(serializer.Deserialize<OtherMood>(serializer.Serialize(Mood::Angry)), static_cast<OtherMood>(7));
    EXPECT_EQ(serializer.Deserialize<Tiny>(serializer.Serialize(Tiny::Low)), Tiny::Low);
}

TEST(DataSerializerTest, ARootOfAnotherTypeIsAnInvalidCast) {
    DataSerializer serializer;
    // Nothing is converted on reading: an Int32 root is refused as Int64 though the value would
    // fit, and as Tiny because that is backed by an 8-bit integer. Signedness counts too, as the
    // last check shows with Int64 against UInt64.
    const Bytes anInt = serializer.Serialize(std::int32_t{1});
    EXPECT_THROW(serializer.Deserialize<bool>(anInt), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<std::int64_t>(anInt), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<float>(anInt), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<std::string>(anInt), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<Tiny>(anInt), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<Bytes>(serializer.Serialize(std::string("x"))), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<StringMap>(serializer.Serialize(Bytes{1})), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<Engine::DateTime>(serializer.Serialize(std::int64_t{1})), Engine::InvalidCastException);
    EXPECT_THROW(serializer.Deserialize<std::uint64_t>(serializer.Serialize(std::int64_t{1})), Engine::InvalidCastException);
}

TEST(DataSerializerTest, TextThatIsNotBase64IsAFormatError) {
    DataSerializer serializer;
    // After plain non-Base64 text come a length that is no multiple of four, three padding signs,
    // padding in front, and padding followed by more data.
    for (const char* text : {"not base64!", "AAA", "A===", "=AAA", "AA=A"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(serializer.DeserializeForString<std::string>(text), Engine::FormatException);
    }
}

TEST(DataSerializerTest, BytesThatAreNoRecordStreamFailToDeserialize) {
    DataSerializer serializer;
    // Several cases claim far more than they hold. The text length FF FF FF FF 07 decodes to
    // 0x7FFFFFFF with one character behind it, and the array of nulls states the same count in a
    // five-byte record. They must end in the documented error, not in an attempt to allocate that
    // much.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a header", {0x06, 0x01, 0x00, 0x00, 0x00}},
        {"no end record", Cat({Header, {0x06}, Int32(1), Lps("abc")})},
        {"a text longer than the data", Cat({Header, {0x06}, Int32(1), {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, End})},
        {"an array longer than the data", Cat({Header, {0x0F}, Int32(1), Int32(0x7FFFFFFF), {0x02, 1}, End})},
        {"a root that is never defined", Cat({Header, {0x06}, Int32(2), Lps("x"), End})},
        {"an object id used twice",
         Cat({Header, {0x06}, Int32(1), Lps("x"), {0x06}, Int32(1), Lps("y"), End})},
        {"an unknown record", Cat({Header, {0x42}, End})},
        {"an array of nulls longer than the data",
         Cat({Header, {0x10}, Int32(1), Int32(0x7FFFFFFF), {0x0E}, Int32(0x7FFFFFFF), End})},
        {"members nested without end", [] {
             // Each record is a class with one member of kind 0x02, an object, so the next record
             // is that member's value. The loop thus nests 199 levels deep and never supplies an
             // innermost value or an end record.
             Bytes b = Header;
             for (int i = 1; i < 200; ++i) {
                 const Bytes member = Cat({{0x04}, Int32(i), Lps("N"), Int32(1), Lps("m"), {0x02}});
                 b.insert(b.end(), member.begin(), member.end());
             }
             return b;
         }()},
        {"data after the end", Cat({Header, {0x06}, Int32(1), Lps("x"), End, {0x00}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A try block instead of EXPECT_THROW, since the message and the nested cause are
        // inspected too. An exception of an unrelated type escapes and fails the test.
        try {
            serializer.Deserialize<std::string>(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const Engine::SerializationException& e) {
            EXPECT_TRUE(e.Message().starts_with("Failed to deserialize. Reason: ")) << e.Message();
            // The reader's own error is kept as the cause.
            EXPECT_THROW(std::rethrow_if_nested(e), Engine::SerializationException);
        }
    }
    // These six bytes are encoded as proper Base64, so decoding succeeds and the error comes from
    // the record reader.
    EXPECT_THROW(serializer.DeserializeForString<std::string>(Base64::Encode(Bytes{1, 2, 3, 4, 5, 6})),
                 Engine::SerializationException);
}

TEST(DataSerializerTest, EveryCutOrDamageOfAMapFailsCleanly) {
    DataSerializer serializer;
    const Bytes whole = serializer.Serialize(StringMap{{"alpha", "1"}, {"beta", "2"}, {"gamma", "3"}});
    // Covers each proper prefix, from no bytes to all but the last. Even the longest lacks the end
    // record, so no cut may pass as a shorter map.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(serializer.Deserialize<StringMap>(cut), Engine::SerializationException) << "length " << length;
    }
    // Flipping any single byte either fails with one of the documented errors or reads a map.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        Bytes damaged = whole;
        // The mask is not zero, so the byte is certain to change; the final 0x0B, for example,
        // becomes 0x51.
        damaged[at] ^= 0x5A;
        try {
            // The result is not checked, as damage inside a key or value can still leave a
            // readable map. An exception other than the two caught below fails the test.
            serializer.Deserialize<StringMap>(damaged);
        } catch (const Engine::SerializationException&) {
        } catch (const Engine::InvalidCastException&) {
        }
    }
}

// Evaluated at compile time, so a change to the concept breaks the build rather than a test run.
// The refused list shows that near relatives do not slip in: a C string has to be wrapped in
// std::string first, and UInt32 is out although Int32 and UInt64 are in.
static_assert(Serializable<bool> && Serializable<std::int32_t> && Serializable<std::int64_t> &&
              Serializable<std::uint64_t> && Serializable<float> && Serializable<std::string> &&
              Serializable<Engine::DateTime> && Serializable<Mood> && Serializable<Bytes> && Serializable<StringMap>);
// Types without a byte form do not compile into a serializer call.
static_assert(!Serializable<double> && !Serializable<char> && !Serializable<std::uint32_t> &&
              !Serializable<std::vector<int>> && !Serializable<const char*> && !Serializable<std::map<int, int>>);

}  // namespace
}  // namespace Brivel
