/*
 * Checks the strip of labels on a post cell: which labels a post brings up, their texts, the event
 * each one sends and the strip's own scrolling. Labels() turns the visible buttons into one
 * string, so that a whole strip is compared at once. Most tests bind a post with Setup, while the
 * follow, fan and count updates are called directly on a strip set up for preview, which starts
 * with no labels. One strip serves all rows of a table, so each row must also clear what the row
 * before it showed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostViewerPartsFixture.h"
#include "app/ui/scroll/AutoScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"

namespace PostCellTesting {
namespace {

using Tamsine::Post::UiEvent;

class PostTagGroupTest : public PostViewerPartsFixture {
protected:
    PostTagGroupTest() : strip(NewStrip()) {
        strip->UiEventObservable().Subscribe([this](UiEvent event) { events.push_back(event); });
    }

    // The labels a user sees, by name, in the strip's order.
    std::string Labels() const {
        // The order comes from the calls below and is not read from the layout. The result tells
        // which labels show, not where they stand on screen.
        std::string shown;
        auto add = [&shown](bool visible, const char* name) {
            if (!visible) return;
            // The space goes in front of each name but the first, so an empty strip gives "" and
            // no row needs a trailing space.
            if (!shown.empty()) shown += " ";
            shown += name;
        };
        add(Shown(strip->parentPostUserProfileButton), "origin");
        add(Shown(strip->openMashUpListButton), "switch");
        add(Shown(strip->openMixListButton), "mix");
        add(Shown(strip->openTrendButton), "trend");
        add(Shown(strip->openNewArrivalButton), "new");
        add(Shown(strip->openRelationButton), "related");
        add(Shown(strip->openFollowButton), "following");
        add(Shown(strip->openFanListButton), "fan");
        return shown;
    }

    Strip* strip;
    std::vector<UiEvent> events;
};

TEST_F(PostTagGroupTest, TheLabelsFollowThePostsKindOwnerLabelAndCounts) {
    LiveOwner other = MakeLiveOwner("m-other", "Rina");
    LiveOwner fanOf = MakeLiveOwner("m-fan", "Yui", false, pb::FanclubJoinStatus::JOINED);
    LiveOwner pending = MakeLiveOwner("m-pending", "Sora", false, pb::FanclubJoinStatus::PENDING);
    LiveOwner self = MakeLiveOwner("m-self", "Me", true);
    // The rows for the post label and the counts use the user's own post, because it brings
    // neither "following" nor "fan" and leaves just the label under test. Of the fan states,
    // JOINED brings "fan" and PENDING does not.
    struct Case {
        const char* what;
        std::shared_ptr<Tamsine::Post::PostInfo> post;
        const char* labels;
    } cases[] = {
        {"another user's solo post", Make({.owner = other.model}), "following"},
        {"own post", Make({.owner = self.model}), ""},
        {"a joined fan", Make({.owner = fanOf.model}), "following fan"},
        {"a pending fan", Make({.owner = pending.model}), "following"},
        {"trend", Make({.owner = self.model, .label = pb::PostLabelType::TREND}), "trend"},
        {"new arrival", Make({.owner = self.model, .label = pb::PostLabelType::NEW}), "new"},
        {"related", Make({.owner = self.model, .label = pb::PostLabelType::RELATED}), "related"},
        {"collab counts", Make({.owner = self.model, .mashUpCount = 3, .mixCount = 12}), "switch mix"},
        {"a mix", Make({.type = PostType::Mix, .owner = self.model, .origin = other.model}), "origin"},
        {"a shop post", MakeShop(Publish::ALL, Publish::ALL), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip->Setup(*c.post);
        EXPECT_EQ(Labels(), c.labels);
    }
    // Binds again because the last row above was a shop post. The counts follow a full-width
    // colon, which the expected texts must match.
    strip->Setup(*Make({.owner = self.model, .mashUpCount = 3, .mixCount = 12}));
    EXPECT_EQ(strip->mashUpListButtonText->text(), "switch：3");
    EXPECT_EQ(strip->mixListButtonText->text(), "mix：12");
}

TEST_F(PostTagGroupTest, TheOriginPosterLabelNamesTheOriginOrSaysItIsGone) {
    LiveOwner origin = MakeLiveOwner("m-origin", "Aoi");
    LiveOwner self = MakeLiveOwner("m-self", "Me", true);
    // The reason picks the text and the post type picks the icon. NONE and BLOCK name the origin's
    // owner, and WITHDRAW without an origin user keeps the prefix with no name after it. DELETED
    // replaces the whole text even though an origin user is given. The value 9 has no text, so the
    // name is empty while the label itself still shows.
    struct Case {
        PostType type;
        pb::NoPostReasonType::Enum reason;
        bool withOrigin;
        const char* text;
        bool mixIcon;
    } cases[] = {
        {PostType::Mix, pb::NoPostReasonType::NONE, true, "オリジナル投稿者：Aoi", true},
        {PostType::Mashup, pb::NoPostReasonType::NONE, true, "オリジナル投稿者：Aoi", false},
        {PostType::Mix, pb::NoPostReasonType::BLOCK, true, "オリジナル投稿者：Aoi", true},
        {PostType::Mix, pb::NoPostReasonType::WITHDRAW, false, "オリジナル投稿者：", true},
        {PostType::Mix, pb::NoPostReasonType::DELETED, true, "ポストは削除されました", true},
        {PostType::Mashup, static_cast<pb::NoPostReasonType::Enum>(9), true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        strip->Setup(*Make({.type = c.type, .owner = self.model, .origin = c.withOrigin ? origin.model : nullptr, .noOrigin = c.reason}));
        EXPECT_TRUE(Shown(strip->parentPostUserProfileButton));
        EXPECT_EQ(strip->parentPostUserName->text(), c.text);
        EXPECT_EQ(Shown(strip->parentPostUserMixIcon), c.mixIcon);
        // Exactly one of the two icons shows, so the second expectation is the reverse of the
        // first.
        EXPECT_EQ(Shown(strip->parentPostUserMashupIcon), !c.mixIcon);
    }
}

TEST_F(PostTagGroupTest, FollowAndFanChangesShowTheirLabelsOnlyOnAnotherUsersPost) {
    struct Case {
        bool following;
        pb::FanclubJoinStatus::Enum fan;
        bool isSelf;
        const char* labels;
    } cases[] = {
        {true, pb::FanclubJoinStatus::JOINED, false, "following fan"},
        {false, pb::FanclubJoinStatus::JOINED, false, "fan"},
        {true, pb::FanclubJoinStatus::PENDING, false, "following"},
        {false, pb::FanclubJoinStatus::NONE, false, ""},
        {true, pb::FanclubJoinStatus::JOINED, true, ""},
    };
    // Hides every label first, so what shows afterwards comes from the calls in the loop.
    strip->SetupForPreview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        // Nothing is rebound between rows, so the calls must hide as well as show: going from
        // "following fan" to "fan" means the false has to take "following" away. In the last row
        // both states are met, but isSelf keeps both labels hidden.
        strip->OnChangeFollow(c.following, c.isSelf);
        strip->OnChangeFan(c.fan, c.isSelf);
        EXPECT_EQ(Labels(), c.labels);
    }
    // A count above zero shows its label and zero hides it again.
    strip->UpdateMashupCount(1);
    EXPECT_EQ(Labels(), "switch");
    strip->UpdateMashupCount(0);
    EXPECT_EQ(Labels(), "");
}

TEST_F(PostTagGroupTest, EachLabelEndsAsItsEvent) {
    struct Case {
        Engine::ObjectRef<Tamsine::UI::ExButton> label;
        UiEvent event;
    } cases[] = {
        {strip->parentPostUserProfileButton, UiEvent::OpenOriginPostCollabList},
        {strip->openMashUpListButton, UiEvent::OpenSelfMashUpList},
        {strip->openMixListButton, UiEvent::OpenSelfMixList},
        {strip->openTrendButton, UiEvent::OpenTrendList},
        {strip->openNewArrivalButton, UiEvent::OpenNewArrivalList},
        {strip->openRelationButton, UiEvent::OpenRelationUser},
        {strip->openFollowButton, UiEvent::OpenFollowList},
        {strip->openFanListButton, UiEvent::OpenFanList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        // No post is bound, so each label is switched on by hand. This keeps the events apart from
        // the rules that decide which labels a post shows.
        c.label->gameObject()->SetActive(true);
        events.clear();
        Press(c.label.Get());
        // The vector must hold this one event, so a label that also sent a neighbour's event would
        // fail.
        EXPECT_EQ(events, std::vector<UiEvent>{c.event});
    }
}

TEST_F(PostTagGroupTest, APreviewHidesEveryLabelAndEachBindingScrollsFromTheStart) {
    LiveOwner fanOf = MakeLiveOwner("m-fan", "Yui", false, pb::FanclubJoinStatus::JOINED);
    LiveOwner origin = MakeLiveOwner("m-origin", "Aoi");
    // Chosen to bring up as many labels as possible: a mix with an origin, a trend label, both
    // counts and a joined owner.
    auto busy = Make({.type = PostType::Mix, .owner = fanOf.model, .origin = origin.model, .label = pb::PostLabelType::TREND,
                      .mashUpCount = 4, .mixCount = 5});
    strip->Setup(*busy);
    // An assertion rather than an expectation, since the scrolling below depends on the row being
    // this full.
    ASSERT_EQ(Labels(), "origin switch mix trend following fan");
    // Wider than the screen: it scrolls by itself after its wait.
    auto* row = static_cast<Engine::RectTransform*>(strip->autoScroller->contentRect.Get());
    // Six seconds must cover both the wait and enough travel to pass 10 units to the left.
    clock.AdvanceSeconds(6);
    EXPECT_LT(row->anchoredPosition().x, -10);
    strip->Setup(*busy);
    // Exactly zero with no time advanced in between: Setup puts the row back at once and does not
    // scroll it there.
    EXPECT_EQ(row->anchoredPosition().x, 0);

    // Lets the row travel again, so that the zero after SetupForPreview comes from its own reset
    // and not from the Setup before it.
    clock.AdvanceSeconds(6);
    strip->SetupForPreview();
    EXPECT_EQ(Labels(), "");
    EXPECT_EQ(row->anchoredPosition().x, 0);
}

}  // namespace
}  // namespace PostCellTesting
