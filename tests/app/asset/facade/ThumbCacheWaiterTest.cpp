/*
 * Pins down how ThumbCacheWaiter turns an icon's kind, size and id into a package and an asset
 * name, and which sprites it keeps. Requests go to a recording bridge, and the Load helper answers
 * a new one at once with a fresh sprite, so a request count that does not grow means the answer
 * came from memory. Small icons are kept in order of use, up to 300, and cut to 250 when one more
 * arrives. Large ones are not kept, though callers share a pending request. Compress and Clear
 * both empty the kept icons but treat pending loads differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/ThumbCacheWaiter.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/asset/WaiterBridge.h"
#include "tests/support/CaseName.h"

namespace Tamsine {
namespace ThumbCacheWaiterTesting {

using Brivel::Asset::IAssetRequest;
using SpritePtr = std::shared_ptr<Engine::Sprite>;
using ::testing::ElementsAre;

// A new object for each call, so two equal pointers can only mean the same loaded icon.
SpritePtr NewSprite() {
    return Engine::Sprite::Create(Engine::Texture2D::Create(2, 2), Engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
}

// An avatar item id of theme "C00001" for each number.
std::string AvatarId(int number) { return "C00001-A-001-face" + std::to_string(number); }

class ThumbCacheWaiterTest : public testing::Test {
protected:
    ThumbCacheWaiterTest() {
        bridge = std::make_shared<Brivel::Asset::WaiterBridge>(
            [this](std::shared_ptr<IAssetRequest> request) { requests.push_back(request); },
            [](const std::string&) {}, [] {});
        thumbs.SetBridge(bridge);
    }

    // Loads the icon, answers a pending request with a new sprite, and gives the stream's answers.
    std::vector<SpritePtr> Load(IconType type, IconSize size, const std::string& id) {
        // An empty result means there was no stream at all, while a null element means the stream
        // answered without a sprite. The subscription writes into this local vector, so use the
        // helper only for icons with no load pending: joining a pending request adds none, and
        // nothing would be answered here.
        std::vector<SpritePtr> answers;
        const std::size_t before = requests.size();
        auto stream = thumbs.LoadIconAsync(type, size, id, "");
        if (!stream) return answers;
        stream.Subscribe([&answers](const SpritePtr& sprite) { answers.push_back(sprite); });
        // Without a new request the last one belongs to an earlier load and must not be answered
        // again.
        if (requests.size() > before) {
            const auto& request = requests.back();
            bridge->OnLoaded(request->AssetBundleNames().front(), request->AssetName(), NewSprite());
        }
        return answers;
    }

    // Gives "" when nothing was asked for, which matches the empty asked field of an IconCase.
    std::string LastAsked() const {
        return requests.empty() ? "" : requests.back()->AssetBundleNames().front() + "|" + requests.back()->AssetName();
    }

    Engine::TestClock clock;
    ThumbCacheWaiter thumbs;
    std::shared_ptr<Brivel::Asset::WaiterBridge> bridge;
    std::vector<std::shared_ptr<IAssetRequest>> requests;
};

struct IconCase {
    std::string name;
    IconType type;
    IconSize size;
    std::string id;
    std::string asked;  // package|asset; empty when nothing is asked for
};

class ThumbCacheWaiterPathTest : public ThumbCacheWaiterTest, public testing::WithParamInterface<IconCase> {};

// An id that cannot be resolved still gives a stream with one null answer and makes no request.
TEST_P(ThumbCacheWaiterPathTest, TheKindAndSizeNameThePackageTheIdNamesTheAsset) {
    const IconCase& c = GetParam();
    const auto answers = Load(c.type, c.size, c.id);
    EXPECT_EQ(LastAsked(), c.asked);
    ASSERT_EQ(answers.size(), 1u) << "one answer, a sprite or null";
    EXPECT_EQ(answers[0] != nullptr, !c.asked.empty());
}

// The package is the kind's folder with the size, then the first part of the id; the asset is the
// whole id with the size added, all in lower case. Tickets use the system folder and get 001 as
// their third part, so 004 becomes 001. A ticket ending in "_m" keeps its package but takes its
// asset from a table: ticket_n_m under s00099 asks for s00002-t-001-ticket_n_s. One not in the
// table, or an id without exactly four parts, asks for nothing.
INSTANTIATE_TEST_SUITE_P(
    Icons, ThumbCacheWaiterPathTest,
    testing::Values(
        IconCase{"AvatarSmall", IconType::Avatar, IconSize::S, "C00003-A-001-faceline",
                 "avatar/thumbs_s/c00003|c00003-a-001-faceline_s"},
        IconCase{"RoomLarge", IconType::Room, IconSize::L, "R00010-S-002-sofa", "room/thumbs_l/r00010|r00010-s-002-sofa_l"},
        IconCase{"FilterSmall", IconType::PostFilter, IconSize::S, "F00001-F-001-mono",
                 "filter/thumbs_s/f00001|f00001-f-001-mono_s"},
        IconCase{"SystemLarge", IconType::System, IconSize::L, "Y00001-Y-001-coin", "system/thumbs_l/y00001|y00001-y-001-coin_l"},
        IconCase{"TicketTakesColourOne", IconType::Ticket, IconSize::S, "S00009-T-004-ticket_sr",
                 "system/thumbs_s/s00009|s00009-t-001-ticket_sr_s"},
        IconCase{"MonthlyTicketFromItsOwnTheme", IconType::Ticket, IconSize::S, "S00099-T-003-ticket_n_m",
                 "system/thumbs_s/s00099|s00002-t-001-ticket_n_s"},
        IconCase{"MonthlyTicketNotInTheTable", IconType::Ticket, IconSize::S, "S00099-T-003-ticket_zz_m", ""},
        IconCase{"ThreeParts", IconType::Avatar, IconSize::S, "C00003-A-faceline", ""},
        IconCase{"FiveParts", IconType::Avatar, IconSize::S, "a-b-c-d-e", ""}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(ThumbCacheWaiterTest, AnUnknownKindGivesNoStreamAtAll) {
    // The result itself is empty here, unlike a bad id, so callers must test it before they
    // subscribe.
    EXPECT_FALSE(thumbs.LoadIconAsync(IconType::Unknown, IconSize::S, AvatarId(1), ""));
    EXPECT_TRUE(requests.empty());
}

TEST_F(ThumbCacheWaiterTest, SmallIconsAreAnsweredFromMemoryLargeOnesAlwaysAsk) {
    const auto first = Load(IconType::Avatar, IconSize::S, AvatarId(1));
    ASSERT_EQ(requests.size(), 1u);
    const auto again = Load(IconType::Avatar, IconSize::S, AvatarId(1));
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(again, first);

    Load(IconType::Avatar, IconSize::L, AvatarId(1));
    Load(IconType::Avatar, IconSize::L, AvatarId(1));
    // One request for the small icon and one for each of the two large loads; only the small one
    // is counted as cached.
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(thumbs.CachedCount(), 1u);

    // Two callers of one pending large icon share its request.
    std::vector<SpritePtr> answers;
    // Both calls subscribe before any answer, so the second joins the first one's request and the
    // count goes from 3 to 4. The single answer below then reaches both with the same sprite.
    thumbs.LoadIconAsync(IconType::Avatar, IconSize::L, AvatarId(2), "").Subscribe([&](const SpritePtr& s) { answers.push_back(s); });
    thumbs.LoadIconAsync(IconType::Avatar, IconSize::L, AvatarId(2), "").Subscribe([&](const SpritePtr& s) { answers.push_back(s); });
    EXPECT_EQ(requests.size(), 4u);
    bridge->OnLoaded("avatar/thumbs_l/c00001", "c00001-a-001-face2_l", NewSprite());
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], answers[1]);
}

TEST_F(ThumbCacheWaiterTest, The301stIconDropsThe51LeastRecentlyUsed) {
    for (int i = 0; i < 300; ++i) Load(IconType::Avatar, IconSize::S, AvatarId(i));
    ASSERT_EQ(thumbs.CachedCount(), 300u);
    Load(IconType::Avatar, IconSize::S, AvatarId(300));
    // 301 icons less 51 leave 250. Numbers 0 to 50 go, so 51 is now the oldest.
    EXPECT_EQ(thumbs.CachedCount(), 250u);
    ASSERT_EQ(thumbs.LoadOrder().size(), 250u);
    EXPECT_EQ(thumbs.LoadOrder().front(), AvatarId(51));
    EXPECT_EQ(thumbs.LoadOrder().back(), AvatarId(300));

    const std::size_t asked = requests.size();
    // Loading 50 again makes 251 icons, still under the limit, so nothing is dropped and 51 can be
    // checked next.
    Load(IconType::Avatar, IconSize::S, AvatarId(50));
    EXPECT_EQ(requests.size(), asked + 1) << "an evicted icon is asked for again";
    Load(IconType::Avatar, IconSize::S, AvatarId(51));
    EXPECT_EQ(requests.size(), asked + 1) << "a kept one is not";
}

TEST_F(ThumbCacheWaiterTest, AnIconLookedUpAgainSurvivesTheNextEviction) {
    for (int i = 0; i < 300; ++i) Load(IconType::Avatar, IconSize::S, AvatarId(i));
    const std::size_t asked = requests.size();
    // A hit moves the icon to the newest end without a request. The order is then 1 to 299
    // followed by 0, so the next eviction takes 1 to 51 and leaves 52 in front.
    Load(IconType::Avatar, IconSize::S, AvatarId(0));
    EXPECT_EQ(requests.size(), asked);
    Load(IconType::Avatar, IconSize::S, AvatarId(300));
    EXPECT_EQ(thumbs.LoadOrder().front(), AvatarId(52));
    EXPECT_THAT(std::vector<std::string>(thumbs.LoadOrder().end() - 2, thumbs.LoadOrder().end()),
                ElementsAre(AvatarId(0), AvatarId(300)));
}

TEST_F(ThumbCacheWaiterTest, ADestroyedSpriteIsNoHit) {
    const auto first = Load(IconType::Room, IconSize::S, "R00001-S-001-bed");
    ASSERT_EQ(first.size(), 1u);
    // The sprite is destroyed while the cache and this test still hold pointers to it, so a
    // pointer that is not null is not enough for a hit.
    Engine::Object::DestroyImmediate(first[0].get());
    Load(IconType::Room, IconSize::S, "R00001-S-001-bed");
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ThumbCacheWaiterTest, TrimAndClearEmptyTheSmallIcons) {
    // The first round trims and the second clears, each with one icon kept and another still
    // loading.
    for (const bool clear : {false, true}) {
        Load(IconType::Avatar, IconSize::S, AvatarId(1));
        std::vector<SpritePtr> pending;
        thumbs.LoadIconAsync(IconType::Avatar, IconSize::S, AvatarId(2), "").Subscribe([&](const SpritePtr& s) { pending.push_back(s); });
        if (clear) {
            thumbs.Clear();
            EXPECT_THAT(pending, ElementsAre(nullptr)) << "a clear answers what is pending";
        } else {
            thumbs.Compress();
            EXPECT_TRUE(pending.empty()) << "a trim leaves loads running";
        }
        EXPECT_EQ(thumbs.CachedCount(), 0u);
        EXPECT_TRUE(thumbs.LoadOrder().empty());
        // Ends the load that the trim left running while the vector it answers into still exists,
        // and lets the next round start with nothing pending.
        thumbs.Clear();
    }
}

}  // namespace ThumbCacheWaiterTesting
}  // namespace Tamsine
