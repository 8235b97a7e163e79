/*
 * Pins down how the document mapper turns records into JSON and back. Most rules are checked by a
 * table of cases that each change one field of a sample record, then compare the stored value, the
 * directly written text and the record read back. Separate tests cover key order, missing members,
 * values of the wrong kind, lenient number reading, malformed UTF-8 and trimming. Nearly all use
 * the mapper from LocalDbAccessor, which keeps blanks and has converters for colours; the last
 * test builds a plain one to show how it differs without that setup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/notification/LocalPushType.h"
#include "app/savedata/db/ColorValueMapper.h"
#include "app/savedata/db/DocumentMapper.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/core/Vector3.h"
#include "proto/chat.pb.h"
#include "proto/item_enum.pb.h"
#include "proto/social_enum.pb.h"

namespace Tamsine::SaveData {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using nlohmann::ordered_json;

// The ENGINE_ENUM line supplies the names that reach the documents, so Sleepy is stored as
// "Sleepy". A value with no member, such as 9, is stored as the text "9" and still reads back as
// 9.
enum class SampleMood : std::int32_t { Calm = 0, Happy = 1, Sleepy = 2 };
ENGINE_ENUM(SampleMood, Calm, Happy, Sleepy)

struct SamplePart {
    std::int32_t Level = 0;
    std::string Label;
    // Pairs each JSON key with its member. The mapper works from this list, so a member left out
    // of it would be neither written nor read.
    static constexpr auto Fields() {
        return std::make_tuple(Field("Level", &SamplePart::Level), Field("Label", &SamplePart::Label));
    }
};

// Holds one member for each kind of value the mapper has a rule for. Text, Scale and Flag start
// with values other than empty, zero or false, so a member the reader left alone can be told from
// one it cleared.
struct SampleRecord {
    std::int32_t Id = 0;
    // Empty text is not stored, so it does not survive a round trip here: a record saved with ""
    // comes back with "construction".
    std::string Text = "construction";
    SampleMood Mood = SampleMood::Calm;
    // Stored by its schema name, for example "FRIEND", while the next three enumerations are
    // stored as integers, for example 26 for FACELINE.
    pb::FollowRelation_Enum Relation = pb::FollowRelation_Enum_NO_RELATION;
    pb::ChatMessageType_Enum MessageType = pb::ChatMessageType_Enum_MSG_TEXT;
    pb::ItemCategory Category = pb::ITEM_CATEGORY_NONE;
    LocalPushType PushType = LocalPushType::Unknown;
    Engine::Color Tint;
    Engine::Vector3 Position;
    // Stored as base64 text, and left out when empty. In the sample, 250, 251, 255 become "+vv/",
    // which covers both special characters of the standard alphabet, and the lone last byte 7
    // becomes "Bw==", which covers the padding.
    std::vector<std::uint8_t> Bytes;
    DateTime Time = DateTime::MinValue;
    float Scale = 1.5f;
    bool Flag = true;
    // The large case is -9007199254740993, one beyond 2^53 in size. A double would round it to
    // -9007199254740992, so the value has to stay an integer all the way through.
    std::int64_t Big = 0;
    // Left out only when it holds no value; a held 0 is stored as 0 and read back as present.
    std::optional<std::int32_t> Maybe;
    std::vector<std::string> Tags;
    SamplePart Part;
    std::map<std::string, std::int64_t> Counts;

    // The order of this list is the order of the keys in the document, which a later test compares
    // as text.
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("Id", &SampleRecord::Id), Field("Text", &SampleRecord::Text), Field("Mood", &SampleRecord::Mood),
            Field("Relation", &SampleRecord::Relation), Field("MessageType", &SampleRecord::MessageType),
            Field("Category", &SampleRecord::Category), Field("PushType", &SampleRecord::PushType),
            Field("Tint", &SampleRecord::Tint), Field("Position", &SampleRecord::Position),
            Field("Bytes", &SampleRecord::Bytes), Field("Time", &SampleRecord::Time),
            Field("Scale", &SampleRecord::Scale), Field("Flag", &SampleRecord::Flag), Field("Big", &SampleRecord::Big),
            Field("Maybe", &SampleRecord::Maybe), Field("Tags", &SampleRecord::Tags), Field("Part", &SampleRecord::Part),
            Field("Counts", &SampleRecord::Counts));
    }
};

// One field set on a record: how it is stored (nothing: left out) and what comes back.
struct MapperCase {
    // Also becomes part of the test's name once blanks are replaced, so it needs to be unique and
    // made of letters, digits and blanks only.
    const char* name;
    std::function<void(SampleRecord&)> set;
    const char* field;
    std::optional<ordered_json> stored;
    // Receives a newly constructed record that was filled from the document, so for a field that
    // was left out it sees the construction value.
    std::function<void(const SampleRecord&)> check;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const MapperCase& c, std::ostream* out) { *out << c.name; }

// Yields Berlin time only while the fixture has Berlin set as the local zone. The table calls it
// inside lambdas for that reason: they run after SetUp, whereas the table itself is built earlier.
DateTime Berlin(int year, int month, int day, int hour, int minute) {
    return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Local);
}

class DocumentMapperTableTest : public testing::TestWithParam<MapperCase> {
protected:
    // Fixes the local zone so that the expected milliseconds and hours do not depend on the
    // machine; TearDown undoes it for the tests that follow.
    void SetUp() override { Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::FindSystemTimeZoneById("Europe/Berlin")); }
    void TearDown() override { Engine::TimeZoneInfo::ClearCachedData(); }
};

// Writes the changed record twice, as a document and directly as text, then reads the text into a
// second record. Reading from text rather than from the document in memory means escapes and
// number formatting take part in the round trip.
TEST_P(DocumentMapperTableTest, StoresAndReadsBackByTheRules) {
    const MapperCase& c = GetParam();
    SampleRecord record;
    c.set(record);
    const ordered_json document = LocalDbAccessor::Mapper().ToDocument(record);
    EXPECT_FALSE(document.contains("Id"));
    if (c.stored) {
        // Has to be an ASSERT: the document is const, and indexing a const JSON object with an
        // absent key is undefined, so the test must stop before the next line.
        ASSERT_TRUE(document.contains(c.field)) << document.dump();
        EXPECT_EQ(document[c.field], *c.stored) << document.dump();
    } else {
        EXPECT_FALSE(document.contains(c.field)) << document.dump();
    }
    // The text written straight from the record is the document's.
    const std::string text = LocalDbAccessor::Mapper().ToDocumentText(record);
    // Compared character by character, so the direct writer must match dump in escapes, key order
    // and the way floats such as 3.0e20f are printed.
    EXPECT_EQ(text, document.dump());
    SampleRecord back;
    LocalDbAccessor::Mapper().FromDocument(ordered_json::parse(text), back);
    c.check(back);
}

// Each row gives a name, the change, the field, its stored form and the check after reading. A row
// with nullopt expects the key to be absent, as for empty text, empty bytes and an optional with
// no value.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentMapperTableTest,
    testing::Values(
        MapperCase{"blanks kept", [](auto& r) { r.Text = "  two blanks  "; }, "Text", ordered_json("  two blanks  "),
                   [](const auto& r) { EXPECT_EQ(r.Text, "  two blanks  "); }},
        MapperCase{"empty text left out", [](auto& r) { r.Text = ""; }, "Text", std::nullopt,
                   [](const auto& r) { EXPECT_EQ(r.Text, "construction"); }},
        MapperCase{"unicode text", [](auto& r) { r.Text = "コーデ\n\"😀\""; }, "Text", ordered_json("コーデ\n\"😀\""),
                   [](const auto& r) { EXPECT_EQ(r.Text, "コーデ\n\"😀\""); }},
        MapperCase{"control characters", [](auto& r) { r.Text = std::string("\x01\b\t\x1f\x7f\\/", 7); }, "Text",
                   ordered_json(std::string("\x01\b\t\x1f\x7f\\/", 7)),
                   [](const auto& r) { EXPECT_EQ(r.Text, std::string("\x01\b\t\x1f\x7f\\/", 7)); }},
        MapperCase{"text keyed map as an object", [](auto& r) { r.Counts = {{"b", 2}, {"a\"\n", -1}}; }, "Counts",
                   ordered_json{{"a\"\n", -1}, {"b", 2}},
                   [](const auto& r) { EXPECT_EQ(r.Counts, (std::map<std::string, std::int64_t>{{"a\"\n", -1}, {"b", 2}})); }},
        MapperCase{"enum by name", [](auto& r) { r.Mood = SampleMood::Sleepy; }, "Mood", ordered_json("Sleepy"),
                   [](const auto& r) { EXPECT_EQ(r.Mood, SampleMood::Sleepy); }},
        MapperCase{"enum without a member", [](auto& r) { r.Mood = static_cast<SampleMood>(9); }, "Mood",
                   ordered_json("9"), [](const auto& r) { EXPECT_EQ(static_cast<int>(r.Mood), 9); }},
        MapperCase{"wire enum by its schema name", [](auto& r) { r.Relation = pb::FollowRelation_Enum_FRIEND; },
                   "Relation", ordered_json("FRIEND"),
                   [](const auto& r) { EXPECT_EQ(r.Relation, pb::FollowRelation_Enum_FRIEND); }},
        MapperCase{"chat message type as integer", [](auto& r) { r.MessageType = pb::ChatMessageType_Enum_MSG_GIPHY; },
                   "MessageType", ordered_json(2),
                   [](const auto& r) { EXPECT_EQ(r.MessageType, pb::ChatMessageType_Enum_MSG_GIPHY); }},
        MapperCase{"item category as integer", [](auto& r) { r.Category = pb::FACELINE; }, "Category",
                   ordered_json(26), [](const auto& r) { EXPECT_EQ(r.Category, pb::FACELINE); }},
        MapperCase{"local push type as integer", [](auto& r) { r.PushType = LocalPushType::NewLikeChallenge; },
                   "PushType", ordered_json(3),
                   [](const auto& r) { EXPECT_EQ(r.PushType, LocalPushType::NewLikeChallenge); }},
        MapperCase{"colour", [](auto& r) { r.Tint = Engine::Color(0.5f, 0.25f, 1.0f, 0.0f); }, "Tint",
                   ordered_json{{"r", 0.5}, {"g", 0.25}, {"b", 1.0}, {"a", 0.0}},
                   [](const auto& r) {
                       // Exact comparison is fine here because 0.5, 0.25 and 1.0 have exact binary
                       // forms.
                       EXPECT_EQ(r.Tint.r, 0.5f);
                       EXPECT_EQ(r.Tint.g, 0.25f);
                       EXPECT_EQ(r.Tint.b, 1.0f);
                       EXPECT_EQ(r.Tint.a, 0.0f);
                   }},
        MapperCase{"colour of no exact double", [](auto& r) { r.Tint = Engine::Color(0.1f, 0.2f, 0.3f, 0.7f); },
                   "Tint", ordered_json{{"r", double(0.1f)}, {"g", double(0.2f)}, {"b", double(0.3f)}, {"a", double(0.7f)}},
                   [](const auto& r) {
                       // Floats are stored as the double of equal value, so 0.1f is kept as about
                       // 0.10000000149 and not as 0.1. Narrowing that double gives the same float
                       // back, which is why the check needs no tolerance.
                       EXPECT_EQ(r.Tint.r, 0.1f);
                       EXPECT_EQ(r.Tint.a, 0.7f);
                   }},
        MapperCase{"vector", [](auto& r) { r.Position = Engine::Vector3(-1.25f, 0.1f, 3.0f); }, "Position",
                   ordered_json{{"x", -1.25}, {"y", double(0.1f)}, {"z", 3.0}},
                   [](const auto& r) {
                       EXPECT_EQ(r.Position.x, -1.25f);
                       EXPECT_EQ(r.Position.y, 0.1f);
                       EXPECT_EQ(r.Position.z, 3.0f);
                   }},
        MapperCase{"bytes", [](auto& r) { r.Bytes = {0, 1, 2, 250, 251, 255, 7}; }, "Bytes", ordered_json("AAEC+vv/Bw=="),
                   [](const auto& r) { EXPECT_EQ(r.Bytes, (std::vector<std::uint8_t>{0, 1, 2, 250, 251, 255, 7})); }},
        MapperCase{"empty bytes left out", [](auto& r) { r.Bytes.clear(); }, "Bytes", std::nullopt,
                   [](const auto& r) { EXPECT_TRUE(r.Bytes.empty()); }},
        MapperCase{"local time before the clocks go forward", [](auto& r) { r.Time = Berlin(2026, 3, 29, 1, 30); },
                   "Time", ordered_json(1774744200000),
                   [](const auto& r) {
                       // Berlin skips from 02:00 to 03:00 on this date. 01:30 is still one hour
                       // ahead of UTC and is stored as 00:30 UTC; the next row's 03:30 is two
                       // hours ahead and is stored as 01:30 UTC, so the numbers differ by 3600000
                       // although the clock faces differ by two hours.
                       EXPECT_EQ(r.Time, Berlin(2026, 3, 29, 1, 30));
                       EXPECT_EQ(r.Time.Kind(), DateTimeKind::Local);
                   }},
        MapperCase{"local time after the clocks go forward", [](auto& r) { r.Time = Berlin(2026, 3, 29, 3, 30); },
                   "Time", ordered_json(1774747800000),
                   [](const auto& r) { EXPECT_EQ(r.Time, Berlin(2026, 3, 29, 3, 30)); }},
        MapperCase{"utc time comes back as local", [](auto& r) { r.Time = DateTime(2026, 10, 25, 1, 30, 0, DateTimeKind::Utc); },
                   "Time", ordered_json(1792891800000),
                   [](const auto& r) {
                       // The second 02:30 of the night the clocks go back.
                       EXPECT_EQ(r.Time, Berlin(2026, 10, 25, 2, 30));
                       // The stored number marks an instant and carries no kind, so a time written
                       // as UTC is read as local time.
                       EXPECT_EQ(r.Time.Kind(), DateTimeKind::Local);
                   }},
        MapperCase{"finer ticks dropped", [](auto& r) { r.Time = DateTime(2026, 1, 2, 3, 4, 5, 6, DateTimeKind::Utc).AddTicks(9999); },
                   "Time", ordered_json(1767323045006),
                   [](const auto& r) {
                       // A millisecond has 10000 ticks, so 9999 is the largest remainder that can
                       // be lost. The result stays at 6 ms, which shows the ticks are cut off and
                       // not rounded up. The value comes back as local time, hence the conversion
                       // before comparing.
                       EXPECT_EQ(r.Time.ToUniversalTime(), DateTime(2026, 1, 2, 3, 4, 5, 6, DateTimeKind::Utc));
                   }},
        MapperCase{"minimum date", [](auto& r) { r.Time = DateTime::MinValue; }, "Time", ordered_json(-62135596800000),
                   [](const auto& r) {
                       // The smallest date must come back with exactly its own ticks, not shifted
                       // by the Berlin offset. The largest one, in the next row, is stored to the
                       // millisecond yet returns with MaxTicks, including the 9999 ticks that a
                       // plain conversion from milliseconds would lose.
                       EXPECT_EQ(r.Time.Ticks(), DateTime::MinTicks);
                       // An exception to the rule that times are read back as local.
                       EXPECT_EQ(r.Time.Kind(), DateTimeKind::Unspecified);
                   }},
        MapperCase{"maximum date", [](auto& r) { r.Time = DateTime::MaxValue; }, "Time", ordered_json(253402300799999),
                   [](const auto& r) { EXPECT_EQ(r.Time.Ticks(), DateTime::MaxTicks); }},
        MapperCase{"float as double", [](auto& r) { r.Scale = 0.3f; }, "Scale", ordered_json(double(0.3f)),
                   [](const auto& r) { EXPECT_EQ(r.Scale, 0.3f); }},
        MapperCase{"large float", [](auto& r) { r.Scale = 3.0e20f; }, "Scale", ordered_json(double(3.0e20f)),
                   [](const auto& r) { EXPECT_EQ(r.Scale, 3.0e20f); }},
        MapperCase{"tiny float", [](auto& r) { r.Scale = -1.0e-30f; }, "Scale", ordered_json(double(-1.0e-30f)),
                   [](const auto& r) { EXPECT_EQ(r.Scale, -1.0e-30f); }},
        MapperCase{"false kept", [](auto& r) { r.Flag = false; }, "Flag", ordered_json(false),
                   [](const auto& r) { EXPECT_FALSE(r.Flag); }},
        MapperCase{"large integer", [](auto& r) { r.Big = -9007199254740993; }, "Big", ordered_json(-9007199254740993),
                   [](const auto& r) { EXPECT_EQ(r.Big, -9007199254740993); }},
        MapperCase{"no optional value left out", [](auto& r) { r.Maybe.reset(); }, "Maybe", std::nullopt,
                   [](const auto& r) { EXPECT_FALSE(r.Maybe); }},
        MapperCase{"optional value", [](auto& r) { r.Maybe = 0; }, "Maybe", ordered_json(0),
                   [](const auto& r) { EXPECT_EQ(r.Maybe, 0); }},
        MapperCase{"list", [](auto& r) { r.Tags = {"a", " b"}; }, "Tags", ordered_json::array({"a", " b"}),
                   [](const auto& r) { EXPECT_EQ(r.Tags, (std::vector<std::string>{"a", " b"})); }},
        MapperCase{"embedded record", [](auto& r) { r.Part = {3, ""}; }, "Part", ordered_json{{"Level", 3}},
                   [](const auto& r) {
                       EXPECT_EQ(r.Part.Level, 3);
                       // The empty label is left out of the embedded record as well, but it reads
                       // back as empty because that is its construction value.
                       EXPECT_EQ(r.Part.Label, "");
                   }}),
    [](const auto& info) {
        // GoogleTest does not accept blanks in the names of parameterised tests, so "enum by name"
        // becomes "enum_by_name".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(DocumentMapperTest, WritesFieldsInDeclaredOrderWithoutTheId) {
    SampleRecord record;
    record.Id = 42;
    record.Text = "t";
    // Id is absent although it was set to 42, and so are the empty Bytes, the unset Maybe and the
    // empty Label. An empty list or map is still written, as [] or {}, and so are zeros. Comparing
    // the dumped text makes the order count.
    EXPECT_EQ(LocalDbAccessor::Mapper().ToDocument(record).dump(),
              R"({"Text":"t","Mood":"Calm","Relation":"NO_RELATION","MessageType":0,"Category":0,"PushType":0,)"
              R"("Tint":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"Position":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("Time":-62135596800000,"Scale":1.5,"Flag":true,"Big":0,"Tags":[],"Part":{"Level":0},"Counts":{}})");
}

TEST(DocumentMapperTest, MissingMembersKeepTheirConstructionValues) {
    SampleRecord record;
    // Covers three ways of giving no value: a key that is absent, a null for Text, and an empty
    // object for Part. In each case the member keeps what it had, and the key Unknown is skipped
    // without an error.
    LocalDbAccessor::Mapper().FromDocument(ordered_json::parse(R"({"Mood":"Happy","Part":{},"Unknown":1,"Text":null})"),
                                           record);
    EXPECT_EQ(record.Mood, SampleMood::Happy);
    EXPECT_EQ(record.Text, "construction");
    EXPECT_EQ(record.Scale, 1.5f);
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Time, DateTime::MinValue);
    EXPECT_EQ(record.Part.Level, 0);
    // An empty document: everything as constructed.
    SampleRecord fresh;
    LocalDbAccessor::Mapper().FromDocument(ordered_json::object(), fresh);
    // Compared as documents because SampleRecord defines no equality operator.
    EXPECT_EQ(LocalDbAccessor::Mapper().ToDocument(fresh), LocalDbAccessor::Mapper().ToDocument(SampleRecord{}));
}

TEST(DocumentMapperTest, ValuesOfTheWrongKindNameTheirField) {
    // Each document has one top-level key whose value must be refused. Among them are a number for
    // a bool, a fraction for an integer, an enumeration name in the wrong case ("friend"), a time
    // beyond the range, and 2147483648, which is one more than a 32-bit signed integer can hold.
    const char* documents[] = {
        R"({"Flag":1})",          R"({"Big":"7"})",         R"({"Big":1.5})",          R"({"Scale":"x"})",
        R"({"Text":5})",          R"({"Mood":"Furious"})",  R"({"Relation":"friend"})", R"({"Time":"2026"})",
        R"({"Time":1e30})",       R"({"Bytes":"***"})",     R"({"Tint":[1,2]})",        R"({"Tint":{"r":"x"}})",
        R"({"Tags":"a"})",        R"({"Part":{"Level":2147483648}})",                    R"({"MessageType":"x"})",
    };
    for (const char* text : documents) {
        SampleRecord record;
        try {
            LocalDbAccessor::Mapper().FromDocument(ordered_json::parse(text), record);
            // Reached only if nothing was thrown. It records the failure without ending the loop,
            // so the remaining documents are still tried.
            ADD_FAILURE() << text << " was read";
        } catch (const Engine::SerializationException& e) {
            // Takes the document's only top-level key. For the nested cases that is the outer
            // name, so a bad Level has to be reported with "Part" in the message. The key is
            // copied into a string because the parsed document is gone after this statement.
            const std::string field = ordered_json::parse(text).begin().key();
            EXPECT_NE(e.Message().find("\"" + field + "\""), std::string::npos) << text << ": " << e.Message();
        }
    }
    SampleRecord record;
    // With an array at the root there is no field to name, so just the exception type is checked.
    EXPECT_THROW(LocalDbAccessor::Mapper().FromDocument(ordered_json::array(), record), Engine::SerializationException);
}

TEST(DocumentMapperTest, AcceptsNumbersForEnumerationsAndWholeFloatsForIntegers) {
    SampleRecord record;
    // Enumerations normally stored by name also accept their number: 2 gives Sleepy and 3 gives
    // FRIEND. 4.0 is accepted for an integer because it is whole, unlike the 1.5 refused above. A
    // null inside a list keeps its place as an empty string, so "x" stays second.
    LocalDbAccessor::Mapper().FromDocument(ordered_json::parse(R"({"Mood":2,"Relation":3,"Big":4.0,"Tags":[null,"x"]})"),
                                           record);
    EXPECT_EQ(record.Mood, SampleMood::Sleepy);
    EXPECT_EQ(record.Relation, pb::FollowRelation_Enum_FRIEND);
    EXPECT_EQ(record.Big, 4);
    EXPECT_EQ(record.Tags, (std::vector<std::string>{"", "x"}));
}

TEST(DocumentMapperTest, TextThatIsNotUtf8IsRefusedNamingItsField) {
    // In order: a byte that never occurs in UTF-8, a two-byte sequence cut short, an overlong
    // form, a surrogate, a code point above U+10FFFF, and a three-byte sequence cut short.
    for (const char* bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"}) {
        SampleRecord record;
        record.Part.Label = bad;
        try {
            LocalDbAccessor::Mapper().ToDocumentText(record);
            ADD_FAILURE() << "written";
        } catch (const Engine::SerializationException& e) {
            // The bad text sits inside Part, and the message must name the inner member that holds
            // it.
            EXPECT_NE(e.Message().find("\"Label\""), std::string::npos) << e.Message();
        }
    }
    SampleRecord fine;
    // Valid sequences of four, three and two bytes. The middle one is U+FFFD itself, which is
    // legal text and must not be taken for the sign of a failed decoding.
    fine.Part.Label = "\xf0\x9f\x98\x80\xef\xbf\xbd\xc3\xa9";
    EXPECT_EQ(LocalDbAccessor::Mapper().ToDocumentText(fine), LocalDbAccessor::Mapper().ToDocument(fine).dump());
}

TEST(DocumentMapperTest, AMapperTrimsTextsUnlessToldOtherwise) {
    // A mapper of its own, so changing the trim setting below does not touch the one other tests
    // get from LocalDbAccessor.
    DocumentMapper mapper;
    // U+3000 is the ideographic space, so trimming has to know Unicode blanks and not just the
    // ASCII ones.
    SamplePart part{1, "\u3000 label\t\n"};
    EXPECT_EQ(mapper.ToDocument(part, true), (ordered_json{{"Level", 1}, {"Label", "label"}}));
    // Trimming happens before the check for empty text: a label of blanks alone becomes empty and
    // its key disappears. With trimming off, the same label is stored unchanged.
    part.Label = " \t ";
    EXPECT_EQ(mapper.ToDocument(part, true), (ordered_json{{"Level", 1}}));
    EXPECT_EQ(mapper.ToDocumentText(part, true), R"({"Level":1})");
    mapper.SetTrimWhitespace(false);
    EXPECT_EQ(mapper.ToDocument(part, true), (ordered_json{{"Level", 1}, {"Label", " \t "}}));
    EXPECT_EQ(mapper.ToDocumentText(part, true), R"({"Level":1,"Label":" \t "})");

    // Without the converters a colour has no rule.
    Engine::Color color;
    EXPECT_THROW(mapper.Serialize(color), Engine::NotSupportedException);
    SampleRecord record;
    // One member without a rule is enough to make the whole record fail, here with
    // NotSupportedException and not the SerializationException used for bad values.
    EXPECT_THROW(mapper.ToDocumentText(record), Engine::NotSupportedException);
}

}  // namespace
}  // namespace Tamsine::SaveData
