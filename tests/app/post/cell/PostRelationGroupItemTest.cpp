#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PostCellFixture.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostPager.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "framework/ui/NativeText.h"
#include "proto/shop_enum.pb.h"

namespace PostCellTesting {
namespace {

using Tamsine::Post::UiEvent;

class PostRelationGroupItemTest : public PostCellFixture {
protected:
    // Clears the flag that all buttons share before clicking, so that presses in one test can
    // follow each other directly.
    void Press(Tamsine::UI::ExButton* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
};

TEST_F(PostRelationGroupItemTest, TheFollowButtonShowsOnlyForAnotherUsersOwnerNeitherFollowedNorJoined) {
    // Owner fields not named in a row keep the fixture's defaults, which describe another user who
    // is not followed. A missing follow state means no OnChangeFollow call at all, which differs
    // from a call with 0.
    struct Case {
        const char* what;
        Owner owner;
        bool followShown;
        std::vector<std::string> tagCalls;
    } cases[] = {
        {"own post", {.mid = "m-self", .isSelf = true, .following = std::nullopt, .followed = std::nullopt}, false,
         {"Setup p1", "OnChangeFan 0 self"}},
        {"not followed", {}, true, {"Setup p1", "OnChangeFan 0", "OnChangeFollow 0"}},
        {"followed", {.following = true}, false, {"Setup p1", "OnChangeFan 0", "OnChangeFollow 1"}},
        {"a joined fan", {.fan = pb::FanclubJoinStatus::JOINED}, false, {"Setup p1", "OnChangeFan 2", "OnChangeFollow 0"}},
        {"a pending fan", {.fan = pb::FanclubJoinStatus::PENDING}, true, {"Setup p1", "OnChangeFan 1", "OnChangeFollow 0"}},
        {"no follow state", {.following = std::nullopt}, true, {"Setup p1", "OnChangeFan 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto post = MakePost({.owner = c.owner});
        // The log is compared as a whole, so calls made for the previous row must be gone.
        tagGroup->calls.clear();
        cell->UpdateInfo(post);
        EXPECT_TRUE(Shown(cell->userInfoRoot));
        EXPECT_EQ(Shown(cell->followOwnerButton), c.followShown);
        EXPECT_EQ(tagGroup->calls, c.tagCalls);
    }
}

TEST_F(PostRelationGroupItemTest, AFanStatusChangeAloneLeavesTheButtonAndAFollowChangeReadsIt) {
    auto post = MakePost({});
    cell->UpdateInfo(post);
    ASSERT_TRUE(Shown(cell->followOwnerButton));
    fans.AddFanStatus("m-other", pb::FanclubJoinStatus::JOINED);
    // The tag group hears of the new fan status at once, but the button is not worked out again
    // until the follow state changes.
    EXPECT_TRUE(Shown(cell->followOwnerButton));
    EXPECT_EQ(tagGroup->calls.back(), "OnChangeFan 2");

    auto& follow = static_cast<const Tamsine::ClientUser::FollowModel&>(post->ownerUserInfo->Follow());
    // Switching on and off again ends at the starting value, so the follow state alone would show
    // the button. It stays hidden because the change made the cell read the fan status, which is
    // now joined.
    follow.FollowingToggle()->SetIsOn(true);
    follow.FollowingToggle()->SetIsOn(false);
    // Not following now, but a joined fan at the moment the state is read.
    EXPECT_FALSE(Shown(cell->followOwnerButton));
}

TEST_F(PostRelationGroupItemTest, TheFollowButtonAndOwnerRowEmitWithTheOwner) {
    std::vector<std::pair<std::string, std::string>> follows;
    std::vector<Cell::UiEventData> events;
    auto a = cell->OnFollowObservable().Subscribe([&](const auto& value) { follows.push_back(value); });
    auto b = cell->UiEventObservable().Subscribe([&](const auto& value) { events.push_back(value); });
    cell->UpdateInfo(MakePost({.type = PostType::Mix}));
    // The follow press goes out on its own stream as the owner's id and name, and adds nothing to
    // the UI events.
    Press(cell->followOwnerButton->button);
    Press(cell->ownerProfileButton.Get());
    Press(cell->mixLabelObject.Get());
    // Events from the side menu and the tag group come out of the cell's own stream, in order with
    // its button presses.
    sideMenu->events.OnNext(UiEvent::Like);
    tagGroup->events.OnNext(UiEvent::OpenTrendList);
    EXPECT_EQ(follows, (std::vector<std::pair<std::string, std::string>>{{"m-other", "Rina"}}));
    EXPECT_EQ(events, (std::vector<Cell::UiEventData>{{UiEvent::OpenOwnerProfile, 0},
                                                       {UiEvent::OpenOriginPostCollabList, 0},
                                                       {UiEvent::Like, 0},
                                                       {UiEvent::OpenTrendList, 0}}));
    EXPECT_EQ(sideMenu->calls, (std::vector<std::string>{"Setup p1"}));
    a.Dispose();
    b.Dispose();
}

TEST_F(PostRelationGroupItemTest, CollabLabelsShowForMixAndMashupOnly) {
    struct Case {
        PostType type;
        bool collab, mix, mashup;
    } cases[] = {
        {PostType::Mix, true, true, false},
        {PostType::Mashup, true, false, true},
        {PostType::Solo, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        cell->UpdateInfo(MakePost({.type = c.type}));
        EXPECT_EQ(Shown(cell->collaborationInfoRoot), c.collab);
        // With the whole block hidden, the state of the labels inside it does not matter.
        if (!c.collab) continue;
        EXPECT_EQ(Shown(cell->mixLabelRoot), c.mix);
        EXPECT_EQ(Shown(cell->mashupLabelRoot), c.mashup);
    }
    // A shop's mix has no owner and no collab block.
    cell->UpdateInfo(MakeShopPost(pb::PostShopInfo(), PostType::ShopMix));
    EXPECT_FALSE(Shown(cell->collaborationInfoRoot));
}

TEST_F(PostRelationGroupItemTest, AvatarNamesFollowThePageAndTheirRenames) {
    auto first = Picture({"Mio", "Aya"}, {"Orig"});
    auto second = Picture({"Kai"}, {"Base1", "Base2"});
    auto post = MakePost({.type = PostType::Mix, .pictures = {first, second}});
    Engine::Rx::ReactiveProperty<std::int32_t> page{0};
    cell->UpdateInfo(post);
    // The total is passed in separately from the loaded pictures, so the counter can read 12 while
    // only two pictures exist. Pages count from zero, and page 0 is shown as 1/12.
    cell->SetupHorizontal(page, 12);
    EXPECT_EQ(cell->avatarNameText->text(), "Mio, Aya");
    EXPECT_EQ(cell->mixAvatarNameText->text(), "Orig");
    EXPECT_EQ(cell->pagingText->text(), "1/12");

    page.SetValue(1);
    EXPECT_EQ(cell->avatarNameText->text(), "Kai");
    EXPECT_EQ(cell->mixAvatarNameText->text(), "Base1, Base2");
    EXPECT_EQ(cell->pagingText->text(), "2/12");
    // Names are observed as well as read at binding, so a rename of the shown page appears without
    // another UpdateInfo.
    second->postThumbAvatarInfos[0].avatarName.SetValue("Kaito");
    EXPECT_EQ(cell->avatarNameText->text(), "Kaito");
    // The name of a page no longer shown changes nothing.
    first->postThumbAvatarInfos[0].avatarName.SetValue("Mioko");
    EXPECT_EQ(cell->avatarNameText->text(), "Kaito");

    // A page past the loaded pictures shows no names.
    page.SetValue(5);
    EXPECT_EQ(cell->avatarNameText->text(), "");
}

TEST_F(PostRelationGroupItemTest, AMixWhoseOriginIsGoneSaysSo) {
    cell->UpdateInfo(MakePost({.type = PostType::Mix, .pictures = {Picture({"Mio"}, {"Orig"})},
                               .noOrigin = pb::NoPostReasonType::DELETED}));
    // The reason takes the place of the origin's avatar names, even though the picture still
    // carries "Orig". The post's own avatar names are unaffected.
    EXPECT_EQ(cell->mixAvatarNameText->text(), "投稿は削除されました");
    EXPECT_EQ(cell->avatarNameText->text(), "Mio");
}

TEST_F(PostRelationGroupItemTest, DotsAndCounterShowFromTwoPictures) {
    for (int pictures : {1, 2}) {
        SCOPED_TRACE(pictures);
        PostInfo::ThumbInfos infos;
        for (int i = 0; i < pictures; ++i) infos.push_back(Picture({"A"}));
        cell->UpdateInfo(MakePost({.pictures = infos}));
        EXPECT_EQ(Shown(cell->pager), pictures > 1);
        // The counter is hidden through its parent object, so checking the text object itself
        // would miss it.
        EXPECT_EQ(cell->pagingText->transform()->parent()->gameObject()->activeSelf(), pictures > 1);
        // Going from one picture to two on the same cell must add one picture cell, not two.
        EXPECT_EQ(cell->RoomItems().size(), static_cast<std::size_t>(std::max(pictures, 1)));
    }
    Engine::Rx::ReactiveProperty<std::int32_t> page{0};
    cell->SetupHorizontal(page, 2);
    EXPECT_EQ(cell->pagingText->text(), "1/2");
}

TEST_F(PostRelationGroupItemTest, PictureCellsAreMadeOncePerIndexAsPicturesArrive) {
    // The post announces three pictures but only one has loaded, and cells are made for the loaded
    // list.
    auto post = MakePost({.pictures = {Picture({"A"})}, .thumbCount = 3});
    cell->UpdateInfo(post);
    ASSERT_EQ(cell->RoomItems().size(), 1u);
    auto* firstCell = cell->RoomItems()[0].Get();
    // The empty middle entry still gets a cell, which keeps cell indices equal to picture indices.
    // The first cell must be the same object as before.
    post->thumbInfos.SetValue({post->thumbInfos.Value()[0], nullptr, Picture({"C"})});
    ASSERT_EQ(cell->RoomItems().size(), 3u);
    EXPECT_EQ(cell->RoomItems()[0].Get(), firstCell);
    EXPECT_NE(cell->GetDecoCanvas(2), nullptr);
    // With three cells the valid indices are 0 to 2, and both sides of that range throw.
    EXPECT_THROW(cell->GetDecoCanvas(3), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(cell->GetDecoCanvas(-1), Engine::ArgumentOutOfRangeException);
    // Another post with fewer pictures keeps the cells.
    cell->UpdateInfo(MakePost({.id = "p2"}));
    EXPECT_EQ(cell->RoomItems().size(), 3u);
}

TEST_F(PostRelationGroupItemTest, APostWithoutOwnerShowsNeitherOwnerNorCaptionNorCollab) {
    // The type, body and tags would each fill a block of their own, so only the missing owner can
    // be what hides them.
    cell->UpdateInfo(MakePost({.type = PostType::Mix, .owner = std::nullopt, .body = "hello", .tags = {"a"}}));
    EXPECT_FALSE(Shown(cell->userInfoRoot));
    EXPECT_FALSE(Shown(cell->foldCaptionRoot));
    EXPECT_FALSE(Shown(cell->scrollCaptionRoot));
    EXPECT_FALSE(Shown(cell->collaborationInfoRoot));
    // The post still counts as bound although most of its blocks are hidden.
    EXPECT_EQ(cell->CurrentPostId, "p1");
    // A null post keeps what is shown.
    cell->UpdateInfo(nullptr);
    EXPECT_EQ(cell->CurrentPostId, "p1");
}

TEST_F(PostRelationGroupItemTest, TheFoldedCaptionOffersReadMoreOnlyWhenSomethingIsLeftOut) {
    // Read more depends on what the folded view leaves out, either body text or tags. Four tags of
    // eight letters are too many even beside a two-letter body, while two short ones fit.
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> tags;
        bool captionShown;
        bool readMore;
    } cases[] = {
        {"short body and tags that fit", "hello", {"a", "b"}, true, false},
        {"tags only", "", {"a"}, true, false},
        {"too many tags", "hi", {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd"}, true, true},
        {"a long body", std::string(200, 'x'), {}, true, true},
        {"nothing", "", {}, false, false},
    };
    // Each case needs a new post id, because the caption is not rebuilt when the same post is
    // bound again.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell->UpdateInfo(MakePost({.id = "c" + std::to_string(++id), .body = c.body, .tags = c.tags}));
        EXPECT_EQ(Shown(cell->foldCaptionRoot), c.captionShown);
        EXPECT_FALSE(Shown(cell->scrollCaptionRoot));
        if (!c.captionShown) continue;
        EXPECT_EQ(Shown(cell->readMoreFoldCaptionButtons[0]), c.readMore);
        // The unfolded text always holds the full body, including when the folded one is cut.
        EXPECT_EQ(cell->scrollCaptionBodyText->text(), c.body);
        if (c.body.size() > 100) {
            // A cut body differs from the original and ends in three dots.
            EXPECT_NE(cell->foldCaptionBodyText->text(), c.body);
            EXPECT_TRUE(cell->foldCaptionBodyText->text().ends_with("..."));
        }
    }
}

TEST_F(PostRelationGroupItemTest, ReadMoreUnfoldsTheCurtainFoldsAndTheSamePostKeepsItsCaption) {
    auto post = MakePost({.body = std::string(200, 'x'), .tags = {"summer"}});
    cell->UpdateInfo(post);
    Press(cell->readMoreFoldCaptionButtons[0].Get());
    EXPECT_FALSE(cell->IsCaptionFolded().Value());
    EXPECT_TRUE(Shown(cell->scrollCaptionRoot));
    EXPECT_TRUE(Shown(cell->scrollCaptionCurtainButton));
    EXPECT_FALSE(Shown(cell->foldCaptionRoot));
    // The tag group gives way while the caption is unfolded and comes back when the curtain is
    // pressed.
    EXPECT_FALSE(tagGroup->shown);
    Press(cell->scrollCaptionCurtainButton.Get());
    EXPECT_TRUE(Shown(cell->foldCaptionRoot));
    EXPECT_TRUE(tagGroup->shown);

    Press(cell->readMoreFoldCaptionButtons[0].Get());
    // The body is changed inside the same post object, so the id stays the same and the old
    // caption has to survive the next binding.
    post->captionBody = "changed";
    cell->UpdateInfo(post);
    // Rebinding folds again but does not rebuild the caption of the same post.
    EXPECT_TRUE(cell->IsCaptionFolded().Value());
    EXPECT_EQ(cell->scrollCaptionBodyText->text(), std::string(200, 'x'));
    cell->UpdateInfo(MakePost({.id = "p2", .body = "changed"}));
    EXPECT_EQ(cell->scrollCaptionBodyText->text(), "changed");
}

TEST_F(PostRelationGroupItemTest, CaptionTapsComeOutAsTagNames) {
    std::vector<std::string> tags;
    auto subscription = cell->OnTapTagObservable().Subscribe([&](const std::string& tag) { tags.push_back(tag); });
    cell->UpdateInfo(MakePost({.tags = {"summer"}}));
    const auto& texts = cell->foldCaptionHashtagGroup->HashtagTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The button sits on the same object as the tag's text. What comes out is the plain tag name
    // as the post holds it.
    Press(texts[0]->gameObject()->GetComponent<Tamsine::UI::ExButton>());
    EXPECT_EQ(tags, (std::vector<std::string>{"summer"}));
    subscription.Dispose();
}

TEST_F(PostRelationGroupItemTest, CaptionsFromOtherUsersAreBounded) {
    // Both limits are exceeded at once: 40 tags are cut to 30, and each of 150 letters to 100. The
    // body is cut from 1500 to 1000.
    std::vector<std::string> many(40, std::string(150, 't'));
    const std::string body = std::string(1500, 'b');
    EXPECT_EQ(Engine::Length16(Cell::CaptionBodyOf(body)), 1000);
    // Text below the limit comes back unchanged, including characters that take several bytes.
    EXPECT_EQ(Cell::CaptionBodyOf("日本語"), "日本語");
    const auto tags = Cell::CaptionTagsOf(many);
    ASSERT_EQ(tags.size(), 30u);
    EXPECT_EQ(tags[0].size(), 100u);
}

TEST_F(PostRelationGroupItemTest, TheScrollingCaptionFollowsItsContentHeightUpToItsMaximum) {
    cell->scrollCaptionMaxHeight = 200;
    // The test sets the content's height itself rather than through its fitter.
    Engine::Object::DestroyImmediate(
        cell->scrollCaptionContentRectTransform->gameObject()->GetComponent<Engine::ContentSizeFitter>());
    // A content height of 120 is used as it is, while 500 stops at the maximum of 200. The height
    // is picked up on a clock tick, so it is read after Advance.
    for (float height : {120.0f, 500.0f}) {
        cell->scrollCaptionContentRectTransform->SetSizeDelta({600, height});
        clock.Advance();
        EXPECT_FLOAT_EQ(cell->scrollCaptionLayoutElement->preferredHeight(), std::min(200.0f, height));
    }
}

// Leaves the end time unset, which makes the sale open-ended until a test sets one.
pb::PostShopInfo Shop() {
    pb::PostShopInfo shop;
    shop.set_shop_id("shop-7");
    shop.set_shop_name("Summer Shop");
    shop.set_start_time(1767225600000);  // 2026-01-01T00:00:00Z
    return shop;
}

TEST_F(PostRelationGroupItemTest, TheShopBlockShowsTheSalePeriodAndTakesTheUserToTheShop) {
    std::vector<std::string> shops;
    auto subscription = cell->GotoShopObservable().Subscribe([&](const std::string& id) { shops.push_back(id); });
    auto shop = Shop();
    cell->UpdateInfo(MakeShopPost(shop));
    // The expected text is built with the same helpers the app provides, so the test does not
    // depend on a fixed date format.
    const std::string start = Tamsine::TimeExtension::FormatDateTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(1767225600000));
    // Without an end time the period stops after the dash instead of showing a date.
    EXPECT_EQ(cell->shopTermText->text(), "販売期間 :  " + start + " - ");
    EXPECT_TRUE(Shown(cell->shopInfoRoot));
    EXPECT_TRUE(Shown(cell->headerShopBadge));
    EXPECT_EQ(cell->shopTitleText->text(), "Summer Shop");
    Press(cell->gotoShopButton.Get());
    EXPECT_EQ(shops, (std::vector<std::string>{"shop-7"}));

    // Exactly one day after the start, since the times are in milliseconds and differ by
    // 86,400,000.
    shop.set_end_time(1767312000000);
    cell->UpdateInfo(MakeShopPost(shop));
    EXPECT_EQ(cell->shopTermText->text(), "販売期間 :  " + start + " - " +
                                              Tamsine::TimeExtension::FormatDateTime(
                                                  Tamsine::TimeUtility::ServerTimeToUtcDateTime(1767312000000)));
    // Times no date can hold show as nothing.
    EXPECT_EQ(Cell::ShopTermOf(INT64_MAX, INT64_MIN), "販売期間 :   - ");
    // A post without a shop has to hide the block left by the one before.
    cell->UpdateInfo(MakePost({}));
    EXPECT_FALSE(Shown(cell->shopInfoRoot));
    subscription.Dispose();
}

TEST_F(PostRelationGroupItemTest, ShopBadgesGoByTheirType) {
    auto badge = [](pb::ShopBadgeType type, int rate = 0) {
        pb::ShopBadge item;
        item.set_badge_type(type);
        item.set_rate(rate);
        return item;
    };
    // Counts the active badges created from the list. The rate bonus badge is left out because it
    // belongs to the cell and may sit under the same parent.
    auto made = [&] {
        int count = 0;
        for (std::size_t i = 0; i < cell->shopBadgeRoot->childCount(); ++i) {
            auto* child = cell->shopBadgeRoot->GetChild(i)->gameObject();
            if (child->activeSelf() && child->GetComponent<Tamsine::UI::ShopBadgeItem>() &&
                child != cell->rateBonusBadge->gameObject())
                ++count;
        }
        return count;
    };
    auto shop = Shop();
    *shop.add_badge_list() = badge(pb::LAST_DAY);
    cell->UpdateInfo(MakeShopPost(shop));
    // The badge is made but its row stays hidden without a double gacha or a bonus.
    EXPECT_EQ(made(), 1);
    EXPECT_FALSE(Shown(cell->shopBadgeRoot));

    *shop.add_badge_list() = badge(pb::SPIN_BONUS_UP, 15);
    *shop.add_badge_list() = badge(pb::DISCOUNT, 100);
    *shop.add_badge_list() = badge(pb::ENABLE_RENTAL);
    // The wish icon follows this field of the shop and not an entry in the badge list.
    shop.set_contains_wished_item(true);
    cell->UpdateInfo(MakeShopPost(shop));
    clock.Advance();
    // Still one, for the last-day badge: the three new types switch on badges the cell already
    // has, and the badge from the first binding is not counted a second time.
    EXPECT_EQ(made(), 1);
    EXPECT_TRUE(Shown(cell->shopBadgeRoot));
    EXPECT_TRUE(Shown(cell->rateBonusBadge));
    // The rate is given in tenths, so 15 reads as x1.5.
    EXPECT_EQ(cell->rateBonusBadge->rateBonusText->text(), "BONUS x1.5");
    EXPECT_TRUE(Shown(cell->rentalBadge));
    EXPECT_TRUE(Shown(cell->headerDiscountBadge));
    // A discount of 100 is worded as free of charge instead of a percentage.
    EXPECT_EQ(cell->headerDiscountBadge->text->text(), "無料");
    EXPECT_TRUE(Shown(cell->shopWishIcon));

    // With no badges left, the double gacha flag alone must keep the row visible, while the
    // discount badge from the previous binding disappears.
    shop.clear_badge_list();
    shop.set_is_gacha_w(true);
    cell->UpdateInfo(MakeShopPost(shop));
    clock.Advance();
    EXPECT_EQ(made(), 0);
    EXPECT_TRUE(Shown(cell->shopBadgeRoot));
    EXPECT_TRUE(Shown(cell->gachaWInfoRoot));
    EXPECT_FALSE(Shown(cell->headerDiscountBadge));
}

TEST_F(PostRelationGroupItemTest, TheLikeEffectCountsUpOnlyAGrowingCountAndHidesWhenDone) {
    cell->UpdateInfo(MakePost({}));
    // An equal count and a falling one both leave the effect hidden.
    for (auto [prev, current] : {std::pair<std::int64_t, std::int64_t>{5, 5}, {6, 5}}) {
        cell->PlayLikeEffectIfIncrease(prev, current);
        EXPECT_FALSE(Shown(cell->likeEffectAnim));
    }
    cell->PlayLikeEffectIfIncrease(5, 8);
    EXPECT_TRUE(Shown(cell->likeEffectAnim));
    // The effect shows the difference, 8 - 5 = 3, and not the new total.
    EXPECT_EQ(cell->likeEffectCountText->text(), "<size=-4>+</size>3");
    clock.AdvanceSeconds(1.5);
    EXPECT_FALSE(Shown(cell->likeEffectAnim));

    cell->PlayLikeEffectIfIncrease(0, 12345);
    // Large differences are shortened in units of ten thousand with one decimal, so 12345 becomes
    // 1.2.
    EXPECT_EQ(cell->likeEffectCountText->text(), "<size=-4>+</size>1.2万");
    // Binding another post hides a running effect.
    cell->UpdateInfo(MakePost({.id = "p2"}));
    EXPECT_FALSE(Shown(cell->likeEffectAnim));
    // The difference between these two does not fit in a signed 64-bit integer. Only the effect
    // being shown is checked, not its text.
    cell->PlayLikeEffectIfIncrease(INT64_MIN, INT64_MAX);
    EXPECT_TRUE(Shown(cell->likeEffectAnim));
}

TEST_F(PostRelationGroupItemTest, APreviewShowsTheOutfitUnderTheEmptyId) {
    auto owner = MakeOwner({.mid = "m-self", .isSelf = true, .following = std::nullopt, .followed = std::nullopt});
    Engine::Rx::ReactiveProperty<Engine::Color> footer{Engine::Color(1, 0, 0, 1)};
    // A preview has no post behind it, so the colour, type, owner and both name lists are passed
    // in directly. The three empty arguments leave the picture inputs unset.
    cell->UpdateInfoForPreview(std::nullopt, std::nullopt, std::nullopt, Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>(footer),
                               PostType::Mix, &owner->Basic(), {"Mio", "Aya"}, {"Orig"}, true, true);
    EXPECT_EQ(cell->CurrentPostId, "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(cell->RoomItems().size(), 1u);
    EXPECT_EQ(cell->avatarNameText->text(), "Mio, Aya");
    EXPECT_EQ(cell->mixAvatarNameText->text(), "Orig");
    EXPECT_TRUE(Shown(cell->mixLabelObject));
    EXPECT_FALSE(Shown(cell->mashupLabelObject));
    // The owner is the user, so there is nobody to follow. Caption, shop block and dots stay
    // hidden as well, since a preview supplies no data for them.
    EXPECT_FALSE(Shown(cell->followOwnerButton));
    EXPECT_FALSE(Shown(cell->foldCaptionRoot));
    EXPECT_FALSE(Shown(cell->shopInfoRoot));
    EXPECT_FALSE(Shown(cell->pager));
    EXPECT_TRUE(Shown(cell->rentalPostIcon));
    EXPECT_EQ(sideMenu->calls.back(), "SetupPreview 2 multi");
    EXPECT_EQ(tagGroup->calls.back(), "SetupForPreview");
}

TEST_F(PostRelationGroupItemTest, TheForceHideFlagFadesHeaderAndFooterAndStopsTheirTouches) {
    Engine::Rx::ReactiveProperty<bool> hide{false};
    cell->Setup(Engine::Rx::ReadOnlyReactiveProperty<bool>(hide));
    hide.SetValue(true);
    // Touches stop as soon as the flag changes, before the clock has moved, so a header that is
    // still fading no longer takes them.
    EXPECT_FALSE(cell->headerCanvasGroup->blocksRaycasts());
    clock.AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(cell->headerCanvasGroup->alpha(), 0);
    EXPECT_FLOAT_EQ(cell->footerCanvasGroup->alpha(), 0);
    hide.SetValue(false);
    clock.AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(cell->footerCanvasGroup->alpha(), 1);
    // Clearing the flag has to restore the touches as well as the alpha, or the footer would be
    // visible but dead.
    EXPECT_TRUE(cell->footerCanvasGroup->blocksRaycasts());
}

}  // namespace
}  // namespace PostCellTesting
