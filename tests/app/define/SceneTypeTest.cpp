/*
 * Checks that scene types lead to their scene names and back through an attribute cache, and fixes
 * some values and the sizes of two further enums. Both directions are tried on the same rows, so a
 * name attached to the wrong scene shows up in either lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/define/ClientBuildKey.h"
#include "app/define/SceneType.h"
#include "app/define/WebUrlPage.h"
#include "engine/core/Exceptions.h"
#include "framework/core/AttributeCache.h"

namespace Tamsine {
namespace {

TEST(SceneTypeTest, EveryMemberButUnknownCarriesItsSceneName) {
    const Brivel::AttributeCache<SceneType, std::string> names;
    struct Case {
        SceneType scene;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {SceneType::Start, 1, "00_Start"},    {SceneType::Login, 2, "100_Login"},
        {SceneType::Title, 3, "01_Title"},    {SceneType::Home, 4, "10_Home"},
        {SceneType::Coord, 5, "11_Coord"},    {SceneType::ThumbnailEditor, 6, "101_ThumbnailEditor"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.scene), c.value) << c.name;
        EXPECT_EQ(names[c.scene], c.name);
        // Starts at a value that is in no row, so a lookup that leaves it untouched cannot pass
        // the comparison below.
        SceneType found = SceneType::Unknown;
        EXPECT_TRUE(names.TryGetKey(c.name, found));
        EXPECT_EQ(found, c.scene);
    }
    // Unknown carries no name, and the indexer throws for it.
    EXPECT_THROW(names[SceneType::Unknown], Engine::KeyNotFoundException);
    // The six rows above plus Unknown.
    EXPECT_EQ(Engine::Enums::Members<SceneType>().size(), 7u);
}

TEST(SceneTypeTest, BuildKeysAndPageKindsHaveTheirValues) {
    EXPECT_EQ(Engine::Enums::Parse<ClientBuildKey>("Purchase"), ClientBuildKey::Purchase);
    EXPECT_EQ(static_cast<int>(ClientBuildKey::Purchase), 4);
    EXPECT_EQ(Engine::Enums::Members<ClientBuildKey>().size(), 5u);
    EXPECT_EQ(static_cast<int>(WebUrlPage::Contact), 6);
    EXPECT_EQ(static_cast<int>(WebUrlPage::Refund), 14);
    EXPECT_EQ(Engine::Enums::Members<WebUrlPage>().size(), 15u);
}

}  // namespace
}  // namespace Tamsine
