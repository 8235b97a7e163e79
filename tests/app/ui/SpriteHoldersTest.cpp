/*
 * Checks the lookup tables that map enum values or keys to sprites and colours. Most cases parse a
 * small JSON text with FromJson and query the holder, which pins down what happens with
 * duplicates, unknown names and missing entries; the last test loads the built-in tables instead
 * and checks their sizes and pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace SpriteHoldersTest {
namespace {

using namespace Tamsine;

// Sets are searched in table order, so HOUR_24, listed in both, gets the green of the first. A
// status in no set gives white, and a colour without an alpha in the JSON gets alpha 1.
TEST(SpriteHoldersTest, LoginStatusColoursComeFromTheFirstSetListingTheStatus) {
    const auto holder = LoginStatusColorHolder::FromJson(R"({"colorSets": [
        {"Statuses": ["OLINE", "HOUR_24"], "Color": {"r": 0, "g": 1, "b": 0}},
        {"Statuses": ["HOUR_24", "DAY_3", "NOT_A_STATUS"], "Color": {"r": 1, "g": 0, "b": 0}}]})");
    struct Case {
        pb::LoginStatus_Enum status;
        Engine::Color expected;
    };
    const Case cases[] = {{pb::LoginStatus_Enum_OLINE, {0, 1, 0, 1}},
                          {pb::LoginStatus_Enum_HOUR_24, {0, 1, 0, 1}},  // in both sets: the first wins
                          {pb::LoginStatus_Enum_DAY_3, {1, 0, 0, 1}},
                          {pb::LoginStatus_Enum_OTHER, Engine::Color::white()}};
    for (const auto& c : cases) EXPECT_EQ(holder.Get(c.status), c.expected) << pb::LoginStatus_Enum_Name(c.status);
    // The unknown status is left out of its set.
    EXPECT_EQ(holder.colorSets[1].Statuses.size(), 2u);
}

// Keys are compared with their case, so Round does not find round, and a miss gives a null
// pointer. GetList keeps the table order while skipping other types: round and cloud come back as
// 0 and 1 although spiky stands between them.
TEST(SpriteHoldersTest, BalloonsAreFoundByTheirExactKeyAndListedByType) {
    const auto holder = BalloonSpriteHolder::FromJson(R"({"balloonList": [
        {"Key": "round", "Type": "Simple", "TextRectSize": {"x": 300, "y": 120}, "TextPosition": {"x": 0, "y": 10}},
        {"Key": "spiky", "Type": "Manga"},
        {"Key": "cloud", "Type": "Simple", "DefaultColor": {"r": 0.2, "g": 0.2, "b": 0.2}}]})");
    ASSERT_NE(holder.Get("round"), nullptr);
    EXPECT_EQ(holder.Get("round")->TextRectSize, Engine::Vector2(300, 120));
    EXPECT_EQ(holder.Get("Round"), nullptr);
    EXPECT_EQ(holder.Get(""), nullptr);
    const auto simple = holder.GetList(BalloonType::Simple);
    ASSERT_EQ(simple.size(), 2u);
    EXPECT_EQ(simple[0].Key, "round");
    EXPECT_EQ(simple[1].Key, "cloud");
    EXPECT_EQ(simple[1].DefaultColor, Engine::Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(holder.GetList(BalloonType::Accessory).empty());
}

// A missing entry and an entry without a picture are different results: N has no entry, so Get
// gives null, while R is found with a null sprite. A caller has to check both. The second SR entry
// stays in the table, but Get does not reach it.
TEST(SpriteHoldersTest, KeyedLookupsTakeTheFirstEntryAndGiveNoneForAMissingKey) {
    Engine::TestClock clock;
    const auto rarity = RaritySpriteHolder::FromJson(R"({"raritySpriteDatas": [
        {"rarity": "SR", "sprite": "UI/SpriteHolder/Pictures/RaritySR", "color": {"r": 1, "g": 0.8, "b": 0}},
        {"rarity": "SR", "color": {"r": 0, "g": 0, "b": 1}},
        {"rarity": "R", "color": {"r": 1, "g": 0, "b": 0}},
        {"rarity": "Q", "color": {"r": 0, "g": 1, "b": 0}}]})");
    ASSERT_EQ(rarity.raritySpriteDatas.size(), 3u);  // the unknown rarity is left out
    ASSERT_NE(rarity.Get(pb::ItemRarity_Enum_SR), nullptr);
    EXPECT_NE(rarity.Get(pb::ItemRarity_Enum_SR)->sprite, nullptr);
    EXPECT_EQ(rarity.Get(pb::ItemRarity_Enum_SR)->color, Engine::Color(1, 0.8f, 0, 1));
    EXPECT_EQ(rarity.Get(pb::ItemRarity_Enum_R)->sprite, nullptr);
    EXPECT_EQ(rarity.Get(pb::ItemRarity_Enum_N), nullptr);

    const auto tutorial = TutorialSpriteHolder::FromJson(R"({"iconList": [
        {"IconType": "Tap", "Icon": "UI/SpriteHolder/Pictures/TutorialTap"},
        {"IconType": "Tap", "Icon": "UI/SpriteHolder/Pictures/TutorialSwipe"},
        {"IconType": "Pinch", "Icon": "UI/SpriteHolder/Pictures/Missing"}]})");
    ASSERT_NE(tutorial.GetIcon(TutorialSpriteHolder::IconType::Tap), nullptr);
    EXPECT_EQ(tutorial.GetIcon(TutorialSpriteHolder::IconType::Tap), tutorial.iconList[0].Icon);
    // The two Tap pictures must differ, or the check that the first one wins would prove nothing.
    EXPECT_NE(tutorial.iconList[0].Icon, tutorial.iconList[1].Icon);
    EXPECT_EQ(tutorial.GetIcon(TutorialSpriteHolder::IconType::Pinch), nullptr);  // its picture is missing
    EXPECT_EQ(tutorial.GetIcon(TutorialSpriteHolder::IconType::Notice), nullptr);

    const auto news = NewsSpriteHolder::FromJson(R"({"categories": [{"category": "BUG", "bannerColor": "NoSuchEntry"}]})");
    // A category whose colour name is unknown and a category with no entry both end in white, so a
    // caller cannot tell them apart.
    EXPECT_EQ(news.GetCategoryBannerColor(pb::NewsInfo_Category_BUG), Engine::Color::white());
    EXPECT_EQ(news.GetCategoryBannerColor(pb::NewsInfo_Category_EVENT), Engine::Color::white());
}

// Unusable input has to give an empty holder and not an exception. The cases cover broken JSON, an
// array at the top, a number where the list belongs, and list elements that are not objects.
// LoginStatusColorHolder reads another key, so for it the list is simply absent.
TEST(SpriteHoldersTest, TextsThatAreNoTableGiveEmptyHolders) {
    for (const char* text : {"", "[]", "{\"categories\": 3}", "{\"categories\": [1, \"x\"]}", "{not json"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(AchievementSpriteHolder::FromJson(text).categories.empty());
        EXPECT_TRUE(CategorySpriteHolder::FromJson(text).categories.empty());
        EXPECT_TRUE(LoginStatusColorHolder::FromJson(text).colorSets.empty());
    }
}

// The built-in tables: every entry has its picture, entries sharing one share the sprite.
TEST(SpriteHoldersTest, TheBuiltInTablesLoadWithTheirPictures) {
    // The sizes are exact, so adding or removing an entry in a built-in table means changing the
    // number here as well. Like and TotalTrend are compared by pointer: entries that name the same
    // picture must share one sprite, not hold two copies.
    Engine::TestClock clock;
    const auto achievement = AchievementSpriteHolder::Load();
    ASSERT_EQ(achievement.categories.size(), 11u);
    EXPECT_NE(achievement.Get(pb::AchievementCategory_Enum_Like), nullptr);
    EXPECT_EQ(achievement.Get(pb::AchievementCategory_Enum_Like), achievement.Get(pb::AchievementCategory_Enum_TotalTrend));
    const auto balloons = BalloonSpriteHolder::Load();
    for (auto type : {BalloonType::Simple, BalloonType::Manga, BalloonType::Accessory}) {
        // Stops the test before the first element of an empty list is read.
        ASSERT_FALSE(balloons.GetList(type).empty());
        EXPECT_NE(balloons.GetList(type)[0].Sprite, nullptr);
    }
    const auto category = CategorySpriteHolder::Load();
    EXPECT_NE(category.Get(pb::DRESS), nullptr);
    EXPECT_EQ(category.Get(pb::COIN), nullptr);
    EXPECT_EQ(LoginStatusColorHolder::Load().colorSets.size(), 3u);
    EXPECT_EQ(NewsSpriteHolder::Load().categories.size(), 10u);
    const auto rarity = RaritySpriteHolder::Load();
    for (auto r : {pb::ItemRarity_Enum_N, pb::ItemRarity_Enum_R, pb::ItemRarity_Enum_SR, pb::ItemRarity_Enum_SSR}) {
        ASSERT_NE(rarity.Get(r), nullptr);
        EXPECT_NE(rarity.Get(r)->sprite, nullptr);
    }
    EXPECT_EQ(rarity.Get(pb::ItemRarity_Enum_NONE), nullptr);
    const auto tutorial = TutorialSpriteHolder::Load();
    EXPECT_NE(tutorial.GetIcon(TutorialSpriteHolder::IconType::Swipe), nullptr);
    EXPECT_EQ(tutorial.GetIcon(TutorialSpriteHolder::IconType::None), nullptr);
    // A path without a table behaves like unreadable text and gives an empty holder.
    EXPECT_TRUE(AchievementSpriteHolder::Load("UI/SpriteHolder/NoSuchTable").categories.empty());
}

}  // namespace
}  // namespace SpriteHoldersTest
