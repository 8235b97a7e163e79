/*
 * Feeds JSON texts to DataTemplateReader::Read and checks either the parsed document or the words
 * of the refusal. Small builders wrap a fragment (a root node, a list of component fields, a deep
 * or wide tree) into a whole document, so a case differs from an accepted text in one respect. A
 * test component is registered before the suites read anything, since a document can only name
 * kinds that are known, and a stub package answers whether a texture or sound reference exists.
 * The limits are table-driven: a case carries its text and a part of the expected message, and one
 * parameterised test runs them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/DataTemplateKinds.h"
#include "engine/scene/MonoBehaviour.h"

using namespace Engine;

namespace DataTemplateReaderTests {

// A component with one field of each type the format knows.
class Gauge : public MonoBehaviour {
public:
    // The initial values matter little to the reader tests: they look at the parsed field values,
    // and no Gauge object is created from a template here.
    bool on = false;
    std::int64_t level = 0;
    double ratio = 0;
    Vector3 offset;
    Color tint = Color::white();
    std::string picture;
    std::string chime;
    std::vector<std::int64_t> steps;
    std::vector<Vector3> marks;
};

// The setters share one signature that ends in the resources; R shortens that parameter, which
// these setters leave unnamed because they store plain values.
void RegisterGauge() {
    using R = const DataTemplateResources&;
    // The two numbers after the field type are the lowest and highest accepted value. For a list
    // they hold per entry: steps takes 0 to 9, so [1,10] is refused for its second entry. Types
    // without a range, such as Bool and Color, pass 0, 0. Gauge has no member for "face", so its
    // getter returns an empty optional and its setter drops the value; the field exists so that
    // sprite parsing can be tested. Changing a range here means changing the cap cases that step
    // over it, such as level 6 against the maximum of 5.
    DataKindBuilder<Gauge>("Gauge")
        .Field<bool>("on", DataFieldType::Bool, 0, 0, [](const Gauge& g) { return g.on; }, [](Gauge& g, bool v, R) { g.on = v; })
        .Field<std::int64_t>("level", DataFieldType::Int, 0, 5, [](const Gauge& g) { return g.level; },
                             [](Gauge& g, std::int64_t v, R) { g.level = v; })
        .Field<double>("ratio", DataFieldType::Float, 0, 1, [](const Gauge& g) { return g.ratio; },
                       [](Gauge& g, double v, R) { g.ratio = v; })
        .Field<Vector3>("offset", DataFieldType::Vector3, -10, 10, [](const Gauge& g) { return g.offset; },
                        [](Gauge& g, const Vector3& v, R) { g.offset = v; })
        .Field<Color>("tint", DataFieldType::Color, 0, 0, [](const Gauge& g) { return g.tint; },
                      [](Gauge& g, const Color& v, R) { g.tint = v; })
        .Field<std::string>("picture", DataFieldType::Texture, 0, 0, [](const Gauge& g) { return g.picture; },
                            [](Gauge& g, const std::string& v, R) { g.picture = v; })
        .Field<std::string>("chime", DataFieldType::Sound, 0, 0, [](const Gauge& g) { return g.chime; },
                            [](Gauge& g, const std::string& v, R) { g.chime = v; })
        .Field<DataSprite>("face", DataFieldType::Sprite, 0, 0, [](const Gauge&) { return std::optional<DataSprite>(); },
                           [](Gauge&, const DataSprite&, R) {})
        .Field<std::vector<std::int64_t>>("steps", DataFieldType::IntList, 0, 9, [](const Gauge& g) { return g.steps; },
                                          [](Gauge& g, const std::vector<std::int64_t>& v, R) { g.steps = v; })
        .Field<std::vector<Vector3>>("marks", DataFieldType::Vector3List, -10, 10, [](const Gauge& g) { return g.marks; },
                                     [](Gauge& g, const std::vector<Vector3>& v, R) { g.marks = v; })
        .Register();
}

// A package of two textures ("wall", "huge" larger than textures may be) and one sound ("bell").
class PackageOfReader final : public DataTemplateReferences {
public:
    // The result is the reason for refusing, and an empty string means the reference is good. The
    // reader's message must contain this reason, because the cap cases search for parts of these
    // texts.
    std::string Check(DataReferenceKind kind, const std::string& entry) const override {
        static const std::map<std::string, DataReferenceKind> entries = {
            {"wall", DataReferenceKind::Texture}, {"huge", DataReferenceKind::Texture}, {"bell", DataReferenceKind::Sound}};
        const auto found = entries.find(entry);
        // Existence is tested before the kind, because the kind is read through the iterator,
        // which must not be the end one.
        if (found == entries.end()) return "no such entry";
        // "bell" asked for as a texture stops here, and so would "huge" asked for as a sound,
        // before its size is looked at.
        if (found->second != kind) return "the entry is of another kind";
        if (entry == "huge") return "the texture is larger than 2048 a side";
        return {};
    }
};

class DataTemplateReaderTest : public ::testing::Test {
public:
    // The cap suite derives from this fixture and inherits this function, so a run with both
    // suites registers "Gauge" twice in one process. Registration has to accept the repeated name.
    static void SetUpTestSuite() { RegisterGauge(); }

    // The name is pasted in as raw JSON, so the caller supplies the quotes, as in "\"a/b\"". That
    // also leaves room for a name that is no string at all.
    static std::string Document(const std::string& root, const std::string& name = "\"Item-01\"") {
        return "{\"template\":1,\"name\":" + name + ",\"root\":" + root + "}";
    }
    // The fields go directly after the type entry, so a non-empty argument must begin with a
    // comma: ",\"level\":6" gives {"type":"Gauge","level":6}.
    static std::string WithGauge(const std::string& fields) {
        return Document("{\"name\":\"r\",\"components\":[{\"type\":\"Gauge\"" + fields + "}]}");
    }
    // The message of the refusal, or "" when the document is accepted.
    static std::string Refusal(const std::string& text) {
        // The stub package is passed on each call, so texture and sound references in the text are
        // looked up and not merely checked for their spelling.
        PackageOfReader package;
        try {
            DataTemplateReader::Read(text, &package);
            // The parsed document is thrown away. Exceptions other than FormatException are not
            // caught below and fail the test, so a refusal has to arrive as that type.
            return {};
        } catch (const FormatException& e) {
            return e.Message();
        }
    }
};

// A chain of `depth` nodes, each the only child of the one before.
std::string Chain(std::size_t depth) {
    // Chain(2) gives {"name":"n0","children":[{"name":"n1"}]}. The first loop opens both nodes,
    // the single brace closes the innermost, and the last loop adds "]}" once for its one
    // ancestor. The depth must be at least 1, or a lone brace is left.
    std::string text;
    // Comparing i + 1 with depth avoids depth - 1, which would wrap round for an unsigned 0.
    for (std::size_t i = 0; i < depth; ++i) text += "{\"name\":\"n" + std::to_string(i) + "\"" + (i + 1 < depth ? ",\"children\":[" : "");
    text += "}";
    for (std::size_t i = 0; i + 1 < depth; ++i) text += "]}";
    return text;
}

// A root with `count` - 1 leaf children.
std::string Wide(std::size_t count) {
    // The root is part of the count: Wide(1024) has the children c1 to c1023, which puts the whole
    // tree exactly at the node limit.
    std::string text = "{\"name\":\"root\",\"children\":[";
    for (std::size_t i = 1; i < count; ++i) text += std::string(i > 1 ? "," : "") + "{\"name\":\"c" + std::to_string(i) + "\"}";
    return text + "]}";
}

std::string Components(std::size_t count) {
    // The components are identical, so the accepted case with 8 of them also shows that one node
    // may hold several of the same kind.
    std::string text = "{\"name\":\"r\",\"components\":[";
    for (std::size_t i = 0; i < count; ++i) text += std::string(i ? "," : "") + "{\"type\":\"Gauge\"}";
    return text + "]}";
}

std::string Steps(std::size_t count) {
    // The leading comma suits WithGauge. Each entry is 1, well inside the range of 0 to 9, so
    // nothing but the number of entries can cause a refusal.
    std::string text = ",\"steps\":[";
    for (std::size_t i = 0; i < count; ++i) text += std::string(i ? "," : "") + "1";
    return text + "]";
}

TEST_F(DataTemplateReaderTest, ReadsEveryPartOfADocument) {
    // Without a package "wall" and "bell" need not exist anywhere. The fields are written in the
    // order in which they were registered, which the indexes below depend on.
    const auto document = DataTemplateReader::Read(
        Document("{\"name\":\"root\",\"layer\":\"UI\",\"position\":[1,2,3],\"rotation\":[0,0,90],\"scale\":[2,2,1],"
                 "\"components\":[{\"type\":\"Gauge\",\"on\":true,\"level\":3,\"ratio\":0.25,\"offset\":[1,-2,0],"
                 "\"tint\":\"#FF000080\",\"picture\":\"wall\",\"chime\":\"bell\",\"face\":{\"texture\":\"wall\","
                 "\"pivot\":[0.5,0],\"ppu\":50},\"steps\":[1,2],\"marks\":[[1,1,1]]}],"
                 "\"children\":[{\"name\":\"child\",\"active\":false}]}"),
        nullptr);
    EXPECT_EQ(document.name, "Item-01");
    const auto& root = document.root;
    EXPECT_EQ(root.layer, "UI");
    EXPECT_EQ(root.position, Vector3(1, 2, 3));
    EXPECT_EQ(root.rotation, Vector3(0, 0, 90));
    EXPECT_EQ(root.scale, Vector3(2, 2, 1));
    // An ASSERT, because the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(root.components.size(), 1u);
    const auto& fields = root.components[0].fields;
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[1].first, "level");
    EXPECT_EQ(std::get<std::int64_t>(fields[1].second), 3);
    // The colour text is red, green, blue, alpha in hexadecimal: FF becomes 1, and 80 is 128, so
    // alpha is 128 / 255.
    EXPECT_EQ(std::get<Color>(fields[4].second), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(std::get<DataSprite>(fields[7].second), (DataSprite{"wall", {0.5f, 0}, 50}));
    ASSERT_EQ(root.children.size(), 1u);
    // The child gives just a name and "active", so its layer and scale below show the defaults for
    // keys that are left out.
    EXPECT_FALSE(root.children[0].active);
    EXPECT_EQ(root.children[0].layer, "Default");
    EXPECT_EQ(root.children[0].scale, Vector3::one());
}

// The name becomes part of a gtest test name, so it must be unique in the table and made of
// letters, digits or underscores. The refusal is a fragment to be found in the message, not the
// whole of it.
struct CapCase {
    const char* name;
    std::string text;
    const char* refusal;  // nullptr: accepted
};

// gtest calls this while it registers the parameterised tests, before any suite is set up. It may
// therefore build texts but not read them, since "Gauge" is not registered yet.
std::vector<CapCase> CapCases() {
    // The subtracted size is that of the smallest document, which has the same length as
    // sized(""), so adding the padding lands exactly on MaxBytes. If the text in sized changes,
    // this one must change with it.
    const std::string padding(DataTemplateFormat::MaxBytes - DataTemplateReaderTest::Document("{\"name\":\"r\"}").size(), ' ');
    // The padding goes before the last brace, where JSON allows white space, so the document grows
    // in bytes but keeps its meaning.
    const auto sized = [](const std::string& pad) { return "{\"template\":1,\"name\":\"Item-01\",\"root\":{\"name\":\"r\"}" + pad + "}"; };
    // Most limits come in pairs, the last accepted value and the first refused one, so a
    // comparison that is off by one fails one of the two. Backslashes pass through two layers:
    // four in the source are two in the JSON and one in the name. 1e999 overflows a double, and
    // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer; both must be refused, not
    // converted. The last case nests 100000 brackets and must end in a message instead of
    // exhausting the stack.
    return {
        {"BytesAtTheCap", sized(padding), nullptr},
        {"BytesPastTheCap", sized(padding + " "), "larger than 1 MiB"},
        {"NodesAtTheCap", DataTemplateReaderTest::Document(Wide(1024)), nullptr},
        {"NodesPastTheCap", DataTemplateReaderTest::Document(Wide(1025)), "more than 1024 nodes"},
        {"DepthAtTheCap", DataTemplateReaderTest::Document(Chain(24)), nullptr},
        {"DepthPastTheCap", DataTemplateReaderTest::Document(Chain(25)), "deeper than 24"},
        {"ComponentsAtTheCap", DataTemplateReaderTest::Document(Components(8)), nullptr},
        {"ComponentsPastTheCap", DataTemplateReaderTest::Document(Components(9)), "more than 8 components"},
        {"ListAtTheCap", DataTemplateReaderTest::WithGauge(Steps(64)), nullptr},
        {"ListPastTheCap", DataTemplateReaderTest::WithGauge(Steps(65)), "more than 64 entries"},
        {"NameAtTheCap", DataTemplateReaderTest::Document("{\"name\":\"" + std::string(64, 'x') + "\"}"), nullptr},
        {"NamePastTheCap", DataTemplateReaderTest::Document("{\"name\":\"" + std::string(65, 'x') + "\"}"), "1 to 64 printable"},
        {"NameEmpty", DataTemplateReaderTest::Document("{\"name\":\"\"}"), "1 to 64 printable"},
        {"NameWithSlash", DataTemplateReaderTest::Document("{\"name\":\"a/b\"}"), "1 to 64 printable"},
        {"NameWithBackslash", DataTemplateReaderTest::Document("{\"name\":\"a\\\\b\"}"), "1 to 64 printable"},
        {"NameWithControl", DataTemplateReaderTest::Document("{\"name\":\"a\\tb\"}"), "1 to 64 printable"},
        {"NameNotAscii", DataTemplateReaderTest::Document("{\"name\":\"caf\\u00e9\"}"), "1 to 64 printable"},
        {"DocumentNameBad", DataTemplateReaderTest::Document("{\"name\":\"r\"}", "\"a/b\""), "1 to 64 printable"},
        {"PositionAtTheCap", DataTemplateReaderTest::Document("{\"name\":\"r\",\"position\":[10000,-10000,0]}"), nullptr},
        {"PositionPastTheCap", DataTemplateReaderTest::Document("{\"name\":\"r\",\"position\":[10000.5,0,0]}"), "out of range"},
        {"ScaleAtTheCap", DataTemplateReaderTest::Document("{\"name\":\"r\",\"scale\":[100,-100,1]}"), nullptr},
        {"ScalePastTheCap", DataTemplateReaderTest::Document("{\"name\":\"r\",\"scale\":[1,-100.5,1]}"), "out of range"},
        {"RotationPastTheCap", DataTemplateReaderTest::Document("{\"name\":\"r\",\"rotation\":[0,0,361]}"), "out of range"},
        {"NumberNotFinite", DataTemplateReaderTest::Document("{\"name\":\"r\",\"position\":[1e999,0,0]}"), "1e999"},
        {"FieldPastItsRange", DataTemplateReaderTest::WithGauge(",\"level\":6"), "out of range"},
        {"IntegerAsFraction", DataTemplateReaderTest::WithGauge(",\"level\":1.5"), "not an integer"},
        {"HugeUnsigned", DataTemplateReaderTest::WithGauge(",\"level\":18446744073709551615"), "out of range"},
        {"ListEntryPastItsRange", DataTemplateReaderTest::WithGauge(",\"steps\":[1,10]"), "out of range"},
        {"VectorOfTwo", DataTemplateReaderTest::WithGauge(",\"offset\":[1,2]"), "not [x, y, z]"},
        {"ColourBad", DataTemplateReaderTest::WithGauge(",\"tint\":\"#12345G\""), "#RRGGBB"},
        {"ColourShort", DataTemplateReaderTest::WithGauge(",\"tint\":\"#123\""), "#RRGGBB"},
        {"BoolAsNumber", DataTemplateReaderTest::WithGauge(",\"on\":1"), "not true or false"},
        {"UnknownDocumentKey", "{\"template\":1,\"name\":\"a\",\"root\":{\"name\":\"r\"},\"code\":\"x\"}", "unknown key \"code\""},
        {"UnknownNodeKey", DataTemplateReaderTest::Document("{\"name\":\"r\",\"file\":\"/etc/passwd\"}"), "unknown key \"file\""},
        {"UnknownFieldKey", DataTemplateReaderTest::WithGauge(",\"command\":\"rm\""), "unknown key \"command\""},
        {"UnknownSpriteKey", DataTemplateReaderTest::WithGauge(",\"face\":{\"texture\":\"wall\",\"url\":\"http://x\"}"),
         "unknown key \"url\""},
        {"UnknownKind", DataTemplateReaderTest::Document("{\"name\":\"r\",\"components\":[{\"type\":\"Script\"}]}"),
         "unknown kind \"Script\""},
        {"UnknownLayer", DataTemplateReaderTest::Document("{\"name\":\"r\",\"layer\":\"Nowhere\"}"), "no known layer"},
        {"MissingTexture", DataTemplateReaderTest::WithGauge(",\"picture\":\"door\""), "no such entry"},
        {"SoundAsTexture", DataTemplateReaderTest::WithGauge(",\"picture\":\"bell\""), "another kind"},
        {"TextureAsSound", DataTemplateReaderTest::WithGauge(",\"chime\":\"wall\""), "another kind"},
        {"TextureTooLarge", DataTemplateReaderTest::WithGauge(",\"face\":{\"texture\":\"huge\"}"), "larger than 2048"},
        {"ReferenceAsPath", DataTemplateReaderTest::WithGauge(",\"picture\":\"../wall\""), "not an entry name"},
        {"RepeatedKey", DataTemplateReaderTest::Document("{\"name\":\"r\",\"name\":\"s\"}"), "\"name\" is repeated"},
        {"VersionTwo", "{\"template\":2,\"name\":\"a\",\"root\":{\"name\":\"r\"}}", "\"template\" is not 1"},
        {"NoRoot", "{\"template\":1,\"name\":\"a\"}", "no \"root\""},
        {"NotJson", "{\"template\":1,", "not JSON"},
        {"NotAnObject", "[1]", "not a JSON object"},
        {"NestingPastAnyTemplate", std::string(100000, '[') + std::string(100000, ']'), "nests deeper"},
    };
}

class DataTemplateCapTest : public DataTemplateReaderTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(DataTemplateCapTest, AcceptsAtTheLimitAndRefusesPastIt) {
    const auto& param = GetParam();
    const auto refusal = Refusal(param.text);
    if (!param.refusal) {
        EXPECT_EQ(refusal, "");
    } else {
        // A document accepted by mistake yields "", in which no fragment is found, so this fails
        // too. The actual message is printed to show what came instead.
        EXPECT_NE(refusal.find(param.refusal), std::string::npos) << refusal;
    }
}

// Without this function gtest would number the cases, and a failure would not say which limit
// broke.
INSTANTIATE_TEST_SUITE_P(Caps, DataTemplateCapTest, ::testing::ValuesIn(CapCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTemplateReaderTest, WithoutAPackageReferencesAreOnlyNamesChecked) {
    // The stub package has no "door" either; a null package means that existence is not checked.
    // The next line shows that a malformed entry name is still refused.
    EXPECT_NO_THROW(DataTemplateReader::Read(WithGauge(",\"picture\":\"door\""), nullptr));
    EXPECT_THROW(DataTemplateReader::Read(WithGauge(",\"picture\":\"Door/1\""), nullptr), FormatException);
}

TEST(DataTemplateFormatTest, NamesArePrintableAsciiWithoutSlashes) {
    EXPECT_TRUE(DataTemplateFormat::IsValidName("C00001-A-001-hair01"));
    // Space and '~' are the first and last printable ASCII characters, so both ends of the range
    // are accepted.
    EXPECT_TRUE(DataTemplateFormat::IsValidName("a b~"));
    // The explicit length of 3 keeps the zero byte. Built from the bare literal, the string would
    // end at it and be the valid name "a".
    EXPECT_FALSE(DataTemplateFormat::IsValidName(std::string("a\0b", 3)));
    // 0x7f comes directly after '~' (0x7e) and is a control character, so this is the first
    // refused value above the range.
    EXPECT_FALSE(DataTemplateFormat::IsValidName("a\x7f"));
}

}  // namespace DataTemplateReaderTests
