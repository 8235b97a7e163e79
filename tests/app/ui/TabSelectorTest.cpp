/*
 * Runs the tab selectors, the tab badge and the sort switch against real templates on the
 * fixture's canvas. MakeSelector builds a selector with a root, an item template and a highlight
 * bar; a setup call then makes or takes the tabs and binds them to the `selected` property and the
 * `onTap` handler. Selection flows one way, from the property to the toggles and the bar, while
 * taps flow back only through the handler, so a tap alone changes no look. Bar positions depend on
 * LayOut being called after the setup and before the clock moves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/parts/IconTabSelector.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/LabelWithCountTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TabSelector.h"
#include "app/ui/parts/TradeTopTabSelector.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace TabSelectorTest {
namespace {

using namespace Tamsine::UI;

// D never gets a tab in these tests, so it can serve as a selection that matches none.
enum class Kind { A, B, C, D };

class TabsTest : public UiKitTest::UiKitFixture {
protected:
    // MakeSelector loads its item templates by path, so they have to be registered before any test
    // body runs.
    TabsTest() { PartsTemplates::Register(); }

    // A selector of the given class with the item template and a 6-unit high highlight bar.
    template <class Selector>
    Selector* MakeSelector(const char* itemClass) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Tabs", canvasRoot->transform());
        auto* made = go->AddComponent<Selector>();
        made->root = Engine::GameObject::CreateUI("root", go->transform())->transform();
        made->tabTemplate = Engine::Template<TabItem>::Load(PartsTemplates::PathOf(itemClass));
        Engine::GameObject* bar = Engine::GameObject::CreateUI("bar", go->transform());
        Bar(bar)->SetSizeDelta({10, 6});
        // The bar starts far left of every tab, so a bar that was never moved can be told from one
        // that was. The height of 6 and the y of -40 should survive each move, since the selector
        // changes only x and width.
        Bar(bar)->SetAnchoredPosition({-500, -40});
        made->selector = Bar(bar);
        return made;
    }
    static Engine::RectTransform* Bar(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

    // Lays the tabs out in a row: tab i at x = 200 i, 100 + 20 i wide.
    static void LayOut(const TabSelector& tabs) {
        // No layout component is added to the root, so the tabs are placed by hand. Position and
        // width both differ per tab: tab 1 gets x 200 and width 120, tab 2 gets x 400 and width
        // 140, which are the numbers the bar is later compared with.
        for (std::size_t i = 0; i < tabs.TabItems().size(); ++i) {
            Engine::RectTransform* rect = tabs.TabItems()[i]->LayoutRect();
            rect->SetAnchoredPosition({200.0f * i, 0});
            rect->SetSizeDelta({100.0f + 20 * i, 80});
        }
    }

    // One flag per tab in tab order, read from the toggles; comparing the whole list also catches
    // a second tab left on.
    static std::vector<bool> Looks(const TabSelector& tabs) {
        std::vector<bool> on;
        for (const auto& tab : tabs.TabItems()) on.push_back(tab->toggle->isOn());
        return on;
    }

    // Calls the button's click handler directly, without a simulated touch or raycast, so taps can
    // follow each other without any clock steps.
    static void Tap(TabItem* tab) {
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        tab->button->OnPointerClick(data);
    }

    // Starts at B rather than the first tab, so a selector that simply marked its first tab would
    // fail.
    Engine::Rx::ReactiveProperty<Kind> selected{Kind::B};
    std::vector<Kind> taps;
    // Holds a pointer to the fixture through its capture and records each reported kind in order,
    // repeats included.
    TabSelector::SelectHandler<Kind> onTap = [this](Kind k) { taps.push_back(k); };
};

TEST_F(TabsTest, TheSelectedTabLooksSelectedAtOnceAndTheBarComesUnderItAFrameLater) {
    auto* tabs = MakeSelector<TabSelector>("TabItem");
    tabs->SetupWithInstantiate<Kind>(selected, onTap, {Kind::A, Kind::B, Kind::C});
    ASSERT_EQ(tabs->TabItems().size(), 3u);
    LayOut(*tabs);
    // Checked before the clock moves: the toggles follow the property at once, and only the bar
    // needs a frame.
    EXPECT_EQ(Looks(*tabs), (std::vector<bool>{false, true, false}));
    // A slide is still under way 0.1 s after it starts, as shown further down, so a bar exactly in
    // place after 0.05 s was put there and not animated.
    clock.Advance(0.05);
    EXPECT_EQ(tabs->selector->anchoredPosition(), Engine::Vector2(200, -40));
    EXPECT_EQ(tabs->selector->sizeDelta(), Engine::Vector2(120, 6));
    // The animation the binding started meanwhile was stopped: the bar stays put.
    clock.AdvanceSeconds(0.3);
    EXPECT_EQ(tabs->selector->anchoredPosition(), Engine::Vector2(200, -40));

    selected.SetValue(Kind::C);
    EXPECT_EQ(Looks(*tabs), (std::vector<bool>{false, false, true}));
    clock.AdvanceSeconds(0.1);
    // A later change of selection does slide. At 0.1 s the bar lies strictly between tab 1 at 200
    // and tab 2 at 400, and by 0.25 s in total it has arrived with tab 2's width of 140.
    const float halfway = tabs->selector->anchoredPosition().x;
    EXPECT_GT(halfway, 200);
    EXPECT_LT(halfway, 400);
    clock.AdvanceSeconds(0.15);
    EXPECT_EQ(tabs->selector->anchoredPosition(), Engine::Vector2(400, -40));
    EXPECT_EQ(tabs->selector->sizeDelta(), Engine::Vector2(140, 6));
}

TEST_F(TabsTest, EveryTapIsReportedTheSelectedTabsToo) {
    auto* tabs = MakeSelector<TabSelector>("TabItem");
    tabs->SetupWithInstantiate<Kind>(selected, onTap, {Kind::A, Kind::B});
    Tap(tabs->TabItems()[1].Get());
    Tap(tabs->TabItems()[1].Get());
    Tap(tabs->TabItems()[0].Get());
    // The second tap on B is kept although B is already selected; the handler gets taps, not
    // changes.
    EXPECT_EQ(taps, (std::vector<Kind>{Kind::B, Kind::B, Kind::A}));
    // The selector holds no selection: only the owner changes it.
    EXPECT_EQ(Looks(*tabs), (std::vector<bool>{false, true}));
}

TEST_F(TabsTest, ASelectionOfNoTabLeavesEveryTabOffAndTheBarWhereItWas) {
    // Set before the setup, so the very first binding already has no tab to mark.
    selected.SetValue(Kind::D);
    auto* tabs = MakeSelector<TabSelector>("TabItem");
    std::vector<Kind> added;
    tabs->SetupWithInstantiate<Kind>(selected, onTap, {Kind::A, Kind::B},
                                     [&](Kind k, TabItem* tab) { added.push_back(k); });
    // The extra callback runs once for each tab it made, in the order of the list.
    EXPECT_EQ(added, (std::vector<Kind>{Kind::A, Kind::B}));
    clock.AdvanceFrames(3);
    EXPECT_EQ(Looks(*tabs), (std::vector<bool>{false, false}));
    // With no tab to go to, the bar is neither placed a frame later nor animated, so it keeps its
    // starting point.
    EXPECT_EQ(tabs->selector->anchoredPosition(), Engine::Vector2(-500, -40));
}

TEST_F(TabsTest, ANewSetupDestroysTheTabsItMadeAndARepeatedValueFails) {
    auto* tabs = MakeSelector<TabSelector>("TabItem");
    tabs->SetupWithInstantiate<Kind>(selected, onTap, {Kind::A, Kind::B});
    // A weak handle, which turns false when its object is destroyed; a raw pointer could not be
    // tested that way.
    Engine::ObjectRef<TabItem> first = tabs->TabItems()[0];
    // An empty list is a valid setup: it removes the earlier tabs and adds none.
    tabs->SetupWithInstantiate<Kind>(selected, onTap, {});
    // The old tabs are checked a frame later, when their destruction has been carried out.
    clock.Advance();
    EXPECT_TRUE(tabs->TabItems().empty());
    EXPECT_FALSE(first);
    EXPECT_EQ(tabs->root->childCount(), 0);

    try {
        // A stands first and last, so the repeat shows up only at the third entry. The error names
        // the parameter, and no tabs from the first two entries remain.
        tabs->SetupWithInstantiate<Kind>(selected, onTap, {Kind::A, Kind::C, Kind::A});
        FAIL() << "a repeated value was taken";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "useTypes");
    }
    EXPECT_TRUE(tabs->TabItems().empty());  // nothing was bound
}

TEST_F(TabsTest, ASecondSetupOfTheSameMadeTabsReportsEachTapOnce) {
    auto* tabs = MakeSelector<TabSelector>("TabItem");
    auto make = [&](const char* name) {
        return Engine::Template<TabItem>::Load(PartsTemplates::PathOf("TabItem")).Instantiate(canvasRoot->transform());
    };
    // These tabs are made by the test and sit under the canvas, not under the selector's root, so
    // the selector does not own them.
    TabItem* a = make("a");
    TabItem* b = make("b");
    std::vector<Kind> earlier;
    tabs->SetupWithCreated<Kind>(selected, [&](Kind k) { earlier.push_back(k); }, {{Kind::A, a}, {Kind::B, b}});
    // Both setups use the same two tab objects. If the first one's tap bindings stayed, a single
    // tap would reach `earlier` as well.
    tabs->SetupWithCreated<Kind>(selected, onTap, {{Kind::A, a}, {Kind::B, b}});
    Tap(a);
    EXPECT_TRUE(earlier.empty());
    EXPECT_EQ(taps, (std::vector<Kind>{Kind::A}));
    // The tabs stay the caller's, but their taps no longer reach the cleared set-up's handler.
    tabs->Clear();
    // A frame passes so that any destruction requested by Clear would show in the next check.
    clock.Advance();
    EXPECT_TRUE(Engine::ObjectRef<TabItem>(a));
    Tap(b);
    EXPECT_EQ(taps, (std::vector<Kind>{Kind::A}));
    // The toggle still follows the property after Clear: `a` was off while B was selected and now
    // turns on.
    selected.SetValue(Kind::A);
    EXPECT_TRUE(a->toggle->isOn());
}

TEST_F(TabsTest, LabelsTakeTheActiveColourUnderTheSelection) {
    // The active palette is shared static state, so it is saved here and put back when the colour
    // checks are done.
    auto previous = Engine::ColorPaletteStore::ActivePalette();
    auto palette = std::make_shared<Engine::ColorPalette>("TabsTest");
    const Engine::Color active{1, 0.2f, 0.4f, 1}, inactive{0.5f, 0.5f, 0.5f, 1};
    palette->SetColor("Tab/Active", active);
    palette->SetColor("Tab/Inactive", inactive);
    Engine::ColorPaletteStore::SetActivePalette(palette);
    auto* tabs = MakeSelector<LabelTabSelector>("LabelTabItem");
    // The colour ids are set before Setup, which paints the labels for the current selection
    // straight away.
    tabs->activeColor.id = "Tab/Active";
    tabs->inactiveColor.id = "Tab/Inactive";
    tabs->Setup<Kind>(selected, onTap, {{Kind::A, "A"}, {Kind::B, "B"}});
    // Looks the tab up anew on each call and casts it to the label class to reach its text.
    auto label = [&](int i) { return dynamic_cast<LabelTabItem*>(tabs->TabItems()[i].Get())->labelText.Get(); };
    EXPECT_EQ(label(0)->text(), "A");
    EXPECT_EQ(label(1)->text(), "B");
    // B is selected at first, so the first label is inactive; moving the selection to A swaps the
    // two colours with no clock step.
    EXPECT_EQ(label(0)->color(), inactive);
    EXPECT_EQ(label(1)->color(), active);
    selected.SetValue(Kind::A);
    EXPECT_EQ(label(0)->color(), active);
    EXPECT_EQ(label(1)->color(), inactive);
    Engine::ColorPaletteStore::SetActivePalette(previous);

    // A template of another class gives tabs without labels.
    auto* plain = MakeSelector<LabelTabSelector>("TabItem");
    // The plain template has no label to write "A" into, yet the tab is still made and counted.
    plain->Setup<Kind>(selected, onTap, {{Kind::A, "A"}});
    EXPECT_EQ(plain->TabItems().size(), 1u);
}

TEST_F(TabsTest, OnlyTheCountedTabShowsItsCountAndOnlyAbove0) {
    Engine::Rx::ReactiveProperty<std::int32_t> count(0);
    auto* tabs = MakeSelector<LabelWithCountTabSelector>("LabelWithCountTabItem");
    // Kind::B names the one tab that is bound to the count, independently of the selection.
    tabs->Setup<Kind>(selected, onTap, {{Kind::A, "A"}, {Kind::B, "B"}}, Kind::B, count);
    auto tab = [&](int i) { return dynamic_cast<LabelWithCountTabItem*>(tabs->TabItems()[i].Get()); };
    EXPECT_FALSE(tab(1)->countTextRoot->activeSelf());
    // A negative count is treated like 0 and hides the number; 5 shows it, and going back to 0
    // hides it again.
    count.SetValue(-1);
    EXPECT_FALSE(tab(1)->countTextRoot->activeSelf());
    count.SetValue(5);
    EXPECT_TRUE(tab(1)->countTextRoot->activeSelf());
    EXPECT_EQ(tab(1)->countText->text(), "5");
    EXPECT_FALSE(tab(0)->countTextRoot->activeSelf());
    count.SetValue(0);
    EXPECT_FALSE(tab(1)->countTextRoot->activeSelf());
}

TEST_F(TabsTest, TheTradeTabsShowTheHistoryCountAndTheListingBadge) {
    using TabType = TradeTopTabSelector::TabType;
    Engine::Rx::ReactiveProperty<TabType> tradeSelected(TabType::Search);
    Engine::Rx::ReactiveProperty<std::int32_t> history(2), listing(3);
    auto* tabs = MakeSelector<TradeTopTabSelector>("TradeTopTabItem");
    tabs->Setup(tradeSelected, nullptr,
                {{TabType::Search, "Search"}, {TabType::Listing, "Listing"}, {TabType::History, "History"}}, history,
                listing);
    auto tab = [&](int i) { return dynamic_cast<TradeTopTabItem*>(tabs->TabItems()[i].Get()); };
    EXPECT_FALSE(tab(0)->countTextRoot->activeSelf());
    EXPECT_FALSE(tab(0)->badgeRoot->activeSelf());
    // Two counts go to two different places: listing, at 3, only switches on the badge of the
    // Listing tab, while history, at 2, is written out as "2" on the History tab. The Search tab
    // gets neither.
    EXPECT_TRUE(tab(1)->badgeRoot->activeSelf());
    EXPECT_FALSE(tab(1)->countTextRoot->activeSelf());
    EXPECT_TRUE(tab(2)->countTextRoot->activeSelf());
    EXPECT_EQ(tab(2)->countText->text(), "2");
    EXPECT_FALSE(tab(2)->badgeRoot->activeSelf());
    // The badge follows the property after the setup, so a drop from 3 to 0 switches it off at
    // once.
    listing.SetValue(0);
    EXPECT_FALSE(tab(1)->badgeRoot->activeSelf());
    Tap(tab(2));  // no handler: nothing happens
}

TEST_F(TabsTest, IconTabsGetTheirPictures) {
    auto icon = Engine::Sprite::Create(Engine::Texture2D::Create(2, 2), Engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
    auto* tabs = MakeSelector<IconTabSelector>("IconTabItem");
    tabs->Setup<Kind>(selected, onTap, {{Kind::A, icon}, {Kind::B, nullptr}});
    EXPECT_EQ(dynamic_cast<IconTabItem*>(tabs->TabItems()[0].Get())->iconImage->sprite(), icon);
    // A null sprite is allowed: the tab is still made, with an empty picture.
    EXPECT_EQ(dynamic_cast<IconTabItem*>(tabs->TabItems()[1].Get())->iconImage->sprite(), nullptr);
}

TEST_F(TabsTest, ABadgeKeepsItsTabsValueAndShowsPositiveCounts) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("tab", canvasRoot->transform());
    auto* badge = go->AddComponent<TabBadge>();
    // The badge remembers the type of the enum along with its value, so equal numbers from
    // different enums do not match.
    badge->Setup(Kind::C);
    EXPECT_TRUE(badge->IsTab(Kind::C));
    EXPECT_FALSE(badge->IsTab(Kind::A));
    EXPECT_FALSE(badge->IsTab(TradeTopTabSelector::TabType::History));  // same number, another type
    badge->SetBadgeCount(4);  // no badge parts yet: nothing happens
    badge->badge = Engine::GameObject::CreateUI("badge", go->transform());
    badge->text = Engine::GameObject::CreateUI("text", go->transform())->AddComponent<ExTmpText>();
    // The count is given again because the first call had no parts to write to and this test does
    // not rely on it being remembered.
    badge->SetBadgeCount(4);
    EXPECT_TRUE(badge->badge->activeSelf());
    EXPECT_EQ(badge->text->text(), "4");
    badge->SetBadgeCount(0);
    EXPECT_FALSE(badge->badge->activeSelf());
    // The text is written even when the badge is hidden, so it never holds an old count.
    EXPECT_EQ(badge->text->text(), "0");
}

TEST_F(TabsTest, TheSortSwitchMarksAndEmitsEveryTap) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Sort", canvasRoot->transform());
    // The object stays inactive while its fields are filled, so the component wakes only at
    // SetActive(true), with both buttons and all four marks in place.
    go->SetActive(false);
    auto* sort = go->AddComponent<SortSelector>();
    auto mark = [&](const char* name, bool on) {
        Engine::GameObject* made = Engine::GameObject::CreateUI(name, go->transform());
        made->SetActive(on);
        return made;
    };
    sort->ascButton = Engine::GameObject::CreateUI("asc", go->transform())->AddComponent<ExButton>();
    sort->descButton = Engine::GameObject::CreateUI("desc", go->transform())->AddComponent<ExButton>();
    // Both "on" marks start active, a mix that no tap produces, so finding them unchanged shows
    // that waking and subscribing touch nothing.
    sort->ascOn = mark("ascOn", true);
    sort->ascOff = mark("ascOff", true);
    sort->descOn = mark("descOn", true);
    sort->descOff = mark("descOff", false);
    go->SetActive(true);
    std::vector<SortSelector::Sort> emitted;
    auto subscription = sort->SortObservable().Subscribe([&](SortSelector::Sort s) { emitted.push_back(s); });
    // As laid out until the first tap.
    EXPECT_TRUE(sort->ascOn->activeSelf());
    EXPECT_TRUE(sort->descOn->activeSelf());
    UiKitTest::Click(sort->ascButton.Get());
    // A click holds the button lock for a short time; 0.4 s lets it run out so that the next click
    // gets through.
    clock.AdvanceSeconds(0.4);
    UiKitTest::Click(sort->ascButton.Get());
    // The second tap on the ascending button emits again although nothing changed.
    EXPECT_EQ(emitted, (std::vector<SortSelector::Sort>{SortSelector::Sort::Asc, SortSelector::Sort::Asc}));
    EXPECT_TRUE(sort->ascOn->activeSelf());
    // The first tap sets all four marks at once: each direction shows exactly one of its pair.
    EXPECT_FALSE(sort->ascOff->activeSelf());
    EXPECT_FALSE(sort->descOn->activeSelf());
    EXPECT_TRUE(sort->descOff->activeSelf());
    clock.AdvanceSeconds(0.4);
    UiKitTest::Click(sort->descButton.Get());
    EXPECT_EQ(emitted.back(), SortSelector::Sort::Desc);
    EXPECT_FALSE(sort->ascOn->activeSelf());
    EXPECT_TRUE(sort->descOn->activeSelf());
    // The handler refers to the local `emitted`, so the subscription ends before that vector goes
    // away.
    subscription.Dispose();
}

}  // namespace
}  // namespace TabSelectorTest
