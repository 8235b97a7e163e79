#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "framework/asset/AssetPath.h"
#include "framework/asset/ManifestRoutes.h"

namespace Brivel::Asset {
namespace {

TEST(ManifestRoutesTest, SelectionFollowsTypeOrderAndVersion) {
    struct Case {
        const char* what;
        const char* routes;
        const char* version;
        const char* defaultHash;  // null: no default build
    };
    const Case cases[] = {
        {"a Version entry for another version leaves the Default entry",
         R"({"items":[{"type":2,"version":"1.0.1","hash":"e0"},{"type":0,"hash":"d"}]})", "1.0.0", "d"},
        {"the Version entry for the app wins over Default",
         R"({"items":[{"type":0,"hash":"d"},{"type":2,"version":"1.0.0","hash":"e0"}]})", "1.0.0", "e0"},
        {"two Version entries: the first wins",
         R"({"items":[{"type":2,"version":"1.0.0","hash":"e1"},{"type":2,"version":"1.0.0","hash":"e2"}]})", "1.0.0", "e1"},
        {"versions compare exactly", R"({"items":[{"type":2,"version":"1.2","hash":"e0"},{"type":0,"hash":"d"}]})", "1.2.0", "d"},
        {"an empty hash is skipped", R"({"items":[{"type":0,"hash":""},{"type":0,"hash":"d2"}]})", "1.0.0", "d2"},
        {"an empty hash skipped even when alone", R"({"items":[{"type":2,"version":"1.0.0"},{"type":0}]})", "1.0.0", nullptr},
        {"no items", R"({})", "1.0.0", nullptr},
        {"an unknown type counts for nothing", R"({"items":[{"type":7,"hash":"ff"}]})", "1.0.0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto routes = ManifestRoutes::Parse(c.routes);
        const ManifestItem* chosen = routes.SelectDefault(c.version);
        if (!c.defaultHash) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->Hash(), c.defaultHash);
        }
    }
    const auto routes = ManifestRoutes::Parse(
        R"({"items":[{"type":1,"hash":""},{"type":1,"hash":"f1","targets":["a","b"]},{"type":1,"hash":"f2"},{"type":3,"hash":"c"}]})");
    ASSERT_NE(routes.First(ManifestType::Fixed), nullptr);
    EXPECT_EQ(routes.First(ManifestType::Fixed)->Hash(), "f1");
    EXPECT_EQ(routes.First(ManifestType::Fixed)->Targets(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(routes.First(ManifestType::CachePrioritize)->Hash(), "c");
}

TEST(ManifestRoutesTest, MembersAreMatchedByNameAndWrittenInOrder) {
    const auto routes = ManifestRoutes::Parse(R"({"items":[{"targets":["t"],"hash":"ab","extra":{"deep":[1]},"version":null}],"more":1})");
    ASSERT_EQ(routes.items.size(), 1u);
    EXPECT_EQ(routes.items[0].Type(), ManifestType::Default);
    EXPECT_EQ(routes.items[0].Version(), "");
    EXPECT_EQ(routes.ToJson(), R"({"items":[{"type":0,"hash":"ab","version":"","targets":["t"]}]})");

    for (const char* bad : {"", "[]", "{\"items\":{}}", "{\"items\":[1]}", "{\"items\":[{\"type\":\"0\"}]}",
                            "{\"items\":[{\"hash\":5}]}", "{\"items\":[{\"targets\":[1]}]}", "{\"items\":[{\"type\":1.5}]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ManifestRoutes::Parse(bad), Engine::FormatException);
    }
    EXPECT_THROW(ManifestRoutes::Parse(std::string(ManifestRoutes::MaxBytes + 1, ' ')), Engine::FormatException);
}

// n entries of the default build "b1", padded with spaces to `bytes` when given.
std::string RoutesOf(std::size_t entries, std::size_t bytes = 0) {
    std::string text = R"({"items":[)";
    for (std::size_t i = 0; i < entries; ++i) text += std::string(i ? "," : "") + R"({"type":0,"hash":"b1"})";
    text += "]}";
    if (text.size() < bytes) text.append(bytes - text.size(), ' ');
    return text;
}

std::string EmptyEntries(std::size_t entries) {
    std::string text = R"({"items":[)";
    for (std::size_t i = 0; i < entries; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
}

// One entry whose unknown member holds arrays nested so that the document nests `depth` deep.
std::string RoutesNested(std::size_t depth) {
    const std::size_t arrays = depth - 3;  // the document, "items" and the entry
    return R"({"items":[{"type":0,"hash":"b1","extra":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}]}";
}

TEST(ManifestRoutesTest, ADocumentKeepsToItsCaps) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"64 KiB", RoutesOf(1, ManifestRoutes::MaxBytes), true},
        {"a byte over 64 KiB", RoutesOf(1, ManifestRoutes::MaxBytes + 1), false},
        {"256 entries", RoutesOf(ManifestRoutes::MaxItems), true},
        {"257 entries", RoutesOf(ManifestRoutes::MaxItems + 1), false},
        {"10,000 empty entries", EmptyEntries(10000), false},
        {"nesting 16 deep", RoutesNested(16), true},
        {"nesting 17 deep", RoutesNested(17), false},
        {"64 KiB of opening brackets", std::string(ManifestRoutes::MaxBytes, '['), false},
        {"brackets inside a text do not nest", R"({"items":[{"type":0,"hash":"b1","version":")" + std::string(40, '[') + R"("}]})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.accepted) {
            EXPECT_NO_THROW(ManifestRoutes::Parse(c.text));
        } else {
            EXPECT_THROW(ManifestRoutes::Parse(c.text), Engine::FormatException);
        }
    }
}

TEST(ManifestRoutesTest, AHashIsOneSegmentOfHexadecimalDigits) {
    struct Case {
        const char* hash;
        bool accepted;
    };
    const Case cases[] = {
        {"ffbdfaa1b6ca5ad4f52d48556d3524c6", true}, {"0123456789ABCDEF", true}, {"b1", true},
        {"", true},  // an entry without a build, ignored
        {"../../X", false}, {"..", false}, {"b1/../c1", false}, {"b1/", false}, {"%2e%2e", false}, {" b1", false},
        {"b1 c1", false}, {"g", false}, {"b1?x=1", false}, {"b1#", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash);
        const std::string text = std::string(R"({"items":[{"type":1,"hash":")") + c.hash + R"("}]})";
        if (c.accepted) {
            EXPECT_NO_THROW(ManifestRoutes::Parse(text));
        } else {
            EXPECT_THROW(ManifestRoutes::Parse(text), Engine::FormatException);
        }
        EXPECT_EQ(ManifestRoutes::IsValidHash(c.hash), c.accepted && *c.hash != '\0');
    }
}

TEST(AssetPathTest, PartsAreJoinedWithOneSlash) {
    EXPECT_EQ(AssetPath::Combine("http://h/base", "manifest"), "http://h/base/manifest");
    EXPECT_EQ(AssetPath::Combine("http://h/base/", "manifest"), "http://h/base/manifest");
    EXPECT_EQ(AssetPath::Combine({"http://h/", "H", "Android", "Android"}), "http://h/H/Android/Android");
    EXPECT_EQ(AssetPath::LastComponent("/data/ab/crc"), "crc");
    EXPECT_EQ(AssetPath::LastComponent("crc"), "crc");
}

}  // namespace
}  // namespace Brivel::Asset
