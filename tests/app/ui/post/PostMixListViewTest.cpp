/*
 * Tests the grid of collaborations made from one original post, together with the header that
 * presents the original and its owner. OpenList builds the posts with the original at index 0,
 * opens the view, sets up the grid and then the header, and records what the mix and mash-up
 * buttons report. The tests then tap buttons, flip the owner's following toggle or answer picture
 * loads by hand, and check what is shown. Element counts given to the grid include the original,
 * whereas the displayed post count does not. A second fixture at the end renders the same view
 * under its own palette and looks for the expected texts in the picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PostViewFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/NativeText.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace PostViewTesting {
namespace {

using Option = pb::MixMashUpPublishOption;
using Tamsine::SubLayerType;
using Tamsine::UI::PostMixListView;
using PostCellTesting::FixedToggle;

class PostMixListViewTest : public PostGridFixture {
protected:
    // The defaults describe a solo post by another user whom the test user does not follow, open
    // to everyone for mix and mash-up. A test names just the fields that differ.
    struct Original {
        std::string id = "origin";
        PostType type = PostType::Solo;
        bool ownerIsSelf = false;
        bool following = false;
        bool followed = false;
        Option::Enum mixOption = Option::ALL;
        Option::Enum mashupOption = Option::ALL;
    };

    // The original, whose owner's following flag the test holds in `following`.
    std::shared_ptr<PostInfo> MakeOriginal(const Original& o) {
        pb::UserProfileSummary profile;
        profile.set_mid(o.ownerIsSelf ? "m-self" : "m-host");
        profile.set_name("Rina");
        // Each call replaces the member, so a test that still needs the previous owner's toggle
        // has to copy the pointer first.
        following = std::make_shared<FixedToggle>(o.following);
        auto owner = std::make_shared<Tamsine::ClientUser::ClientUserModel>(
            profile, &fans, following, std::make_shared<FixedToggle>(o.followed), o.ownerIsSelf);
        // Another user's owner gets an explicit fan club status of "not joined". The test user's
        // own profile gets none.
        if (!o.ownerIsSelf) fans.AddFanStatus("m-host", pb::FanclubJoinStatus::NONE);
        auto picture = Picture({"Mio"});
        // The url follows the pattern url/<post id>/0, which the tests use to find this load in
        // `loads` or to answer it.
        picture->thumbUrl = "url/" + o.id + "/0";
        return std::make_shared<PostInfo>(o.id, "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{picture}, 1, "", false,
                                          false, nullptr, owner, std::make_shared<FixedToggle>(false), 0, 0, o.type,
                                          std::make_shared<FixedToggle>(false), pb::PostLabelType::NONE, 0, 0, false, false,
                                          o.mashupOption, o.mixOption, "", "", std::vector<std::string>{}, 0);
    }

    // The list: the original first, then `collabs` posts c1, c2, ...
    PostMixListView* OpenList(const Original& o, PostType listType, int collabs) {
        posts = {MakeOriginal(o)};
        for (int i = 1; i <= collabs; ++i) posts.push_back(GridPost("c" + std::to_string(i)));
        view = OpenGrid<PostMixListView>(SubLayerType::PostMixListView);
        // Null goes back to the caller, whose ASSERT_NE then ends the test before the view is
        // used.
        if (!view) return nullptr;
        const auto count = static_cast<std::int32_t>(posts.size());
        // With 4 collabs the grid is told 5, since the original is an element of the source, while
        // SetPostCount below gets 4.
        view->Setup(count, Source(), false);
        view->UpdateCount(count);
        view->SetPostCount(collabs);
        // The header takes the first picture of the original, so posts[0] needs at least one.
        // MakeOriginal gives it exactly one.
        view->SetupProfile(posts[0]->thumbInfos.Value()[0]->thumbUrl, posts[0], listType);
        // The streams carry whether the action is allowed. A tap on a button with its "off" icon
        // is reported too, as false.
        subscriptions.Add(view->OpenMixObservable().Subscribe([this](bool allowed) { mixTaps.push_back(allowed); }));
        subscriptions.Add(view->OpenMashupObservable().Subscribe([this](bool allowed) { mashupTaps.push_back(allowed); }));
        Settle();
        return view;
    }

    // A null part counts as not shown. activeInHierarchy also covers a part whose own flag is on
    // but whose parent is hidden, which activeSelf would miss.
    static bool Shown(Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
    static bool Shown(const Engine::ObjectRef<Engine::GameObject>& part) { return part && part->activeInHierarchy(); }
    void Tap(Tamsine::UI::ExButton* button) {
        // The flag is static and shared by the buttons, so it is cleared first to keep an earlier
        // press from affecting this one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }

    // A plain pointer that this fixture does not own. It is replaced on each open.
    PostMixListView* view = nullptr;
    std::shared_ptr<FixedToggle> following;
    std::vector<bool> mixTaps;
    std::vector<bool> mashupTaps;
};

TEST_F(PostMixListViewTest, TheGridLeavesTheOriginalOutAndShowsTheCollabsAfterIt) {
    ASSERT_NE(OpenList({}, PostType::Mix, 4), nullptr);
    const auto cells = Cells(*view);
    ASSERT_EQ(cells.size(), 4u);
    // Cell 0 shows c1, which is element 1 of the source: the grid's indices are shifted by one
    // against `posts`.
    for (const auto& [index, cell] : cells) EXPECT_EQ(cell->CurrentId(), "c" + std::to_string(index + 1));
    EXPECT_FALSE(view->IsEmptyShown());
    std::vector<std::int32_t> selected;
    subscriptions.Add(view->SelectObservable().Subscribe([&](std::int32_t index) { selected.push_back(index); }));
    Tap(cells.at(2)->button.Get());
    // The third cell shows c3 and reports 2, its index in the grid, not 3, its place in `posts`. A
    // listener that looks up the post has to add one.
    EXPECT_EQ(selected, std::vector<std::int32_t>{2});
}

TEST_F(PostMixListViewTest, CountsOfOneOrLessLeaveTheGridEmpty) {
    ASSERT_NE(OpenList({}, PostType::Mix, 3), nullptr);
    struct Case {
        std::int32_t count;
        std::size_t cells;
        bool empty;
    };
    // The count includes the original, so 3 gives 2 cells and 1 gives none. INT_MIN is here
    // because taking one off it would overflow, so it must be bounded before the subtraction.
    // Filled and empty cases alternate to show that the empty mark goes away again.
    for (const Case& c : {Case{1, 0, true}, Case{3, 2, false}, Case{0, 0, true}, Case{INT_MIN, 0, true}, Case{-1, 0, true},
                          Case{4, 3, false}}) {
        view->UpdateCount(c.count);
        Settle();
        EXPECT_EQ(Cells(*view).size(), c.cells) << c.count;
        EXPECT_EQ(view->IsEmptyShown(), c.empty) << c.count;
    }
    // A set-up over the original alone.
    view->Setup(1, Source(), false);
    // Setup and UpdateCount both receive 1 here, so this covers the route through a fresh set-up
    // rather than a changed count.
    view->UpdateCount(1);
    Settle();
    EXPECT_TRUE(Cells(*view).empty());
    EXPECT_TRUE(view->IsEmptyShown());
}

TEST_F(PostMixListViewTest, TheCountReadsAsCollabsWithHostileCountsBounded) {
    ASSERT_NE(OpenList({}, PostType::Mix, 1), nullptr);
    struct Case {
        std::int32_t count;
        const char* text;
    };
    // The text follows SetPostCount alone: it reads 12 although the list holds a single collab.
    // Negative values read as 0, and the largest value is written out in full.
    for (const Case& c : {Case{12, "12件"}, Case{0, "0件"}, Case{-5, "0件"}, Case{INT_MIN, "0件"},
                          Case{INT32_MAX, "2147483647件"}}) {
        view->SetPostCount(c.count);
        EXPECT_EQ(view->postCountText->text(), c.text) << c.count;
    }
}

TEST_F(PostMixListViewTest, TheHeaderShowsTheOwnerAndTheButtonsTheListAndTheUserAllow) {
    // The first three flags say which buttons are visible, the last two which icon is lit. An "on"
    // value for a hidden button is never compared, because the checks below are skipped for it.
    struct Case {
        const char* name;
        Original original;
        PostType list;
        bool mix, mashup, follow;
        bool mixOn, mashupOn;
    };
    // FRIEND needs both directions: following and followed lights the icon, following alone does
    // not. NONE and DISABLE both keep the button visible with its icon off. For the user's own
    // post the three buttons are hidden, even though the default option is ALL.
    const Case cases[] = {
        {"mix list, anyone may mix", {.mixOption = Option::ALL}, PostType::Mix, true, false, true, true, false},
        {"mix list, nobody may", {.mixOption = Option::NONE}, PostType::Mix, true, false, true, false, false},
        {"mix list, disabled", {.mixOption = Option::DISABLE}, PostType::Mix, true, false, true, false, false},
        {"mash-up list, anyone may", {.mashupOption = Option::ALL}, PostType::Mashup, false, true, true, false, true},
        {"mash-up list, friends, mutual", {.following = true, .followed = true, .mashupOption = Option::FRIEND},
         PostType::Mashup, false, true, true, false, true},
        {"mash-up list, friends, one way", {.following = true, .mashupOption = Option::FRIEND}, PostType::Mashup, false,
         true, true, false, false},
        {"own original", {.ownerIsSelf = true}, PostType::Mix, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The recordings would otherwise carry over, and the second case would compare two taps
        // with its one expected value.
        mixTaps.clear();
        mashupTaps.clear();
        ASSERT_NE(OpenList(c.original, c.list, 2), nullptr) << c.name;
        EXPECT_TRUE(Shown(view->userRootObj)) << c.name;
        EXPECT_FALSE(Shown(view->deletedObj)) << c.name;
        EXPECT_EQ(view->userInfoItem->CurrentUserName(), "Rina") << c.name;
        EXPECT_EQ(Shown(view->mixBtn.Get()), c.mix) << c.name;
        EXPECT_EQ(Shown(view->mashupBtn.Get()), c.mashup) << c.name;
        EXPECT_EQ(Shown(view->followBtn.Get()), c.follow) << c.name;
        if (c.mix) {
            EXPECT_EQ(Shown(view->mixIconOn), c.mixOn) << c.name;
            EXPECT_EQ(Shown(view->mixIconOff), !c.mixOn) << c.name;
            Tap(view->mixBtn.Get());
            // Exactly one report is expected, and its value matches the icon: tapping the unlit
            // button yields false rather than nothing.
            EXPECT_EQ(mixTaps, std::vector<bool>{c.mixOn}) << c.name;
        }
        if (c.mashup) {
            EXPECT_EQ(Shown(view->mashupIconOn), c.mashupOn) << c.name;
            EXPECT_EQ(Shown(view->mashupIconOff), !c.mashupOn) << c.name;
            Tap(view->mashupBtn.Get());
            EXPECT_EQ(mashupTaps, std::vector<bool>{c.mashupOn}) << c.name;
        }
        // The view is closed at once and given a few frames to leave before the next case opens
        // another one on the same layer.
        view->Close(true);
        clock.AdvanceFrames(3);
    }
}

TEST_F(PostMixListViewTest, ADeletedOriginalShowsOnlyTheDeletedBlock) {
    ASSERT_NE(OpenList({.type = PostType::DeletedPost}, PostType::Mix, 2), nullptr);
    EXPECT_TRUE(Shown(view->deletedObj));
    EXPECT_FALSE(Shown(view->userRootObj));
    // The buttons have different types, so each is cast to the common base to make the braced list
    // a single type.
    for (Engine::Component* button : {static_cast<Engine::Component*>(view->mixBtn.Get()),
                                      static_cast<Engine::Component*>(view->mashupBtn.Get()),
                                      static_cast<Engine::Component*>(view->followBtn.Get()),
                                      static_cast<Engine::Component*>(view->thumbBtn.Get())})
        EXPECT_FALSE(Shown(button));
    // The original does have a picture url from MakeOriginal, so this shows that a deleted
    // original's picture is not even requested.
    EXPECT_TRUE(std::none_of(loads.begin(), loads.end(), [](const Load& load) { return load.url == "url/origin/0"; }));
    // The collabs stay listed under it.
    EXPECT_EQ(Cells(*view).size(), 2u);
}

TEST_F(PostMixListViewTest, FollowingAFollowersOnlyOwnerTurnsTheMixIconOnWithoutReopening) {
    // With FOLLOWER the action depends on whether the user follows the owner, which starts as
    // false, so the icon begins unlit.
    ASSERT_NE(OpenList({.mixOption = Option::FOLLOWER}, PostType::Mix, 1), nullptr);
    EXPECT_TRUE(Shown(view->mixIconOff));
    Tap(view->mixBtn.Get());
    following->SetIsOn(true);
    // No frame passes between the toggle and this check, so the header has to react within the
    // SetIsOn call itself.
    EXPECT_TRUE(Shown(view->mixIconOn));
    EXPECT_FALSE(Shown(view->mixIconOff));
    // The listener is replaced, not added: one tap, one report.
    Tap(view->mixBtn.Get());
    following->SetIsOn(false);
    EXPECT_TRUE(Shown(view->mixIconOff));
    Tap(view->mixBtn.Get());
    // One report per tap, each with the state at that moment: before following, while following,
    // and after unfollowing. A listener added on each change would make this list longer. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(mixTaps, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(view->followBtn->buttonText->text(), "フォローする");
}

TEST_F(PostMixListViewTest, TheHeaderButtonsFeedTheirStreams) {
    ASSERT_NE(OpenList({}, PostType::Mix, 1), nullptr);
    int profiles = 0, pictures = 0;
    std::vector<std::pair<std::string, std::string>> follows;
    subscriptions.Add(view->OpenProfileObservable().Subscribe([&](Engine::Rx::Unit) { ++profiles; }));
    subscriptions.Add(view->OpenPostObservable().Subscribe([&](Engine::Rx::Unit) { ++pictures; }));
    // The pair carries the owner's mid first and the display name second.
    subscriptions.Add(view->OnFollowObservable().Subscribe([&](const std::pair<std::string, std::string>& f) {
        follows.push_back(f);
    }));
    Tap(view->profileBtn.Get());
    Tap(view->thumbBtn.Get());
    // FollowButton is a part with its own inner button, so the tap goes to that one and not to the
    // part.
    Tap(view->followBtn->button);
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(follows, (std::vector<std::pair<std::string, std::string>>{{"m-host", "Rina"}}));
}

TEST_F(PostMixListViewTest, ASecondHeaderSetUpDropsTheFirstOnesPictureAndFollowBinding) {
    ASSERT_NE(OpenList({.mixOption = Option::FOLLOWER}, PostType::Mix, 1), nullptr);
    // MakeOriginal below overwrites `following`, so the first owner's toggle is kept here to be
    // flipped later.
    const std::shared_ptr<FixedToggle> firstFollowing = following;
    ASSERT_FALSE(loads.empty());
    // The assertion on the url below confirms that the newest load is the header picture and not a
    // cell's.
    const Engine::CancellationToken firstLoad = loads.back().token;
    ASSERT_EQ(loads.back().url, "url/origin/0");

    auto second = MakeOriginal({.id = "other", .mixOption = Option::NONE});
    view->SetupProfile("url/other/0", second, PostType::Mix);
    EXPECT_TRUE(firstLoad.IsCancellationRequested());
    // The first picture arrives after its load was cancelled and must not appear, so the header
    // stays without a texture until the second one is answered.
    Answer("url/origin/0", ScreenText::NumberedPicture(1));
    EXPECT_EQ(view->mainThumb->texture(), nullptr);
    const auto picture = ScreenText::NumberedPicture(2);
    Answer("url/other/0", picture);
    EXPECT_EQ(view->mainThumb->texture(), picture.get());

    // Following the first owner no longer touches the header.
    firstFollowing->SetIsOn(true);
    // The first original allowed followers and the second allows nobody. A binding left from the
    // first would light the icon at this point.
    EXPECT_TRUE(Shown(view->mixIconOff));
    Tap(view->mixBtn.Get());
    Tap(view->followBtn->button);
    // A single false shows that the second set-up also replaced the mix button's listener. Had the
    // first one stayed, the tap would have been reported twice.
    EXPECT_EQ(mixTaps, std::vector<bool>{false});
}

TEST_F(PostMixListViewTest, ClosingCancelsTheOriginalsPictureLoad) {
    ASSERT_NE(OpenList({}, PostType::Mashup, 1), nullptr);
    // A default token cannot be cancelled, so the CanBeCanceled check below fails if no load with
    // the original's url was found. The search goes by url because the collab's cell loads a
    // picture as well.
    Engine::CancellationToken load;
    for (const auto& l : loads)
        if (l.url == "url/origin/0") load = l.token;
    ASSERT_TRUE(load.CanBeCanceled());
    EXPECT_FALSE(load.IsCancellationRequested());
    // The close is not forced, so it may take several frames. The ten that follow let it finish
    // before the token and the view are checked.
    view->Close(false);
    clock.AdvanceFrames(10);
    EXPECT_TRUE(load.IsCancellationRequested());
    EXPECT_TRUE(view->Closed());
}

TEST_F(PostMixListViewTest, OpeningHidesTheHeaderBlocksUntilTheHeaderIsSetUp) {
    // The view is opened directly rather than through OpenList, because that would set up the
    // header and hide the state under test.
    view = OpenGrid<PostMixListView>(SubLayerType::PostMixListView);
    ASSERT_NE(view, nullptr);
    // activeSelf is read here, so the parts have to be switched off themselves and not just sit
    // under a hidden parent.
    for (const auto& part : {view->userRootObj, view->deletedObj}) EXPECT_FALSE(part->activeSelf());
    for (Engine::Component* part : {static_cast<Engine::Component*>(view->followBtn.Get()),
                                    static_cast<Engine::Component*>(view->mixBtn.Get()),
                                    static_cast<Engine::Component*>(view->mashupBtn.Get())})
        EXPECT_FALSE(part->gameObject()->activeSelf());
}

class PostMixListPictureTest : public ScreenText::ViewPictures<PostMixListViewTest> {
protected:
    PostMixListPictureTest() : ViewPictures("post_mix_list_") {
        // The active palette is global, so the previous one is saved here and put back in the
        // destructor. Otherwise later tests would draw with these colours.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("PostMixListPicture");
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1}, night{0.12f, 0.12f, 0.14f, 1};
        for (const char* id : {"Header/BgLight", "Header/IconDark", "Header/TextDark", "Header/SubTextDark",
                               "Background/Base"})
            palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/SubTextLight", "Text/Accent"})
            palette->SetColor(id, ink);
        palette->SetColor("Header/BgDark", night);
        // The follow button's plate.
        palette->SetColor("Button/Positive", {0.55f, 0.1f, 0.3f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
    }
    ~PostMixListPictureTest() override { Engine::ColorPaletteStore::SetActivePalette(previousPalette); }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(PostMixListPictureTest, TheCollabListShowsTheOriginalsOwnerTheCountAndTheCollabs) {
    // The pictures are put in the cache before opening, so no load has to be answered by hand
    // before the shot is taken.
    cached["url/origin/0"] = ScreenText::NumberedPicture(0);
    for (int i = 1; i <= 12; ++i) cached["url/c" + std::to_string(i) + "/0"] = ScreenText::NumberedPicture(i);
    ASSERT_NE(OpenList({.mixOption = Option::ALL}, PostType::Mix, 12), nullptr);
    view->SetupHeaderOption("mix一覧", "", false, false);
    EXPECT_EQ(view->postCountText->text(), "12件");
    EXPECT_TRUE(ScreenText::Shows(Shot("mix"), {"mix一覧", "Rina", "フォローする", "12件", "mix"}));
}

TEST_F(PostMixListPictureTest, ADeletedOriginalShowsItsNote) {
    ASSERT_NE(OpenList({.type = PostType::DeletedPost}, PostType::Mashup, 3), nullptr);
    // The header text is set after OpenList, and the count of 3 still has to appear beside the
    // note: a deleted original does not remove its collabs from the number.
    view->SetupHeaderOption("switch一覧", "", false, false);
    EXPECT_TRUE(ScreenText::Shows(Shot("deleted"), {"オリジナルコーデが削除されています", "3件"}));
}

}  // namespace
}  // namespace PostViewTesting
