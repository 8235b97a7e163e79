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
         R"({"items":[{"type":2,"version":"1.0.1","hash":"v"},{"type":0,"hash":"d"}]})", "1.0.0", "d"},
        {"the Version entry for the app wins over Default",
         R"({"items":[{"type":0,"hash":"d"},{"type":2,"version":"1.0.0","hash":"v"}]})", "1.0.0", "v"},
        {"two Version entries: the first wins",
         R"({"items":[{"type":2,"version":"1.0.0","hash":"v1"},{"type":2,"version":"1.0.0","hash":"v2"}]})", "1.0.0", "v1"},
        {"versions compare exactly", R"({"items":[{"type":2,"version":"1.2","hash":"v"},{"type":0,"hash":"d"}]})", "1.2.0", "d"},
        {"an empty hash is skipped", R"({"items":[{"type":0,"hash":""},{"type":0,"hash":"d2"}]})", "1.0.0", "d2"},
        {"an empty hash skipped even when alone", R"({"items":[{"type":2,"version":"1.0.0"},{"type":0}]})", "1.0.0", nullptr},
        {"no items", R"({})", "1.0.0", nullptr},
        {"an unknown type counts for nothing", R"({"items":[{"type":7,"hash":"x"}]})", "1.0.0", nullptr},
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
    const auto routes = ManifestRoutes::Parse(R"({"items":[{"targets":["t"],"hash":"h","extra":{"deep":[1]},"version":null}],"more":1})");
    ASSERT_EQ(routes.items.size(), 1u);
    EXPECT_EQ(routes.items[0].Type(), ManifestType::Default);
    EXPECT_EQ(routes.items[0].Version(), "");
    EXPECT_EQ(routes.ToJson(), R"({"items":[{"type":0,"hash":"h","version":"","targets":["t"]}]})");

    for (const char* bad : {"", "[]", "{\"items\":{}}", "{\"items\":[1]}", "{\"items\":[{\"type\":\"0\"}]}",
                            "{\"items\":[{\"hash\":5}]}", "{\"items\":[{\"targets\":[1]}]}", "{\"items\":[{\"type\":1.5}]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ManifestRoutes::Parse(bad), Engine::FormatException);
    }
    EXPECT_THROW(ManifestRoutes::Parse(std::string(ManifestRoutes::MaxBytes + 1, ' ')), Engine::FormatException);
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
