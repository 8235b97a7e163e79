/*
 * Checks the footer view from its template to its closing. Tests open a footer, mostly already set
 * up, change what feeds it (the dark flag, the owner's selection, badge states, picture addresses)
 * and read the result from its tabs, images and event streams. Taps leave through the event
 * observable and do not move the selection, which flows the other way, from the owner's property
 * into the toggles. The picture tests hold a load open and answer it with DeliverLoad, so the test
 * decides what happens between request and answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeBarFixture.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TabSelector.h"
#include "app/ui/widget/ExImage.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace HomeBarTesting {
namespace {

using Tamsine::UI::TabItem;
using Tamsine::UI::TabItemData;
using Badge = pb::NotifyBadge;

class HomeFooterViewTest : public HomeBarFixture {
protected:
    // Called before the taps a test wants to see; what arrives is appended to events in order of
    // emission.
    void Record(HomeFooterView& footer) {
        subscriptions.Add(footer.UiEventObservable().Subscribe([this](UiEvent e) { events.push_back(e); }));
    }
    // A tab item made by hand, as a layout could carry beyond the footer's tabs.
    TabItemData ExtraTab(HomeFooterView& footer, UiEvent uiEvent) {
        // The item hangs under the tab selector, but the footer's list does not hold it yet: the
        // caller has to push the returned entry into tabItemDatas before Setup.
        Engine::GameObject* go = Engine::GameObject::CreateUI("extra", footer.tabSelector->transform());
        auto* tab = go->AddComponent<TabItem>();
        Engine::GameObject* look = Engine::GameObject::CreateUI("toggle", go->transform());
        auto* toggle = look->AddComponent<Engine::Toggle>();
        auto* icon = Engine::GameObject::CreateUI("onIcon", look->transform())->AddComponent<Engine::Image>();
        // The toggle's graphic and the returned onIconImage are one image, so a colour check on
        // the entry looks at the very icon the toggle uses.
        toggle->SetGraphic(icon);
        tab->toggle = toggle;
        Engine::GameObject* tap = Engine::GameObject::CreateUI("button", go->transform());
        // The button's object has no other graphic, so this image gives a press something to hit.
        tap->AddComponent<Engine::Image>()->SetRaycastTarget(true);
        tab->button = tap->AddComponent<Engine::Button>();
        return {uiEvent, tab, icon};
    }
    // Starts switched off, so if it is ever seen on, SetNotifyBadge did it. The caller adds it to
    // notifyBadges itself.
    Engine::GameObject* ExtraBadge(HomeFooterView& footer) {
        Engine::GameObject* badge = Engine::GameObject::CreateUI("extraBadge", footer.transform());
        badge->SetActive(false);
        return badge;
    }
    // Asks for the default texture, compared by address, and an enabled image; the right texture
    // on a disabled image does not count.
    static bool ShowsDefault(const HomeFooterView& footer) {
        return footer.profileThumb->texture() == footer.defaultThumb.get() && footer.profileThumb->enabled();
    }

    Engine::CompositeDisposable subscriptions;
    std::vector<UiEvent> events;
};

TEST_F(HomeFooterViewTest, TheTemplateHoldsTheFourTabsTheCreateButtonBadgesAndAnchors) {
    HomeFooterView* footer = OpenFooter();
    ASSERT_NE(footer, nullptr);
    std::vector<UiEvent> tabs;
    // Starts far to the left so that the first tab passes; from then on each tab must stand right
    // of the one before, which ties the order of the list to the order on screen.
    float lastX = -1e9f;
    for (const auto& data : footer->tabItemDatas) {
        tabs.push_back(data.uiEvent);
        ASSERT_TRUE(data.tabItem);
        ASSERT_TRUE(data.onIconImage);
        const float x = data.tabItem->transform()->position().x;
        EXPECT_GT(x, lastX);
        lastX = x;
    }
    EXPECT_EQ(tabs, (std::vector<UiEvent>{UiEvent::Home, UiEvent::Shop, UiEvent::Notice, UiEvent::OpenSelfProfile}));
    // The create button sits between Shop and Notice.
    const float create = footer->PostCreateButtonRect()->position().x;
    EXPECT_GT(create, TabOf(*footer, UiEvent::Shop)->transform()->position().x);
    EXPECT_LT(create, TabOf(*footer, UiEvent::Notice)->transform()->position().x);
    EXPECT_NE(footer->NotificationTutorialPopPos(), nullptr);
    EXPECT_NE(footer->ProfileTutorialPopPos(), nullptr);
    EXPECT_NE(footer->GetActivityPop(), nullptr);
    ASSERT_NE(footer->defaultThumb, nullptr);
    for (auto type : {Badge::ACTIVITY, Badge::SHOP, Badge::CHAT}) EXPECT_FALSE(footer->IsNotifyBadgeShown(type));

    // At the bottom of the 1334 high screen, no higher than a tenth or so of it.
    clock.AdvanceSeconds(1);
    Engine::Vector3 corners[4];
    static_cast<Engine::RectTransform*>(footer->transform())->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, 0, 1);
    // Corner 0 is at the bottom edge and corner 1 at the top, so the difference is the bar's
    // height. The division is between integers, which makes the limit 166 rather than 166.75.
    EXPECT_LT(corners[1].y - corners[0].y, 1334 / 8);
}

TEST_F(HomeFooterViewTest, EveryTabTapEmitsItsEventAlsoOnTheSelectedTab) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    Record(*footer);
    // Home is the selected tab for the whole test, so the first and last taps are on a tab already
    // on. Both must still emit: five taps, five events.
    Tap(TabOf(*footer, UiEvent::Home)->button.Get());
    Tap(TabOf(*footer, UiEvent::Shop)->button.Get());
    Tap(TabOf(*footer, UiEvent::Notice)->button.Get());
    Tap(TabOf(*footer, UiEvent::OpenSelfProfile)->button.Get());
    Tap(TabOf(*footer, UiEvent::Home)->button.Get());
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::Home, UiEvent::Shop, UiEvent::Notice, UiEvent::OpenSelfProfile,
                                            UiEvent::Home}));
    // The view only reports: the selection is the owner's.
    EXPECT_EQ(selected.Value(), UiEvent::Home);
}

TEST_F(HomeFooterViewTest, TheSelectedLookFollowsTheOwnersSelection) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    auto on = [&](UiEvent e) { return TabOf(*footer, e)->toggle->isOn(); };
    EXPECT_TRUE(on(UiEvent::Home));
    EXPECT_FALSE(on(UiEvent::Notice));
    // Nothing is tapped here. Setting the owner's property alone has to switch the old toggle off
    // and the new one on, without a clock step in between.
    selected.SetValue(UiEvent::Notice);
    EXPECT_FALSE(on(UiEvent::Home));
    EXPECT_TRUE(on(UiEvent::Notice));
}

TEST_F(HomeFooterViewTest, ATabOutsideTheValidEventsIsNotBoundButTakesTheIconColours) {
    HomeFooterView* footer = OpenFooter();
    ASSERT_NE(footer, nullptr);
    // Both extras go in before Setup, because that call picks the tabs to bind from the list as it
    // stands.
    footer->tabItemDatas.push_back(ExtraTab(*footer, UiEvent::Share));
    footer->tabItemDatas.push_back(ExtraTab(*footer, UiEvent::Home));
    footer->Setup(isDark, selected, {UiEvent::Shop, UiEvent::Home});
    Record(*footer);

    // The template's tabs take indexes 0 to 3, so Share is 4 and the second Home 5. The references
    // are taken after the last push_back, since a growing list may move its entries.
    const TabItemData& share = footer->tabItemDatas[4];
    const TabItemData& secondHome = footer->tabItemDatas[5];
    // Share is an extra item and Notice a tab of the template, but neither event was passed to
    // Setup, so both taps must stay silent.
    Tap(share.tabItem->button.Get());
    Tap(TabOf(*footer, UiEvent::Notice)->button.Get());
    EXPECT_TRUE(events.empty());
    // Bound in layout order: Home, Shop, then the second Home item.
    const auto& bound = footer->tabSelector->TabItems();
    ASSERT_EQ(bound.size(), 3u);
    EXPECT_EQ(bound[0].Get(), TabOf(*footer, UiEvent::Home));
    EXPECT_EQ(bound[1].Get(), TabOf(*footer, UiEvent::Shop));
    EXPECT_EQ(bound[2].Get(), secondHome.tabItem.Get());
    Tap(secondHome.tabItem->button.Get());
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::Home}));

    // The icon colour does not depend on the binding: all six icons, among them the unbound Share,
    // Notice and OpenSelfProfile, are accent coloured while the flag is true and primary once it
    // is false.
    for (const TabItemData& data : footer->tabItemDatas)
        EXPECT_TRUE(SameColor(data.onIconImage->color(), AccentColor)) << Engine::Enums::ToString(data.uiEvent);
    isDark.SetValue(false);
    for (const TabItemData& data : footer->tabItemDatas)
        EXPECT_TRUE(SameColor(data.onIconImage->color(), PrimaryColor)) << Engine::Enums::ToString(data.uiEvent);
}

TEST_F(HomeFooterViewTest, TheColoursFollowTheFlagAndASecondSetupReplacesTheFirst) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    // One flag paints three things, with the first tab's icon checked on behalf of the others.
    // True goes with Base, Separator and Accent, false with Sub, Secondary and Primary.
    auto colours = [&](Engine::Color bg, Engine::Color border, Engine::Color icon) {
        EXPECT_TRUE(SameColor(footer->bgImage->color(), bg));
        EXPECT_TRUE(SameColor(footer->borderImage->color(), border));
        EXPECT_TRUE(SameColor(footer->tabItemDatas[0].onIconImage->color(), icon));
    };
    colours(BaseColor, SeparatorColor, AccentColor);
    isDark.SetValue(false);
    colours(SubColor, SecondaryColor, PrimaryColor);
    isDark.SetValue(true);
    colours(BaseColor, SeparatorColor, AccentColor);

    // The new flag starts false while isDark is true, so the repaint done by the second Setup
    // shows by itself.
    Engine::Rx::ReactiveProperty<bool> later{false};
    footer->Setup(later, selected, {UiEvent::Home, UiEvent::Shop, UiEvent::Notice, UiEvent::OpenSelfProfile});
    colours(SubColor, SecondaryColor, PrimaryColor);
    // The replaced flag is moved both ways and ends on true. If it were still bound, the bar would
    // now be back in BaseColor.
    isDark.SetValue(false);
    isDark.SetValue(true);
    colours(SubColor, SecondaryColor, PrimaryColor);
    Record(*footer);
    Tap(TabOf(*footer, UiEvent::Shop)->button.Get());
    // One tap after two Setups must give one event; a tab binding left from the first call would
    // make Shop arrive twice.
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::Shop}));

    // Closing has begun but is not awaited yet when the flag turns true, so the unchanged colours
    // show that the footer stops following it as closing starts. The wait also ends before the
    // local flag goes out of scope.
    Engine::Task<void> closing = footer->CloseWait(false);
    later.SetValue(true);
    colours(SubColor, SecondaryColor, PrimaryColor);
    Await(std::move(closing), 60);
}

TEST_F(HomeFooterViewTest, ABadgeChangesOnlyTheFirstMarkListingItsKind) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    Engine::GameObject* second = ExtraBadge(*footer);
    // The new entry overlaps both template marks: Chat is already served by index 0 and Shop by
    // index 1. As it comes last in the list, it must stay off throughout.
    footer->notifyBadges.push_back({{Badge::SHOP, Badge::CHAT}, second});
    Engine::GameObject* notice = footer->notifyBadges[0].badge.Get();
    Engine::GameObject* shop = footer->notifyBadges[1].badge.Get();

    footer->SetNotifyBadge(Badge::CHAT, true);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(footer->IsNotifyBadgeShown(Badge::CHAT));
    // The notice tab's mark serves Activity too.
    EXPECT_TRUE(footer->IsNotifyBadgeShown(Badge::ACTIVITY));
    // Chat switched this mark on and Activity switches it off: the kinds that share a mark share
    // one state, and the last call decides.
    footer->SetNotifyBadge(Badge::ACTIVITY, false);
    EXPECT_FALSE(notice->activeSelf());

    footer->SetNotifyBadge(Badge::SHOP, true);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(second->activeSelf());

    // NONE and the number 77 match no entry, so these calls must change no mark; the shop mark
    // stays on from before.
    footer->SetNotifyBadge(Badge::NONE, true);
    footer->SetNotifyBadge(static_cast<Badge::BadgeType>(77), true);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(footer->IsNotifyBadgeShown(Badge::NONE));
}

TEST_F(HomeFooterViewTest, TheCreateButtonReportsItsTaps) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    Record(*footer);
    int taps = 0;
    // The create button has a stream of its own. Its taps are counted here, while the recorded tab
    // events must stay empty.
    subscriptions.Add(footer->PostCreateButtonObservable().Subscribe([&](Engine::Rx::Unit) { ++taps; }));
    Tap(footer->postCreateButton.Get());
    Tap(footer->postCreateButton.Get());
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(HomeFooterViewTest, AWebAddressIsLoadedAndThePictureShown) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    footer->SetProfileThumb("https://cdn.example/u/1.png");
    // The request goes out within the call itself, and the answer below is shown at once, with no
    // clock step for either.
    EXPECT_EQ(loads, (std::vector<std::string>{"https://cdn.example/u/1.png"}));
    auto picture = Engine::Texture2D::Create(8, 8);
    DeliverLoad(picture);
    EXPECT_EQ(footer->profileThumb->texture(), picture.get());
    EXPECT_TRUE(footer->profileThumb->enabled());
}

TEST_F(HomeFooterViewTest, ALoadThatGivesNothingShowsTheDefaultPicture) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    footer->SetProfileThumb("http://cdn.example/u/gone.png");
    ASSERT_EQ(loads.size(), 1u);
    // While the load is open the default is not shown, so its appearance after the null delivery
    // is the result of that delivery.
    EXPECT_FALSE(ShowsDefault(*footer));
    DeliverLoad(nullptr);
    EXPECT_TRUE(ShowsDefault(*footer));
    // The loading mark has to exist for the check to mean anything, and must be off again although
    // no picture came.
    ASSERT_NE(footer->profileThumb->LoadingChild(), nullptr);
    EXPECT_FALSE(footer->profileThumb->LoadingChild()->gameObject()->activeSelf());
}

TEST_F(HomeFooterViewTest, AnythingButAWebAddressShowsTheDefaultPictureWithoutALoad) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    // Besides the empty text, paths and other schemes, the list has near misses: a scheme without
    // a host, a space before the host and a control character inside it. The explicit length 7
    // keeps the text behind the zero byte, where a plain literal would end after two bytes.
    const std::string addresses[] = {"", "file:///etc/passwd", "u/1.png", "/data/thumb.png", "ftp://cdn.example/a.png",
                                     "https://", "http:// cdn.example/a.png", std::string("https://cdn\x01/a.png"),
                                     std::string("\xff\xfe\x00junk", 7), "javascript:alert(1)"};
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        // A real picture is put in before each address; otherwise the default left by the previous
        // round would pass the check without the call doing anything.
        footer->SetProfileThumb(Engine::Texture2D::Create(2, 2));
        ASSERT_FALSE(ShowsDefault(*footer));
        footer->SetProfileThumb(url);
        EXPECT_TRUE(ShowsDefault(*footer));
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(HomeFooterViewTest, ALaterPictureIsNotReplacedByAnEarlierLoad) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    footer->SetProfileThumb("https://cdn.example/u/old.png");
    auto given = Engine::Texture2D::Create(4, 4);
    // A picture handed over directly takes effect at once and outdates the open load, whose answer
    // must then be dropped.
    footer->SetProfileThumb(given);
    EXPECT_EQ(footer->profileThumb->texture(), given.get());
    DeliverLoad(Engine::Texture2D::Create(8, 8));
    EXPECT_EQ(footer->profileThumb->texture(), given.get());

    // The same rule when the later call is an empty address. The first load has been answered
    // already, so the next DeliverLoad belongs to old2.png, and the default must survive it.
    footer->SetProfileThumb("https://cdn.example/u/old2.png");
    footer->SetProfileThumb("");
    DeliverLoad(Engine::Texture2D::Create(8, 8));
    EXPECT_TRUE(ShowsDefault(*footer));
}

TEST_F(HomeFooterViewTest, ClosingWhileALoadRunsEndsQuietly) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    bool completed = false;
    subscriptions.Add(footer->UiEventObservable().Subscribe([](UiEvent) {}, [&] { completed = true; }));
    footer->SetProfileThumb("https://cdn.example/u/slow.png");
    // The footer is closed with its load still open, and the answer comes only after a clock step.
    // The event stream must have completed, and the footer pointer is not used again.
    footer->Dispose();
    clock.Advance();
    DeliverLoad(Engine::Texture2D::Create(8, 8));
    EXPECT_TRUE(completed);
}

TEST_F(HomeFooterViewTest, TheSameAddressAskedAgainWhileItLoadsShowsTheLatestLoadOnly) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    footer->SetProfileThumb("https://cdn.example/u/1.png");
    footer->SetProfileThumb("https://cdn.example/u/1.png");
    ASSERT_EQ(loads.size(), 2u);
    auto stale = Engine::Texture2D::Create(4, 4), fresh = Engine::Texture2D::Create(8, 8);
    // Answers come in the order of the requests, so this one belongs to the replaced request. It
    // must bring up neither its picture nor the default; only the second answer counts.
    DeliverLoad(stale);
    EXPECT_NE(footer->profileThumb->texture(), stale.get());
    EXPECT_FALSE(ShowsDefault(*footer));
    DeliverLoad(fresh);
    EXPECT_EQ(footer->profileThumb->texture(), fresh.get());
}

TEST_F(HomeFooterViewTest, ATapWhoseHandlerClosesTheFooterEndsCleanly) {
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(footer, nullptr);
    // The reference turns empty once the footer is destroyed, so the handler can test it before
    // disposing and the end of the test can read it where the raw pointer would dangle.
    Engine::ObjectRef<HomeFooterView> ref(footer);
    Engine::Button* shop = TabOf(*footer, UiEvent::Shop)->button.Get();
    subscriptions.Add(footer->UiEventObservable().Subscribe([&](UiEvent e) {
        events.push_back(e);
        if (ref) ref->Dispose();
    }));
    // The footer is disposed inside the callback of its own tap. Two frames then pass before the
    // reference is expected to be empty.
    Tap(shop);
    clock.AdvanceFrames(2);
    EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::Shop}));
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace HomeBarTesting
