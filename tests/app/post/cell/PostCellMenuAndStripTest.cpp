/*
 * Checks a post cell together with the side menu and tag strip from its own template, where
 * presses, follow state and fan state have to travel between the parts. The fixture switches off
 * the inherited cell, builds a second one on its own screen and collects that cell's events. Tests
 * bind a post with UpdateInfo(), then press buttons or change the owner's state and look at which
 * parts are shown. A second fixture wraps the first to compare the texts found in a rendered
 * picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PostViewerPartsFixture.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/ui/NativeText.h"
#include "tests/support/screen/NativeTextPictures.h"

namespace PostCellTesting {
namespace {

using Tamsine::Post::UiEvent;

// A cell as its template builds it, with its own side menu and label strip wired in.
class PostCellMenuAndStripTest : public PostViewerPartsFixture {
protected:
    PostCellMenuAndStripTest() {
        // The inherited cell has recorders in place of its menu and strip, so it is hidden and
        // `built` is used instead; `built` gets no Set calls and keeps its own parts.
        cell->gameObject()->SetActive(false);
        screen = Engine::GameObject::CreateUI("Screen");
        screen->AddComponent<Engine::Canvas>();
        screen->AddComponent<Engine::Image>()->SetColor({0.8f, 0.85f, 0.9f, 1});
        built = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(screen->transform());
        // The subscription holds `this`, so the cell must not emit after the fixture's members are
        // gone.
        built->UiEventObservable().Subscribe([this](const Cell::UiEventData& e) { events.push_back(e); });
    }
    ~PostCellMenuAndStripTest() override {
        // Runs before the members are destroyed, so the cell goes away while `events` still
        // exists. The reference is tested first because the screen may already have been
        // destroyed.
        if (screen) Engine::Object::DestroyImmediate(screen.Get());
    }

    Engine::ObjectRef<Engine::GameObject> screen;
    Cell* built = nullptr;
    std::vector<Cell::UiEventData> events;
};

TEST_F(PostCellMenuAndStripTest, MenuAndStripPressesComeOutOfTheCellAsItsFirstPicturesEvents) {
    LiveOwner owner = MakeLiveOwner("m-other", "Rina");
    // Two pictures are set, yet each event below must carry index 0, as no scrolling has taken
    // place.
    built->UpdateInfo(Make({.owner = owner.model, .thumbCount = 2, .mashUpCount = 2}));
    Press(built->sideMenuItem->mixButton.Get());
    Press(built->sideMenuItem->commentButton.Get());
    Press(built->postTagGroup->openMashUpListButton.Get());
    EXPECT_EQ(events, (std::vector<Cell::UiEventData>{{UiEvent::Mix, 0}, {UiEvent::Comment, 0}, {UiEvent::OpenSelfMashUpList, 0}}));
}

TEST_F(PostCellMenuAndStripTest, TheOwnersFollowAndFanStateMoveTheStripAndTheFollowButton) {
    LiveOwner owner = MakeLiveOwner("m-other", "Rina");
    // The owner is not followed yet and both permissions are FOLLOWER, so the cell starts with the
    // follow button and the limited mix button.
    built->UpdateInfo(Make({.owner = owner.model, .mashup = Publish::FOLLOWER, .mix = Publish::FOLLOWER}));
    EXPECT_TRUE(Shown(built->followOwnerButton));
    EXPECT_FALSE(Shown(built->postTagGroup->openFollowButton));
    EXPECT_TRUE(Shown(built->sideMenuItem->mixLimitButton));

    // There is no second UpdateInfo() in this test: the cell has to react to the toggle by itself,
    // swapping the limited mix button for the normal one.
    owner.following->state.SetValue(true);
    EXPECT_FALSE(Shown(built->followOwnerButton));
    EXPECT_TRUE(Shown(built->postTagGroup->openFollowButton));
    EXPECT_TRUE(Shown(built->sideMenuItem->mixButton));
    EXPECT_FALSE(Shown(built->sideMenuItem->mixLimitButton));

    // Goes through the fixture's shared fan model and not the owner, so the strip must be
    // listening for this mid there.
    fans.AddFanStatus("m-other", pb::FanclubJoinStatus::JOINED);
    EXPECT_TRUE(Shown(built->postTagGroup->openFanListButton));
}

TEST_F(PostCellMenuAndStripTest, ARebindToAShopPostLeavesNoLabelOfThePostBefore) {
    LiveOwner owner = MakeLiveOwner("m-other", "Rina", false, pb::FanclubJoinStatus::JOINED);
    owner.following->state.SetValue(true);
    // Follow, fan, trend and mix count are all set, to give each label checked below a reason to
    // be on before the rebind.
    built->UpdateInfo(Make({.owner = owner.model, .label = pb::PostLabelType::TREND, .mixCount = 2}));
    // Fatal on purpose: if the follow label had never been shown, finding it hidden later would
    // prove nothing.
    ASSERT_TRUE(Shown(built->postTagGroup->openFollowButton));
    built->UpdateInfo(MakeShop(Publish::DISABLE, Publish::DISABLE));
    for (auto label : {built->postTagGroup->openFollowButton, built->postTagGroup->openFanListButton,
                       built->postTagGroup->openTrendButton, built->postTagGroup->openMixListButton})
        EXPECT_FALSE(Shown(label));
}

TEST_F(PostCellMenuAndStripTest, AnUnfoldedCaptionHidesTheStripAndADeletedPostOffersNoCollab) {
    auto post = Make({.owner = MakeLiveOwner("m-other", "Rina").model});
    post->captionBody = "long";
    built->UpdateInfo(post);
    ASSERT_FALSE(built->readMoreFoldCaptionButtons.empty());
    // Activated by hand, so the press does not depend on whether this four-letter caption would
    // offer the button.
    built->readMoreFoldCaptionButtons[0]->gameObject()->SetActive(true);
    Press(built->readMoreFoldCaptionButtons[0].Get());
    EXPECT_FALSE(Shown(built->postTagGroup));
    // The curtain folds the caption again, which has to bring the strip back.
    Press(built->scrollCaptionCurtainButton.Get());
    EXPECT_TRUE(Shown(built->postTagGroup));

    // The same cell is reused, so buttons left from the normal post would show up here. Both the
    // normal and the limited variants must go, not just swap.
    built->UpdateInfo(Make({.id = "gone", .type = PostType::DeletedPost, .owner = MakeLiveOwner("m-next", "Yui").model}));
    for (auto part : {built->sideMenuItem->mixButton, built->sideMenuItem->mixLimitButton, built->sideMenuItem->mashupButton,
                      built->sideMenuItem->mashupLimitButton})
        EXPECT_FALSE(Shown(part));
    EXPECT_FALSE(Shown(built->sideMenuItem->border));
}

class PostCellMenuAndStripPictureTest : public ScreenText::ViewPictures<PostCellMenuAndStripTest> {
protected:
    PostCellMenuAndStripPictureTest() : ViewPictures("post_cell_") {}
};

TEST_F(PostCellMenuAndStripPictureTest, APostShowsItsSideMenuCountsAndLabels) {
    LiveOwner owner = MakeLiveOwner("m-other", "Rina");
    owner.following->state.SetValue(true);
    // 12345 likes are shortened to tens of thousands with one decimal, 12345 / 10000 = 1.2345,
    // hence "1.2万", while 38 comments stay as they are. The mash-up count of 3 gives "switch：3".
    built->UpdateInfo(Make({.owner = owner.model, .likes = 12345, .comments = 38, .label = pb::PostLabelType::TREND,
                            .mashUpCount = 3}));
    EXPECT_TRUE(ScreenText::Shows(Shot("menu_and_strip"),
                                  {"いいね", "1.2万", "コメント", "38", "お気に入り", "トレンド", "switch：3", "フォロー中"}));
}

TEST_F(PostCellMenuAndStripPictureTest, AMixWhoseOriginWasDeletedSaysSoTwice) {
    LiveOwner owner = MakeLiveOwner("m-other", "Rina");
    // The origin's owner is still supplied, so the notices must come from noOrigin. The two texts
    // use different words for a post, so finding one does not satisfy the check for the other.
    built->UpdateInfo(Make({.type = PostType::Mix, .owner = owner.model, .origin = MakeLiveOwner("m-origin", "Aoi").model,
                            .noOrigin = pb::NoPostReasonType::DELETED}));
    EXPECT_TRUE(ScreenText::Shows(Shot("deleted_origin"), {"投稿は削除されました", "ポストは削除されました"}));
}

}  // namespace
}  // namespace PostCellTesting
