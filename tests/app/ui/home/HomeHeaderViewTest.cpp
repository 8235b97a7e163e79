/*
 * Checks the header view: feed tabs, content buttons, background, campaign mark, place on screen
 * and closing. SetUp opens a fresh header for each fixture test, so a body starts from the
 * template's state with no dark flag set up yet. Taps on the feed tabs end in the MeetUpType
 * property, while taps on the content buttons leave as events. The last test does without the
 * fixture and works on the template registry, where it has to leave the real layout behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeBarFixture.h"
#include "app/home/VisitType.h"
#include "app/ui/home/HomeContentButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"

namespace HomeBarTesting {
namespace {

using Tamsine::Home::VisitType;
using Tamsine::UI::HomeContentButton;

class HomeHeaderViewTest : public HomeBarFixture {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use header
    // without checking it.
    void SetUp() override {
        header = OpenHeader();
        ASSERT_NE(header, nullptr);
    }
    // Null for an index past the end and also for a tab of another type, so a test asserts the
    // result before it reads label or toggle.
    Tamsine::UI::LabelTabItem* FeedTab(std::size_t i) const {
        const auto& tabs = header->meetupTypeSelector->TabItems();
        return i < tabs.size() ? dynamic_cast<Tamsine::UI::LabelTabItem*>(tabs[i].Get()) : nullptr;
    }
    Engine::Color Bg() const { return header->bgImage->color(); }

    HomeHeaderView* header = nullptr;
};

TEST_F(HomeHeaderViewTest, TheFeedTabsOpenOnRecommendWithTheirLabelsAndATapChangesTheKind) {
    const auto& texts = HomeHeaderView::MeetUpTypeText();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::pair<VisitType, std::string>{VisitType::Recommend, "おすすめ"}));
    EXPECT_EQ(texts[1], (std::pair<VisitType, std::string>{VisitType::Timeline, "フォロー中"}));

    std::vector<VisitType> kinds;
    // Subscribing delivers the current value at once, which is why the expected kinds begin with
    // Recommend before anything is tapped.
    auto subscription = header->MeetUpType().Subscribe([&](VisitType type) { kinds.push_back(type); });
    ASSERT_NE(FeedTab(0), nullptr);
    ASSERT_NE(FeedTab(1), nullptr);
    EXPECT_EQ(FeedTab(0)->labelText->text(), "おすすめ");
    EXPECT_EQ(FeedTab(1)->labelText->text(), "フォロー中");
    EXPECT_TRUE(FeedTab(0)->toggle->isOn());
    // Side by side, left to right.
    EXPECT_LT(FeedTab(0)->LayoutRect()->anchoredPosition().x, FeedTab(1)->LayoutRect()->anchoredPosition().x);

    Tap(FeedTab(1)->button.Get());
    EXPECT_EQ(header->MeetUpType().Value(), VisitType::Timeline);
    EXPECT_TRUE(FeedTab(1)->toggle->isOn());
    EXPECT_FALSE(FeedTab(0)->toggle->isOn());
    // This tab is already chosen, so the tap adds nothing. Three taps bring two changes, which
    // with the starting value make three kinds.
    Tap(FeedTab(1)->button.Get());
    Tap(FeedTab(0)->button.Get());
    EXPECT_EQ(kinds, (std::vector<VisitType>{VisitType::Recommend, VisitType::Timeline, VisitType::Recommend}));
    subscription.Dispose();
}

TEST_F(HomeHeaderViewTest, TheContentButtonsStandForMeetUpAchievementsAndTheMenuLeftToRight) {
    ASSERT_EQ(header->contentButtons.size(), 3u);
    std::vector<UiEvent> events;
    auto subscription = header->UiEventObservable().Subscribe([&](UiEvent e) { events.push_back(e); });
    float lastX = -1e9f;
    // Position and tap are checked in one pass, so the order of the events below is also the order
    // of the buttons from left to right.
    for (const auto& button : header->contentButtons) {
        ASSERT_TRUE(button);
        const float x = button->gameObject()->transform()->position().x;
        EXPECT_GT(x, lastX);
        lastX = x;
        Tap(button->Button());
    }
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::MeetUp, UiEvent::OpenAchievementHistory, UiEvent::OpenMenu}));
    subscription.Dispose();
}

TEST_F(HomeHeaderViewTest, AContentButtonYieldsTheEventCurrentAtTheTap) {
    HomeContentButton* button = header->contentButtons[2].Get();
    std::vector<UiEvent> events;
    auto subscription = button->OnClickObservable().Subscribe([&](UiEvent e) { events.push_back(e); });
    Tap(button->Button());
    // The subscription stays the same across the change, so Setting can only arrive if the type is
    // read at the tap and not at subscribing.
    button->SetType(UiEvent::Setting);
    EXPECT_EQ(button->EventType(), UiEvent::Setting);
    Tap(button->Button());
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::OpenMenu, UiEvent::Setting}));
    EXPECT_EQ(button->Button(), button->gameObject()->GetComponent<Tamsine::UI::ExButton>());
    subscription.Dispose();
}

TEST_F(HomeHeaderViewTest, AContentButtonWithoutAButtonHasNoneAndNeverEmits) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("bare", header->transform());
    auto* bare = go->AddComponent<HomeContentButton>();
    // This first call is part of the test: it settles the answer at null while the object has no
    // button.
    EXPECT_EQ(bare->Button(), nullptr);
    // Looked up once: a button added later is not taken.
    go->AddComponent<Tamsine::UI::ExButton>();
    EXPECT_EQ(bare->Button(), nullptr);
    int taps = 0;
    auto subscription = bare->OnClickObservable().Subscribe([&](UiEvent) { ++taps; });
    // The press goes straight to the button added late, and the count must still stay at 0.
    Tap(go->GetComponent<Tamsine::UI::ExButton>());
    EXPECT_EQ(taps, 0);
    subscription.Dispose();
}

TEST_F(HomeHeaderViewTest, TheBackgroundFollowsTheLatestDarkFlagUntilTheHeaderCloses) {
    Engine::Rx::ReactiveProperty<bool> first{true};
    header->SetupColor(first);
    EXPECT_TRUE(SameColor(Bg(), BaseColor));
    first.SetValue(false);
    EXPECT_TRUE(SameColor(Bg(), SubColor));
    first.SetValue(true);
    EXPECT_TRUE(SameColor(Bg(), BaseColor));

    // Starts false while the first flag is true, so a change of colour shows that SetupColor
    // paints from the new flag immediately.
    Engine::Rx::ReactiveProperty<bool> second{false};
    header->SetupColor(second);
    EXPECT_TRUE(SameColor(Bg(), SubColor));
    // The replaced flag no longer paints.
    first.SetValue(false);
    // Ending on true matters: a binding still alive would leave BaseColor, whereas false would
    // paint the very SubColor that is expected and hide it.
    first.SetValue(true);
    EXPECT_TRUE(SameColor(Bg(), SubColor));

    // Closing lets go of the flag before its fade-out runs.
    Engine::Task<void> closing = header->CloseWait(false);
    // Makes sure the fade-out is still running, so the change of the flag falls within the closing
    // and not after it.
    ASSERT_FALSE(closing.IsCompleted());
    second.SetValue(true);
    EXPECT_TRUE(SameColor(Bg(), SubColor));
    Await(std::move(closing), 60);
}

TEST_F(HomeHeaderViewTest, TheCampaignMarkStartsHiddenAndFollowsShowTagCampaign) {
    EXPECT_FALSE(header->IsTagCampaignShown());
    header->ShowTagCampaign(true);
    EXPECT_TRUE(header->IsTagCampaignShown());
    // Asks for active parents as well, which the mark's own state would not tell.
    EXPECT_TRUE(header->tagCampaignObject->activeInHierarchy());
    header->ShowTagCampaign(false);
    EXPECT_FALSE(header->IsTagCampaignShown());
    EXPECT_NE(header->SubMenuTutorialPos(), nullptr);
}

TEST_F(HomeHeaderViewTest, TheHeaderSitsAtTheTopAndLeavesTheMiddleFree) {
    clock.AdvanceSeconds(1);
    Engine::Vector3 corners[4];
    static_cast<Engine::RectTransform*>(header->transform())->GetWorldCorners(corners);
    const float bottom = corners[0].y, top = corners[1].y;
    // The top of the 1334 high screen, a sixth of it at most.
    EXPECT_NEAR(top, 1334, 1);
    // Integer division: the bar may be at most 222 high.
    EXPECT_LE(top - bottom, 1334 / 6);
}

TEST_F(HomeHeaderViewTest, ATapWhoseHandlerClosesTheHeaderEndsCleanly) {
    Engine::ObjectRef<HomeHeaderView> ref(header);
    std::vector<UiEvent> events;
    auto subscription = header->UiEventObservable().Subscribe([&](UiEvent e) {
        events.push_back(e);
        // Disposes the header while its button is still emitting; the reference guards against a
        // second call after it is gone.
        if (ref) ref->Dispose();
    });
    Tap(header->contentButtons[0]->Button());
    clock.AdvanceFrames(2);
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::MeetUp}));
    EXPECT_FALSE(ref);
    subscription.Dispose();
}

// A layout registered at the bar's path before is kept.
TEST(HomeBarTemplates, RegisteringLeavesALayoutAlreadyAtThePathAlone) {
    const std::string path = "UI/Home/HomeHeader";
    // Fixture tests run earlier in the same process may have left the real layout at this path, so
    // it is cleared before the counting builder goes in.
    Engine::Templates::Unregister(path);
    int built = 0;
    Engine::Templates::Register(path, [&built](Engine::Transform*) -> Engine::GameObject* {
        ++built;
        return nullptr;
    });
    HomeHeaderView::RegisterTemplate();
    // Running the builder found at the path tells whose it is: built reaches 1 only if the
    // counting one is still there.
    Engine::Templates::Find(path)->builder(nullptr);
    EXPECT_EQ(built, 1);
    // The counting builder refers to a local variable, so it must leave the registry before the
    // test returns. Registering again restores the real layout for later tests.
    Engine::Templates::Unregister(path);
    HomeHeaderView::RegisterTemplate();
    EXPECT_TRUE(Engine::Templates::IsRegistered(path));
}

}  // namespace
}  // namespace HomeBarTesting
