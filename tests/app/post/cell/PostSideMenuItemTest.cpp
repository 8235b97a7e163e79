/*
 * Checks the side menu of a post cell: which buttons it shows, what its counts and toggles display
 * and which event each press sends. The fixture builds one menu, subscribes to its events and
 * keeps them in `events`; tests bind a post with Setup and then change the post or its owner in
 * place, expecting the menu to follow without a new Setup. Binding another post or destroying the
 * menu must end that following. Time moves only when a test advances the clock, which makes the
 * press window and the bounce exact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PostViewerPartsFixture.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/Transform.h"

namespace PostCellTesting {
namespace {

using Tamsine::Post::UiEvent;
using O = Tamsine::UI::PostSideMenuItem::OptionType;

constexpr O Base = O::Like | O::Comment | O::Favorite | O::Option;
// Shop posts lack the favourite and option buttons that other posts have.
constexpr O ShopBase = O::Like | O::Comment;

class PostSideMenuItemTest : public PostViewerPartsFixture {
protected:
    PostSideMenuItemTest() : menu(NewMenu()) {
        // `events` is already constructed when this body runs, so the callback has a vector to
        // write to. The one subscription serves each later binding in the test.
        menu->UiEventObservable().Subscribe([this](UiEvent event) { events.push_back(event); });
    }

    // The buttons a user sees, as flags.
    int Visible() const {
        // Rebuilt from what is active in the scene, so it can be compared with CurrentOption(),
        // the menu's own account of itself.
        O shown = O::None;
        auto add = [&shown](bool visible, O flag) {
            if (visible) shown = shown | flag;
        };
        add(Shown(menu->likeToggle), O::Like);
        add(Shown(menu->commentButton), O::Comment);
        // The favourite control consists of two objects. If just one of them shows, the flag stays
        // out and the comparison with the expected set fails.
        add(Shown(menu->favoriteToggle) && Shown(menu->favoriteChangeButton), O::Favorite);
        add(Shown(menu->optionButton), O::Option);
        add(Shown(menu->mixButton), O::Pair);
        add(Shown(menu->mixLimitButton), O::PairLimit);
        add(Shown(menu->mashupButton), O::Switch);
        add(Shown(menu->mashupLimitButton), O::SwitchLimit);
        add(Shown(menu->border), O::Border);
        return static_cast<int>(shown);
    }

    Menu* menu;
    std::vector<UiEvent> events;
};

TEST_F(PostSideMenuItemTest, TheButtonsFollowTheKindOfPostItsOwnerAndItsOptions) {
    LiveOwner other = MakeLiveOwner("m-other", "Rina");
    LiveOwner followed = MakeLiveOwner("m-followed", "Yui");
    followed.following->state.SetValue(true);
    LiveOwner self = MakeLiveOwner("m-self", "Me", true);
    // The mix option decides between Pair and PairLimit, the mash-up option between Switch and
    // SwitchLimit. An option whose condition the user meets gives the plain button, an unmet one
    // the limit button, and DISABLE gives neither. Border appears once at least one of the four
    // shows. For example, mix DISABLE with mash-up FRIEND on an owner who is followed but does not
    // follow back gives Base, SwitchLimit and Border.
    struct Case {
        const char* what;
        std::shared_ptr<Tamsine::Post::PostInfo> post;
        O shown;
    } cases[] = {
        {"another user's post open to all", Make({.owner = other.model}), Base | O::Pair | O::Switch | O::Border},
        {"own post", Make({.owner = self.model}), Base},
        {"a mix of the user's own post", Make({.type = PostType::Mix, .owner = other.model, .origin = self.model}), Base},
        {"follower-only, not followed", Make({.owner = other.model, .mashup = Publish::FOLLOWER, .mix = Publish::FOLLOWER}),
         Base | O::PairLimit | O::SwitchLimit | O::Border},
        {"follower-only, followed", Make({.owner = followed.model, .mashup = Publish::FOLLOWER, .mix = Publish::FOLLOWER}),
         Base | O::Pair | O::Switch | O::Border},
        {"mix disabled, mash-up for friends", Make({.owner = followed.model, .mashup = Publish::FRIEND, .mix = Publish::DISABLE}),
         Base | O::SwitchLimit | O::Border},
        {"both disabled", Make({.owner = other.model, .mashup = Publish::DISABLE, .mix = Publish::DISABLE}), Base},
        {"options never set", Make({.owner = other.model, .mashup = Publish::NONE, .mix = Publish::NONE}),
         Base | O::PairLimit | O::SwitchLimit | O::Border},
        {"shop post open to all", MakeShop(Publish::ALL, Publish::ALL), ShopBase | O::Pair | O::Switch | O::Border},
        {"shop post disabled", MakeShop(Publish::DISABLE, Publish::DISABLE), ShopBase},
        {"deleted post", Make({.type = PostType::DeletedPost, .owner = other.model}), Base},
        {"unknown record", Make({.type = PostType::None, .owner = other.model}), Base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each binding starts from a menu that showed every button.
        menu->SetOption(static_cast<O>(1022));
        // With every button showing beforehand, a Setup that turned the right buttons on but
        // forgot to hide the others would fail here.
        menu->Setup(*c.post);
        EXPECT_EQ(Visible(), static_cast<int>(c.shown));
        EXPECT_EQ(static_cast<int>(menu->CurrentOption()), static_cast<int>(c.shown));
    }
}

TEST_F(PostSideMenuItemTest, AFollowOrFanChangeOfTheOwnerRedecidesTheCollabButtons) {
    LiveOwner owner = MakeLiveOwner("m-owner", "Rina");
    menu->Setup(*Make({.owner = owner.model, .mashup = Publish::FANCLUB, .mix = Publish::FRIEND}));
    EXPECT_EQ(Visible(), static_cast<int>(Base | O::PairLimit | O::SwitchLimit | O::Border));

    // FRIEND needs both directions of following, so the mix button opens once both toggles are on.
    // FANCLUB is still unmet, which keeps the mash-up at its limit button.
    owner.following->state.SetValue(true);
    owner.followed->state.SetValue(true);
    EXPECT_EQ(Visible(), static_cast<int>(Base | O::Pair | O::SwitchLimit | O::Border));
    // The owner's model was built over the same `fans` store under this id, which is how the
    // change reaches the menu.
    fans.AddFanStatus("m-owner", pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(Visible(), static_cast<int>(Base | O::Pair | O::Switch | O::Border));

    // Another post bound: the first owner's changes no longer reach the menu.
    LiveOwner next = MakeLiveOwner("m-next", "Yui");
    menu->Setup(*Make({.id = "p2", .owner = next.model, .mashup = Publish::DISABLE, .mix = Publish::DISABLE}));
    // The new post disables both collabs, so a collab button appearing now would come from the old
    // owner's change.
    owner.following->state.SetValue(false);
    EXPECT_EQ(Visible(), static_cast<int>(Base));
}

TEST_F(PostSideMenuItemTest, APreviewShowsEveryButtonWithZeroCounts) {
    // An own, liked post with counts is bound first: it has no collab buttons and shows 40 and 3,
    // so the preview has to replace all of that.
    menu->Setup(*Make({.owner = MakeLiveOwner("m-self", "Me", true).model, .likes = 40, .comments = 3, .liked = true}));
    menu->SetupPreview(PostType::Mix, false);
    EXPECT_EQ(Visible(), static_cast<int>(Base | O::Pair | O::Switch | O::Border));
    EXPECT_EQ(menu->likeCountText->text(), "0");
    EXPECT_EQ(menu->commentCountText->text(), "0");
    EXPECT_FALSE(menu->likeToggle->isOn());
    EXPECT_FALSE(menu->favoriteToggle->isOn());
}

TEST_F(PostSideMenuItemTest, EachButtonEndsAsItsEvent) {
    // No post is bound in this test; the buttons must send their events without a Setup.
    menu->SetOption(static_cast<O>(1022));
    struct Case {
        Engine::ObjectRef<Tamsine::UI::ExButton> button;
        UiEvent event;
    } cases[] = {
        {menu->likeButton, UiEvent::Like},           {menu->likeCountButton, UiEvent::OpenLikeList},
        {menu->mashupButton, UiEvent::Mashup},       {menu->mashupLimitButton, UiEvent::MashupLimit},
        {menu->mixButton, UiEvent::Mix},             {menu->mixLimitButton, UiEvent::MixLimit},
        {menu->optionButton, UiEvent::Option},       {menu->commentButton, UiEvent::Comment},
        {menu->favoriteChangeButton, UiEvent::Favorite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        events.clear();
        Press(c.button.Get());
        // Comparing the whole vector also catches a press that sends its event twice or sends
        // another one with it.
        EXPECT_EQ(events, std::vector<UiEvent>{c.event});
    }
}

TEST_F(PostSideMenuItemTest, ASecondLikeOrFavouritePressWithinAThirdOfASecondIsDropped) {
    menu->Setup(*Make({.owner = MakeLiveOwner("m-other", "Rina").model}));
    for (auto button : {menu->likeButton, menu->favoriteChangeButton}) {
        events.clear();
        Press(button.Get());
        clock.AdvanceSeconds(0.2);
        // Press() clears the shared button flag before each click, so it is the time since the
        // last press that drops this one.
        Press(button.Get());
        EXPECT_EQ(events.size(), 1u);
        // Now 0.35 s after the accepted press but only 0.15 s after the dropped one. The press
        // below counts, so a dropped press must not restart the window.
        clock.AdvanceSeconds(0.15);
        Press(button.Get());
        EXPECT_EQ(events.size(), 2u);
        // Lets the window run out, so the first button's presses cannot affect the second
        // button's.
        clock.AdvanceSeconds(1);
    }
}

TEST_F(PostSideMenuItemTest, CountsFromTheServerShowInShortFormAndNeverBelowZero) {
    // From 10,000 up, the count is divided by the unit and rounded to at most one decimal: 12345 /
    // 10,000 = 1.2345 gives 1.2万, and 2147483647 / 100,000,000 = 21.47 gives 21.5億. Smaller counts
    // such as 9999 stay in full, and negative ones show as 0.
    struct Case {
        std::int64_t count;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {9999, "9999"},
        {12345, "1.2万"},
        {-1, "0"},
        {std::numeric_limits<std::int32_t>::max(), "21.5億"},
        {std::numeric_limits<std::int32_t>::min(), "0"},
        {std::numeric_limits<std::int64_t>::max(), "9223372兆"},
        {std::numeric_limits<std::int64_t>::min(), "0"},
    };
    auto post = Make({.owner = MakeLiveOwner("m-other", "Rina").model});
    menu->Setup(*post);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The post's counts change in place; the menu follows them.
        post->likeCount.SetValue(c.count);
        post->commentCount.SetValue(c.count);
        EXPECT_EQ(menu->likeCountText->text(), c.shown);
        EXPECT_EQ(menu->commentCountText->text(), c.shown);
    }
}

TEST_F(PostSideMenuItemTest, TheTogglesShowThePostsStateAndOnlyANewLikeBounces) {
    auto post = Make({.owner = MakeLiveOwner("m-other", "Rina").model, .liked = true});
    menu->Setup(*post);
    EXPECT_TRUE(menu->likeToggle->isOn());
    EXPECT_FALSE(menu->favoriteToggle->isOn());
    clock.AdvanceSeconds(0.25);
    // Already liked when bound: no bounce.
    EXPECT_FLOAT_EQ(menu->likeIconRootTrans->localScale().x, 1);

    // Despite its name, this call still reaches the bound menu, whose toggle changes at once.
    post->likeModel->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(menu->likeToggle->isOn());
    post->favoriteModel->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(menu->favoriteToggle->isOn());
    // The menu's own buttons ask; they do not flip the state themselves.
    Press(menu->likeButton.Get());
    EXPECT_FALSE(menu->likeToggle->isOn());

    // The change from off to on while bound is what starts the bounce.
    post->likeModel->SetIsOnWithoutNotify(true);
    float peak = 1;
    // Samples the scale over 30 steps of 1/60 s, half a second in all, because the peak lies
    // somewhere within the bounce and a single reading could miss it.
    for (int i = 0; i < 30; ++i) {
        clock.AdvanceSeconds(1.0 / 60);
        peak = std::max(peak, menu->likeIconRootTrans->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    clock.AdvanceSeconds(1);
    EXPECT_NEAR(menu->likeIconRootTrans->localScale().x, 1, 1e-4);
}

TEST_F(PostSideMenuItemTest, DestroyedDuringTheBounceItStopsCleanly) {
    auto post = Make({.owner = MakeLiveOwner("m-other", "Rina").model});
    menu->Setup(*post);
    post->likeModel->SetIsOnWithoutNotify(true);
    clock.AdvanceSeconds(0.1);
    Engine::Object::Destroy(menu->gameObject());
    clock.AdvanceSeconds(1);
    // Changes of a post still shown elsewhere reach no destroyed menu.
    post->likeCount.SetValue(5);
    // Off and on again would start a new bounce if the destroyed menu were still listening. The
    // test has no expectations of its own and passes by running through.
    post->likeModel->SetIsOnWithoutNotify(false);
    post->likeModel->SetIsOnWithoutNotify(true);
    clock.AdvanceSeconds(1);
}

}  // namespace
}  // namespace PostCellTesting
