/*
 * Drives the profile screen by taps, reactive values, scrolling and clock time, and compares the
 * texts, heights, active objects and events that follow. Most tests add rows, open the screen,
 * assert that the wanted cell exists and then act on it; the link text rule is also tested
 * directly, without a screen. Where a check comes straight after SetValue, the change has to show
 * at once, while checks on heights after a change follow a Settle so that layout can run.
 * Listeners capture local counters by reference, so they must not fire after the test body has
 * ended.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ProfileViewFixture.h"
#include "app/avatar/AvatarInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/profile/ProfileAvatarUiGroup.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileFanListItem.h"
#include "app/ui/profile/ProfileLinkListItem.h"
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostItem.h"
#include "app/ui/profile/ProfilePostPlaceholderItems.h"
#include "app/ui/profile/ProfilePostTabListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Utf16.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace ProfileViewTesting {
namespace {


// About ten lines of the card's text: far taller than the fold.
std::string LongComment() {
    std::string text;
    // Twelve equal lines, each closed by a line break, so the whole text ends with one too. The
    // unfolded card is compared with this exact string.
    for (int i = 0; i < 12; ++i) text += "今日は新しいコーデを投稿しました。よろしくお願いします！\n";
    return text;
}

class ProfileViewTest : public ProfileViewFixture {};

TEST_F(ProfileViewTest, AShortSelfIntroductionShowsWholeWithoutTheFoldButton) {
    card.comment.SetValue("よろしくお願いします");
    rows.Add(ContentRow());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileContentListItem* content = FirstCell<ProfileContentListItem>();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->IsFoldButtonShown());
    EXPECT_EQ(content->commentText->text(), "よろしくお願いします");
    // The view's own shortcut to the card has to give the same cell as the search through the
    // list.
    EXPECT_EQ(view->ContentListItem(), content);
}

TEST_F(ProfileViewTest, ALongSelfIntroductionFoldsAt145UnitsAndUnfoldsAndFoldsAgainOnTaps) {
    card.comment.SetValue(LongComment());
    rows.Add(ContentRow());
    // Thirty posts make ten rows under the card, which gives the list room to scroll later in the
    // test.
    AddPostRows(30);
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileContentListItem* content = FirstCell<ProfileContentListItem>();
    ASSERT_NE(content, nullptr);
    Tamsine::UI::ExTmpText* text = content->commentText.Get();
    ASSERT_TRUE(content->IsFoldButtonShown());
    EXPECT_EQ(content->commentFoldButtonText->text(), ProfileContentListItem::FoldedText);
    // The fold is judged by measured height and by the dots at the end, not by a fixed number of
    // characters, so the test does not depend on where the cut falls.
    EXPECT_LE(text->preferredHeight(), content->maxCommentHeight);
    EXPECT_TRUE(text->text().ends_with("...")) << text->text();
    // Remembered for two comparisons: the unfolded card must be clearly taller, and folding again
    // must return to exactly this height.
    const float foldedHeight = HeightOf(content);

    Tap(content->commentFoldButton.Get());
    Settle();
    EXPECT_EQ(text->text(), LongComment());
    EXPECT_GT(text->preferredHeight(), content->maxCommentHeight);
    EXPECT_EQ(content->commentFoldButtonText->text(), ProfileContentListItem::UnfoldedText);
    EXPECT_GT(HeightOf(content), foldedHeight + 100) << "the card is measured again";

    // Folding from further down the list brings it back to the top.
    view->ScrollListView()->Scroller()->SetNormalizedPosition(0.05f);
    Settle();
    // Without this check the final test for offset 0 could pass on a list that had not moved.
    ASSERT_GT(view->ScrollListView()->Scroller()->ScrollOffset(), 0);
    Tap(content->commentFoldButton.Get());
    Settle();
    EXPECT_TRUE(text->text().ends_with("..."));
    EXPECT_EQ(content->commentFoldButtonText->text(), ProfileContentListItem::FoldedText);
    EXPECT_FLOAT_EQ(HeightOf(content), foldedHeight);
    EXPECT_FLOAT_EQ(view->ScrollListView()->Scroller()->ScrollOffset(), 0);
}

TEST_F(ProfileViewTest, AnUnfoldedCardReboundToAnotherProfileFoldsWithoutDisturbingTheList) {
    card.comment.SetValue(LongComment());
    rows.Add(ContentRow());
    AddPostRows(12);
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileContentListItem* content = FirstCell<ProfileContentListItem>();
    ASSERT_NE(content, nullptr);
    Tap(content->commentFoldButton.Get());
    // Makes sure the card really is unfolded; otherwise finding it folded after the reload would
    // prove nothing.
    ASSERT_FALSE(content->IsCommentFolded().Value());

    // The next profile shown in the same screen: its card reuses the cell.
    Engine::Rx::ReactiveProperty<std::string> otherComment{LongComment() + "別の人です"};
    auto other = ContentRow();
    // Only the introduction is replaced. Name, id and counts still come from the shared `card`.
    other->comment = otherComment;
    Rows next;
    next.Add(other);
    view->ReloadView(next);
    Settle();
    // Looked up again because the reload decides which cell carries the new row. The data check
    // below confirms that it is bound to the other profile.
    ProfileContentListItem* shown = FirstCell<ProfileContentListItem>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CurrentData(), other);
    EXPECT_TRUE(shown->IsCommentFolded().Value());
    EXPECT_TRUE(shown->commentText->text().ends_with("..."));
    // The new collection holds one row, so the folding during the rebind must leave neither old
    // rows nor extra ones behind.
    EXPECT_EQ(view->ScrollListView()->DataCount(), 1);
}

TEST_F(ProfileViewTest, TheCardFollowsNameCountsAndANewSelfIntroductionFoldedAgain) {
    card.comment.SetValue(LongComment());
    card.followers.SetValue(12345);
    rows.Add(ContentRow());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileContentListItem* content = FirstCell<ProfileContentListItem>();
    ASSERT_NE(content, nullptr);
    // 12345 is 1.2345 units of ten thousand, shown with one decimal as 1.2万. The post count of 40
    // is below that unit and appears as it is.
    EXPECT_EQ(content->followerCountText->text(), "1.2万");
    EXPECT_EQ(content->postCountText->text(), "40");
    EXPECT_EQ(content->userIdText->text(), "@rina_01");
    Tap(content->commentFoldButton.Get());
    ASSERT_FALSE(content->IsCommentFolded().Value());

    // All three values change before one Settle, so the card has to cope with several updates in
    // the same pass.
    card.followers.SetValue(-3);
    card.name.SetValue("<b>Mio</b>");
    card.comment.SetValue("短い");
    Settle();
    EXPECT_EQ(content->followerCountText->text(), "0") << "a negative count from the server shows as none";
    EXPECT_EQ(content->userNameText->text(), "<b>Mio</b>");
    EXPECT_FALSE(content->userNameText->supportRichText()) << "another user's name is plain text";
    // The folded state and the button are separate. A new introduction resets the state to folded
    // even when it is too short to need the button.
    EXPECT_TRUE(content->IsCommentFolded().Value());
    EXPECT_FALSE(content->IsFoldButtonShown());

    std::vector<std::string> asked;
    auto listening = view->OnFollowerListObs().Subscribe([&](const std::string& name) { asked.push_back(name); });
    Tap(content->followerListButton.Get());
    // The event carries the name current at the tap, with its angle brackets intact, not the one
    // the card was first bound to.
    EXPECT_EQ(asked, (std::vector<std::string>{"<b>Mio</b>"}));
    listening.Dispose();
}

TEST_F(ProfileViewTest, AvatarsGivenBeforeTheCardExistsShowInTheGroupWithAsManySlots) {
    // Each name is a property held by the test, so an avatar can be renamed after it has been
    // shown.
    std::vector<Engine::Rx::ReactiveProperty<std::string>> names;
    names.emplace_back(std::string("Aoi"));
    names.emplace_back(std::string("Ren"));
    std::vector<std::shared_ptr<Tamsine::AvatarInfo>> two;
    for (int i = 0; i < 2; ++i)
        two.push_back(std::make_shared<Tamsine::AvatarInfo>(i + 1, Engine::Texture2D::Create(8, 8), TexturePtr(), names[static_cast<std::size_t>(i)]));
    rows.Add(ContentRow());
    // OpenProfile is not used here because it loads the rows at once. The avatars have to be
    // handed over between opening the view and ReloadView, before the card's cell exists.
    view = OpenLayer<ProfileView>(Tamsine::SubLayerType::ProfileView, Tamsine::LayerType::Back);
    ASSERT_NE(view, nullptr);
    view->SetupAvatarInfo(two);
    view->ReloadView(rows);
    Settle();
    ProfileContentListItem* content = FirstCell<ProfileContentListItem>();
    ASSERT_NE(content, nullptr);
    ProfileAvatarUiGroup* shown = nullptr;
    for (const auto& group : content->avatarUiGroups)
        if (group->gameObject()->activeSelf()) {
            // `shown` is still null at the first active group; a second active one would find it
            // set and fail here.
            EXPECT_EQ(shown, nullptr) << "one group at a time";
            shown = group.Get();
        }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Count(), 2);
    EXPECT_EQ(shown->avatarUiList[1].nameText->text(), "Ren");
    // Compares addresses, so the slot must show the very texture of the first avatar and not a
    // copy.
    EXPECT_EQ(shown->avatarUiList[0].image->texture(), two[0]->thumbTex.get());
    names[1].SetValue("Ren2");
    // There is no Settle in between: the label has to change within SetValue itself.
    EXPECT_EQ(shown->avatarUiList[1].nameText->text(), "Ren2") << "a rename shows at once";
    const float withAvatars = HeightOf(content);

    // More avatars than any group holds show none, and the card gives their room back.
    std::vector<std::shared_ptr<Tamsine::AvatarInfo>> many;
    // Nine avatars exceed every group. Their ids start at 10 and so stay clear of 1 and 2 used
    // above, and they need no textures because none is drawn.
    for (int i = 0; i < 9; ++i) many.push_back(std::make_shared<Tamsine::AvatarInfo>(i + 10, TexturePtr(), TexturePtr(), names[0]));
    view->SetupAvatarInfo(many);
    Settle();
    for (const auto& group : content->avatarUiGroups) EXPECT_FALSE(group->gameObject()->activeSelf());
    // Hiding the groups is not enough; the row must also be measured again and come out lower than
    // with two avatars.
    EXPECT_LT(HeightOf(content), withAvatars);
    for (auto& info : two) info->Dispose();
    for (auto& info : many) info->Dispose();
}

// One input with its expected outcome. `name` becomes the ending of the test's name, and `text`
// and `opensDirectly` are read only when the count is not zero.
struct LinkCase {
    const char* name;
    std::string firstLink;
    std::int32_t count;
    const char* text;
    bool opensDirectly;
};

class ProfileLinkRowTest : public ProfileViewFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ProfileLinkRowTest, TheRowShowsTheFirstLinkAndOpensItOrTheSheet) {
    const LinkCase& c = GetParam();
    rows.Add(LinkRow(c.firstLink, c.count));
    rows.Add(PlainRow<ProfilePostNoneListItemData>());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileLinkListItem* link = FirstCell<ProfileLinkListItem>();
    ASSERT_NE(link, nullptr);
    int details = 0;
    auto listening = view->OnLinkDetailObs().Subscribe([&](Engine::Rx::Unit) { ++details; });
    // With no links the root object is inactive and the row has collapsed, so there is nothing to
    // tap and the case ends here.
    if (c.count == 0) {
        EXPECT_FALSE(link->rootObj->activeSelf());
        EXPECT_FLOAT_EQ(HeightOf(link), 0) << "no links take no height";
        return;
    }
    EXPECT_TRUE(link->rootObj->activeSelf());
    EXPECT_GT(HeightOf(link), 0);
    EXPECT_EQ(link->linkText->text(), c.text);
    Tap(link->linkButton.Get());
    const auto& opened = Engine::Platform::Browser::Instance().Opened();
    // The two outcomes exclude each other: a single link goes to the browser with its full
    // address, even if the label is shortened, while several links only raise the detail event.
    if (c.opensDirectly) {
        EXPECT_EQ(opened, (std::vector<std::string>{c.firstLink}));
        EXPECT_EQ(details, 0);
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(details, 1);
    }
    listening.Dispose();
}

// For one link the label is cut to 25 units: the 20 of the address up to the last slash, "pl", and
// three dots. For three links the label names the first and counts the rest, 3 - 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    LinkCounts, ProfileLinkRowTest,
    ::testing::Values(LinkCase{"None", "", 0, "", false},
                      LinkCase{"One", "https://example.com/plumetta/rina/profile", 1, "https://example.com/pl...", true},
                      LinkCase{"Three", "https://example.com/a", 3, "https://example.com/a 他2件", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(ProfileLinkTextTest, CountsFromTheServerAreCheckedBeforeTheyAreShown) {
    struct Case {
        std::int32_t count;
        const char* text;
    };
    // Zero and negative counts give an empty text. The largest count gives 2147483647 - 1 =
    // 2147483646 others, and the smallest must be turned away before the subtraction, since taking
    // 1 from it would overflow. The largest case is also 30 units long and still whole, so the
    // limit of 25 applies to the link and not to the suffix.
    for (const Case& c : {Case{-5, ""}, Case{0, ""}, Case{1, "https://a.example"},
                          Case{std::numeric_limits<std::int32_t>::max(), "https://a.example 他2147483646件"},
                          Case{std::numeric_limits<std::int32_t>::min(), ""}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ProfileLinkListItem::LinkTextOf("https://a.example", c.count, 25), c.text);
    }
    // The cut keeps whole characters: an emoji is never split.
    const std::string shortened = ProfileLinkListItem::LinkTextOf("https://example.com/😀😀😀😀😀😀😀😀", 1, 25);
    EXPECT_EQ(shortened, "https://example.com/😀...");
    EXPECT_LE(Engine::Length16(shortened), 25);
}

TEST_F(ProfileViewTest, OneLinkThatIsNoWebAddressIsRefusedAndALaterLinkChangeResizesTheRow) {
    rows.Add(LinkRow("javascript:alert(1)", 1));
    rows.Add(PlainRow<ProfilePostNoneListItemData>());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileLinkListItem* link = FirstCell<ProfileLinkListItem>();
    ASSERT_NE(link, nullptr);
    Tap(link->linkButton.Get());
    // The count of 1 would normally open the link directly, so an empty list shows that the
    // address itself was rejected.
    EXPECT_TRUE(Engine::Platform::Browser::Instance().Opened().empty());

    // The row follows its properties after binding: a count of 0 collapses it, and the later count
    // of 2 has to give it height again without a reload.
    linkCount.SetValue(0);
    Settle();
    EXPECT_FLOAT_EQ(HeightOf(link), 0);
    firstLink.SetValue("https://example.com/b");
    linkCount.SetValue(2);
    Settle();
    EXPECT_GT(HeightOf(link), 0);
    EXPECT_EQ(link->linkText->text(), "https://example.com/b 他1件");
    // With several links a tap leads to the sheet, so the row holds no single address to open.
    EXPECT_TRUE(link->CurrentUrl().empty());
}

TEST_F(ProfileViewTest, TheFollowButtonsFollowTheLabelTable) {
    rows.Add(ButtonsRow());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileOtherUserButtonListItem* buttons = FirstCell<ProfileOtherUserButtonListItem>();
    ASSERT_NE(buttons, nullptr);
    // `following` alone decides which buttons show, while `followed` only picks between the two
    // labels of that state.
    struct Row {
        bool following, followed;
        bool followShown;
        const char* label;
    };
    // The order matters for the end of the test: the last entry leaves `following` true, so the
    // unfollow button is visible for the tap below.
    for (const Row& row : {Row{false, false, true, "フォローする"}, Row{false, true, true, "フォローバック"},
                           Row{true, false, false, "フォロー中"}, Row{true, true, false, "相互フォロー"}}) {
        SCOPED_TRACE(row.label);
        followingRp.SetValue(row.following);
        followedRp.SetValue(row.followed);
        EXPECT_EQ(buttons->followButton->gameObject()->activeSelf(), row.followShown);
        EXPECT_EQ(buttons->unfollowButton->gameObject()->activeSelf(), !row.followShown);
        EXPECT_EQ(buttons->presentButton->gameObject()->activeSelf(), !row.followShown);
        EXPECT_TRUE(buttons->messageButton->gameObject()->activeSelf());
        // Reads the label of whichever button is visible in this state.
        const auto& label = row.followShown ? buttons->followButtonText : buttons->unfollowButtonText;
        EXPECT_EQ(label->text(), row.label);
    }
    std::vector<Engine::RectTransform*> anchors;
    auto listening = view->OnUnfollowObs().Subscribe(
        [&](const Engine::ObjectRef<Engine::RectTransform>& anchor) { anchors.push_back(anchor.Get()); });
    Tap(buttons->unfollowButton.Get());
    ASSERT_EQ(anchors.size(), 1u);
    // The event hands over the rectangle that an overlay is to be placed against, and it must be
    // the row's own target and not the button.
    EXPECT_EQ(anchors[0], buttons->overlayTargetRect.Get());
    listening.Dispose();
}

TEST_F(ProfileViewTest, TheFanRowShowsTheJoinButtonOrTheMarkOfTheStatus) {
    Engine::Rx::ReactiveProperty<pb::FanclubJoinStatus::Enum> status{pb::FanclubJoinStatus::NONE};
    auto row = PlainRow<ProfileFanListItemData>();
    row->FanStatus = status;
    rows.Add(row);
    ASSERT_NE(OpenProfile(), nullptr);
    ProfileFanListItem* fan = FirstCell<ProfileFanListItem>();
    ASSERT_NE(fan, nullptr);
    int joins = 0;
    auto listening = view->OnFanJoinObs().Subscribe([&](Engine::Rx::Unit) { ++joins; });
    // Tapped while the status is still NONE, the only one of the three in which the join button is
    // visible.
    Tap(fan->joinButton.Get());
    EXPECT_EQ(joins, 1);
    // Each status must show its own object and hide the other two. NONE comes last, so the way
    // back from joined to the button is covered as well.
    for (auto shown : {pb::FanclubJoinStatus::PENDING, pb::FanclubJoinStatus::JOINED, pb::FanclubJoinStatus::NONE}) {
        status.SetValue(shown);
        EXPECT_EQ(fan->joinButton->gameObject()->activeSelf(), shown == pb::FanclubJoinStatus::NONE);
        EXPECT_EQ(fan->requested->activeSelf(), shown == pb::FanclubJoinStatus::PENDING);
        EXPECT_EQ(fan->joined->activeSelf(), shown == pb::FanclubJoinStatus::JOINED);
    }
    listening.Dispose();
}

TEST_F(ProfileViewTest, TheMixedTabHidesTheFiltersAndMyPostRestoresTheFilterChosenBefore) {
    rows.Add(PlainRow<ProfilePostTabListItemData>());
    rows.Add(PlainRow<ProfilePostNoneListItemData>());
    ASSERT_NE(OpenProfile(), nullptr);
    ProfilePostTabListItem* tab = FirstCell<ProfilePostTabListItem>();
    ASSERT_NE(tab, nullptr);
    ProfilePostFilterItem* filters = tab->filterItem.Get();
    std::vector<FilterType> seen;
    // Subscribing delivers the current value at once, which is why the recorded list starts with
    // ALL before anything is chosen.
    auto listening = view->TabTypeRp().Subscribe([&](FilterType type) { seen.push_back(type); });
    ASSERT_EQ(filters->toggles.size(), 4u);
    EXPECT_EQ(filters->toggles[0].postType, pb::GetPostListRequest_FilterType_ALL);
    EXPECT_EQ(filters->toggles[1].postType, pb::GetPostListRequest_FilterType_SOLO);
    EXPECT_EQ(filters->toggles[2].postType, pb::GetPostListRequest_FilterType_MIX);
    EXPECT_EQ(filters->toggles[3].postType, pb::GetPostListRequest_FilterType_MASH_UP);
    // Taken with the filters visible, to compare against the row without them and after they
    // return.
    const float withFilters = HeightOf(tab);

    // Switching one filter on must switch the former one off, so that exactly one choice is left
    // to restore later.
    filters->toggles[1].toggle->SetIsOn(true);
    EXPECT_TRUE(filters->toggles[1].toggle->isOn());
    EXPECT_FALSE(filters->toggles[0].toggle->isOn());
    tab->SelectMainTab(ProfilePostTabListItem::MainTabType::Mixed);
    Settle();
    EXPECT_FALSE(filters->gameObject()->activeSelf());
    EXPECT_LT(HeightOf(tab), withFilters);
    tab->SelectMainTab(ProfilePostTabListItem::MainTabType::MyPost);
    Settle();
    EXPECT_TRUE(filters->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(HeightOf(tab), withFilters);
    // The four values are the start value ALL, SOLO from the toggle, MIX_OTHER from the mixed tab,
    // and SOLO again on return. A further publish of the same value at any step would make the
    // list longer and fail.
    EXPECT_EQ(seen, (std::vector<FilterType>{pb::GetPostListRequest_FilterType_ALL, pb::GetPostListRequest_FilterType_SOLO,
                                             pb::GetPostListRequest_FilterType_MIX_OTHER,
                                             pb::GetPostListRequest_FilterType_SOLO}));

    // A type no toggle carries leaves the row as it is.
    filters->SelectToggle(pb::GetPostListRequest_FilterType_MIX_OTHER);
    EXPECT_EQ(view->TabTypeRp().Value(), pb::GetPostListRequest_FilterType_SOLO);
    EXPECT_TRUE(filters->toggles[1].toggle->isOn());
    listening.Dispose();
}

TEST_F(ProfileViewTest, APinnedPostShowsThePinAndNoSeveralPicturesBadge) {
    // Three pictures would earn this post the badge if it were not pinned, so the pair of checks
    // on slot 0 shows that the pin takes its place.
    auto pinned = MakePost("a", 3, true);
    auto several = MakePost("b", 2, false);
    auto single = MakePost("c", 1, false);
    rows.Add(GroupRow({pinned, several, single}));
    auto shortRow = GroupRow({MakePost("d")});
    rows.Add(shortRow);
    ASSERT_NE(OpenProfile(), nullptr);
    auto groups = CellsOf<ProfilePostGroupListItem>();
    ASSERT_EQ(groups.size(), 2u);
    struct Shown {
        bool pin, badge;
    };
    // Reads the objects anew on each call, so the same helper serves before and after the pin is
    // removed.
    const auto shownAt = [&](int i) {
        ProfilePostItem* item = groups[0]->items[static_cast<std::size_t>(i)].Get();
        return Shown{item->pinObject->activeSelf(), item->multiBadge->activeSelf()};
    };
    EXPECT_TRUE(shownAt(0).pin);
    EXPECT_FALSE(shownAt(0).badge);
    EXPECT_FALSE(shownAt(1).pin);
    EXPECT_TRUE(shownAt(1).badge);
    EXPECT_FALSE(shownAt(2).pin || shownAt(2).badge);
    pinned->isPinned.SetValue(false);
    // Once unpinned, the post's three pictures count again and the badge appears without a reload.
    EXPECT_TRUE(shownAt(0).badge) << "the pin follows the post";

    // A row of one hides the other slots; a tap names the post.
    EXPECT_TRUE(groups[1]->items[0]->gameObject()->activeSelf());
    EXPECT_FALSE(groups[1]->items[1]->gameObject()->activeSelf());
    EXPECT_FALSE(groups[1]->items[2]->gameObject()->activeSelf());
    std::vector<std::string> selected;
    auto listening = view->OnSelectPostObs().Subscribe([&](const std::string& id) { selected.push_back(id); });
    // One tap lands in the middle slot of the first row and one in the only slot of the second, so
    // both the row and the slot must map to the right post: "b", then "d".
    Tap(groups[0]->items[1]->postButton.Get());
    Tap(groups[1]->items[0]->postButton.Get());
    EXPECT_EQ(selected, (std::vector<std::string>{"b", "d"}));
    listening.Dispose();
}

TEST_F(ProfileViewTest, MoreLoadFiresOncePerChangeOfTheRangeThatEndsAtTheLastRow) {
    rows.Add(ContentRow());
    rows.Add(PlainRow<ProfilePostTabListItemData>());
    // 45 posts fill 15 rows. With the card, the tab row and the loading row that makes 18, so the
    // last index is 17.
    AddPostRows(45);
    rows.Add(PlainRow<ProfileLoadingListItemData>());
    ASSERT_NE(OpenProfile(), nullptr);
    auto* list = view->ScrollListView();
    int events = 0;
    int rangesAtTheEnd = 0;
    auto listening = view->MoreLoadObs().Subscribe([&](Engine::Rx::Unit) { ++events; });
    // Counts independently how many published ranges end at the last row, as the measure for
    // `events`. Skip(1) drops the range delivered on subscribing, which is not a change.
    auto ranges = list->CurrentDisplayIndexRp().Skip(1).Subscribe([&](const std::pair<int, int>& range) {
        rangesAtTheEnd += range.second == rows.Count() - 1 ? 1 : 0;
    });
    EXPECT_EQ(events, 0) << "the first screen does not reach the last row";
    list->Scroller()->SetNormalizedPosition(0.5f);
    Settle();
    EXPECT_EQ(events, 0);
    list->ToBottom();
    Settle();
    // At least one and not exactly one: while the list comes to rest, the first visible row can
    // change with the last one staying the same, and each such range counts.
    EXPECT_GE(events, 1);
    EXPECT_EQ(list->CurrentDisplayIndexRp().Value().second, rows.Count() - 1);
    EXPECT_EQ(events, rangesAtTheEnd);
    // More frames on the same range say nothing new.
    const int atBottom = events;
    Settle(10);
    EXPECT_EQ(events, atBottom);
    // Away from the end and back: the end is reached again.
    list->ToTop();
    Settle();
    EXPECT_LT(list->CurrentDisplayIndexRp().Value().second, rows.Count() - 1);
    const int away = events;
    list->ToBottom();
    Settle();
    EXPECT_GT(events, away);
    EXPECT_EQ(events, rangesAtTheEnd) << "one event for each range that ends at the last row, no more";
    listening.Dispose();
    ranges.Dispose();
}

TEST_F(ProfileViewTest, AFailingThumbnailIsAskedForAgainAfterHalfOneTwoFourAndEightSecondsThenLeft) {
    // Has to be set before the screen opens, because the first request is made while the row is
    // being bound.
    failing.insert("url/p0/0");
    AddPostRows(1);
    ASSERT_NE(OpenProfile(), nullptr);
    ProfilePostGroupListItem* group = FirstCell<ProfilePostGroupListItem>();
    ASSERT_NE(group, nullptr);
    ProfilePostItem* item = group->items[0].Get();
    const std::string url = "url/p0/0";
    // The requests made while opening are the baseline, so the steps below count retries only.
    const int first = LoadsOf(url);
    ASSERT_GE(first, 1);
    // The moments of the retries, from the first failure: 0.5, 1.5, 3.5, 7.5 and 15.5 s.
    struct Step {
        double seconds;
        int loads;
    };
    // The sums of the steps fall just before or after the retry times: 0.4, 0.6, 1.4, 1.6, 3.6,
    // 7.6, 15.6 and 75.6 s. At 1.4 s there is still one retry, at 1.6 s the second has come. The
    // last long step shows that no sixth request follows.
    for (const Step& step : {Step{0.4, 0}, Step{0.2, 1}, Step{0.8, 1}, Step{0.2, 2}, Step{2.0, 3}, Step{4.0, 4},
                             Step{8.0, 5}, Step{60.0, 5}}) {
        clock.AdvanceSeconds(step.seconds, 0.05);
        EXPECT_EQ(LoadsOf(url) - first, step.loads) << "after " << step.seconds << " s more";
    }
    EXPECT_EQ(item->RetryCount(), ProfilePostItem::MaxRetryCount);
    EXPECT_FALSE(item->IsRetryPending());

    // Binding the post again starts over, and a picture that loads stops the retries.
    failing.clear();
    // The loader now answers this address at once with a picture, so the next request succeeds
    // within the call.
    cached[url] = Engine::Texture2D::Create(8, 8);
    const int before = LoadsOf(url);
    item->SetThumbTexture(url);
    // Exactly one more request, made directly by the call and not by a timer.
    EXPECT_EQ(LoadsOf(url), before + 1);
    EXPECT_NE(item->thumbImage->texture(), nullptr);
    // Five seconds cover the first three retry delays, which add up to 3.5 s, so a retry left
    // running would show up in the count.
    clock.AdvanceSeconds(5, 0.1);
    EXPECT_EQ(LoadsOf(url), before + 1);
    EXPECT_EQ(item->RetryCount(), 0);
}

TEST_F(ProfileViewTest, DestroyingTheScreenWithARetryPendingCancelsIt) {
    failing.insert("url/p0/0");
    AddPostRows(1);
    ASSERT_NE(OpenProfile(), nullptr);
    ProfilePostGroupListItem* group = FirstCell<ProfilePostGroupListItem>();
    ASSERT_NE(group, nullptr);
    // The first delay of 0.5 s is longer than the few frames run while opening, so the retry is
    // still waiting when the screen is closed.
    ASSERT_TRUE(group->items[0]->IsRetryPending());
    const int before = LoadsOf("url/p0/0");
    view->Close(true);
    // Longer than the whole retry series of 15.5 s. From here on only the load log is read,
    // because the cells went with the screen.
    clock.AdvanceSeconds(20, 0.1);
    EXPECT_EQ(LoadsOf("url/p0/0"), before);
}

TEST_F(ProfileViewTest, TheScreensOwnPartsSelectLoadingAndHiding) {
    rows.Add(ContentRow(true));
    rows.Add(PlainRow<ProfileEditListItemData>());
    ASSERT_NE(OpenProfile(), nullptr);
    EXPECT_FALSE(view->optionButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->selectButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->loadingObj->activeSelf());
    EXPECT_FALSE(view->profileLayoutSample->activeSelf());

    int selects = 0;
    // The two listeners add different amounts to tell the outcomes apart: 1 would mean the first
    // was kept, 11 that both ran, and 10 that the second replaced the first.
    view->SetupSelectButton([&] { ++selects; });
    view->SetupSelectButton([&] { selects += 10; });
    ASSERT_TRUE(view->selectButton->gameObject()->activeSelf());
    Tap(view->selectButton.Get());
    EXPECT_EQ(selects, 10) << "the earlier listener is gone";
    // An empty callback takes the button away again, which is also its state when none was ever
    // given.
    view->SetupSelectButton(nullptr);
    EXPECT_FALSE(view->selectButton->gameObject()->activeSelf());

    {
        // The loading object is visible for as long as the returned handle is undisposed; whoever
        // takes the scope has to dispose it to hide the object.
        Engine::Disposable scope = view->LoadingScope();
        EXPECT_TRUE(view->loadingObj->activeSelf());
        scope.Dispose();
    }
    EXPECT_FALSE(view->loadingObj->activeSelf());

    int edits = 0, downloads = 0;
    // Two listeners, one for each button of the edit row, so a tap wired to the wrong event would
    // show in the counts.
    auto a = view->OnEditObs().Subscribe([&](Engine::Rx::Unit) { ++edits; });
    auto b = view->OnOpenDownloadThumbnailsObs().Subscribe([&](Engine::Rx::Unit) { ++downloads; });
    auto* edit = FirstCell<ProfileEditListItem>();
    ASSERT_NE(edit, nullptr);
    Tap(edit->editButton.Get());
    Tap(edit->openDownloadThumbnailsButton.Get());
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(downloads, 1);

    // The return value tells whether there was something to undo: false on a screen that is not
    // hidden, true after TemporaryHidden.
    EXPECT_FALSE(view->TemporaryShow());
    view->TemporaryHidden();
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_TRUE(view->TemporaryShow());
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // The same cell pointer as before hiding means that the list was only switched off and on, not
    // built again.
    EXPECT_EQ(FirstCell<ProfileEditListItem>(), edit) << "the list and its cells stay";
    a.Dispose();
    b.Dispose();
}

}  // namespace
}  // namespace ProfileViewTesting
