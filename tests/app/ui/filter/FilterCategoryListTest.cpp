/*
 * Checks a bar of filter buttons that has two forms, chosen by which Setup overload is called:
 * four arguments show sort, rarity and search, three show sort and one combined filter. The
 * fixture builds the bar from a template with its buttons attached, then subscribes to every
 * button stream and logs each tap by name in one shared vector. The tests call Setup, then read
 * visibility and labels or click buttons and compare the log. Several call both forms in turn,
 * because each form has to undo the visibility left by the other. The last test uses a bar with no
 * buttons at all.
 */
#include <string>
#include <vector>

#include "../UiKitFixture.h"
#include "app/define/LayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"

namespace FilterCategoryListTest {
namespace {

using Tamsine::UI::ExButton;
using Tamsine::UI::PullDownButton;
using Tamsine::UI::Filter::FilterCategoryList;

// The bar with four full buttons (button, icon in its holder, label, native label) and a clear
// button, each tap counted by name.
class FilterCategoryListTest : public UiKitTest::UiKitFixture {
protected:
    FilterCategoryListTest() {
        // Built as a template is, so the buttons wake with their parts in place.
        bar = Engine::Template<FilterCategoryList>([](Engine::Transform* parent) {
                  Engine::GameObject* row = Engine::GameObject::CreateUI("FilterCategoryList", parent);
                  auto* list = row->AddComponent<FilterCategoryList>();
                  // All button references are set before the builder returns the list, so the copy
                  // made by Instantiate already has them.
                  list->sortBtn = MakeButton("sort", row->transform());
                  list->rarityBtn = MakeButton("rarity", row->transform());
                  list->searchBtn = MakeButton("search", row->transform());
                  list->filterBtn = MakeButton("filter", row->transform());
                  list->clearBtn = Engine::GameObject::CreateUI("clear", row->transform())->AddComponent<ExButton>();
                  return list;
              }).Instantiate(layers->GetContentTransform(Tamsine::LayerType::Middle));
        // One subscription per stream, each with its own name, so a button wired to the wrong
        // stream shows up as a wrong entry in tapped.
        Count("sort", bar->SortObservable());
        Count("rarity", bar->RarityObservable());
        Count("search", bar->SearchObservable());
        Count("filter", bar->FilterObservable());
        Count("clear", bar->ClearObservable());
        clock.Advance();
    }
    // tapped is declared after subscriptions and is therefore destroyed first. Disposing here ends
    // the callbacks while the vector they write to still exists.
    ~FilterCategoryListTest() override { subscriptions.Dispose(); }

    // The icon sits in a holder of its own, and the two labels are separate objects, so a test can
    // see icon and native label switched independently of the button.
    static PullDownButton* MakeButton(const char* name, Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
        auto* button = go->AddComponent<PullDownButton>();
        button->button = go->AddComponent<ExButton>();
        Engine::GameObject* holder = Engine::GameObject::CreateUI("iconHolder", go->transform());
        button->icon = Engine::GameObject::CreateUI("icon", holder->transform())->AddComponent<Tamsine::UI::ExImage>();
        button->label = Engine::GameObject::CreateUI("label", go->transform())->AddComponent<Tamsine::UI::ExTmpText>();
        button->nativeLabel = Engine::GameObject::CreateUI("nativeLabel", go->transform())->AddComponent<Brivel::UI::NativeText>();
        return button;
    }
    // The name is captured by value, as the handler outlives this call.
    void Count(const std::string& name, const Engine::Rx::Observable<Engine::Rx::Unit>& taps) {
        subscriptions.Add(taps.Subscribe([this, name](Engine::Rx::Unit) { tapped.push_back(name); }));
    }
    // Reads the button's own flag, not whether it can be seen on screen. A button in a hidden bar
    // still counts as shown, which the hidden cases depend on.
    static bool Shown(const PullDownButton* button) { return button->gameObject()->activeSelf(); }
    static bool IconShown(const PullDownButton* button) { return button->icon->gameObject()->activeSelf(); }
    static bool NativeShown(const PullDownButton* button) { return button->nativeLabel->gameObject()->activeSelf(); }
    static std::string Label(const PullDownButton* button) { return button->label->text(); }

    FilterCategoryList* bar = nullptr;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> tapped;
};

struct EditorCase {
    const char* name;
    bool isShow;
    const char* search;
    bool iconShown;
    bool nativeShown;
};

// Joins the bar fixture with a parameter, so every case runs against a newly built bar.
class EditorFormTest : public FilterCategoryListTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EditorFormTest, ShowsSortRarityAndTheSearchWordOrItsIcon) {
    const EditorCase& c = GetParam();
    // The four-argument form takes the sort, rarity and search texts in that order.
    bar->Setup(c.isShow, "入手順", "SR・SSR", c.search);
    clock.Advance();
    EXPECT_EQ(bar->gameObject()->activeSelf(), c.isShow);
    EXPECT_EQ(Label(bar->sortBtn.Get()), "入手順");
    EXPECT_EQ(Label(bar->rarityBtn.Get()), "SR・SSR");
    // The search word is written to both labels whatever its content. An empty word shows the icon
    // and hides the native label, and any other word does the reverse.
    EXPECT_EQ(Label(bar->searchBtn.Get()), c.search);
    EXPECT_EQ(bar->searchBtn->nativeLabel->text(), c.search);
    EXPECT_EQ(IconShown(bar->searchBtn.Get()), c.iconShown);
    EXPECT_EQ(NativeShown(bar->searchBtn.Get()), c.nativeShown);
    EXPECT_TRUE(Shown(bar->sortBtn.Get()));
    EXPECT_TRUE(Shown(bar->rarityBtn.Get()));
    EXPECT_TRUE(Shown(bar->searchBtn.Get()));
    EXPECT_FALSE(Shown(bar->filterBtn.Get()));
}

// The third case hides the bar but expects the same button state as the second, so Setup must fill
// in the buttons even when the bar is not shown. The case names become test names, so they may
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EditorFormTest,
                         ::testing::Values(EditorCase{"WithoutAWordTheIconShows", true, "", true, false},
                                           EditorCase{"AWordHidesTheIcon", true, "リボン", false, true},
                                           EditorCase{"HiddenRow", false, "リボン", false, true}),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

struct InventoryCase {
    const char* name;
    bool isShow;
};

class InventoryFormTest : public FilterCategoryListTest, public ::testing::WithParamInterface<InventoryCase> {};

TEST_P(InventoryFormTest, ShowsSortAndTheCombinedFilterOnly) {
    // From the other form, so every button's visibility has to change.
    bar->Setup(true, "発売順", "N", "");
    // The three-argument form replaces rarity and search with a single text that describes the
    // combined filter.
    bar->Setup(GetParam().isShow, "入手順", "プレゼント・SR");
    clock.Advance();
    EXPECT_EQ(bar->gameObject()->activeSelf(), GetParam().isShow);
    EXPECT_TRUE(Shown(bar->sortBtn.Get()));
    EXPECT_EQ(Label(bar->sortBtn.Get()), "入手順");
    EXPECT_FALSE(Shown(bar->rarityBtn.Get()));
    EXPECT_FALSE(Shown(bar->searchBtn.Get()));
    EXPECT_TRUE(Shown(bar->filterBtn.Get()));
    EXPECT_EQ(Label(bar->filterBtn.Get()), "プレゼント・SR");
}

INSTANTIATE_TEST_SUITE_P(Cases, InventoryFormTest,
                         ::testing::Values(InventoryCase{"Shown", true}, InventoryCase{"Hidden", false}),
                         [](const ::testing::TestParamInfo<InventoryCase>& info) { return std::string(info.param.name); });

// The reverse direction of the switch: filter was visible after the first call, rarity and search
// were not, and the second call has to flip all three.
TEST_F(FilterCategoryListTest, TheEditorFormHidesTheFilterButtonAgain) {
    bar->Setup(true, "入手順", "プレゼント");
    bar->Setup(true, "入手順", "N", "");
    EXPECT_FALSE(Shown(bar->filterBtn.Get()));
    EXPECT_TRUE(Shown(bar->rarityBtn.Get()));
    EXPECT_TRUE(Shown(bar->searchBtn.Get()));
}

TEST_F(FilterCategoryListTest, EachButtonReportsOnItsOwnStream) {
    // This form shows sort and filter, so these two are clicked first. Rarity and search get their
    // clicks after the other form has made them visible.
    bar->Setup(true, "", "");
    for (const PullDownButton* button : {bar->sortBtn.Get(), bar->filterBtn.Get()}) {
        UiKitTest::Click(button->button.Get());
        clock.AdvanceRealTime(0.5);
        clock.Advance();
    }
    bar->Setup(true, "", "", "");
    for (const PullDownButton* button : {bar->rarityBtn.Get(), bar->searchBtn.Get()}) {
        UiKitTest::Click(button->button.Get());
        clock.AdvanceRealTime(0.5);
        clock.Advance();
    }
    // The clear button is not one of the buttons that the two forms swap, so it is clicked without
    // another Setup.
    UiKitTest::Click(bar->clearBtn.Get());
    // The full comparison checks that each click arrived once, in order and under its own name,
    // and that switching forms added no entry.
    EXPECT_EQ(tapped, (std::vector<std::string>{"sort", "filter", "rarity", "search", "clear"}));
}

TEST_F(FilterCategoryListTest, InteractableSwitchesEveryButton) {
    // Called before any Setup, so the switch has to reach all five buttons regardless of the form
    // being shown.
    bar->Interactable(false);
    for (const PullDownButton* button : {bar->sortBtn.Get(), bar->rarityBtn.Get(), bar->searchBtn.Get(), bar->filterBtn.Get()})
        EXPECT_FALSE(button->button->IsInteractable());
    EXPECT_FALSE(bar->clearBtn->IsInteractable());
    bar->Interactable(true);
    for (const PullDownButton* button : {bar->sortBtn.Get(), bar->rarityBtn.Get(), bar->searchBtn.Get(), bar->filterBtn.Get()})
        EXPECT_TRUE(button->button->IsInteractable());
    EXPECT_TRUE(bar->clearBtn->IsInteractable());
}

TEST_F(FilterCategoryListTest, MissingButtonsAreLeftOut) {
    Engine::GameObject* row = Engine::GameObject::CreateUI("Bare", layers->GetContentTransform(Tamsine::LayerType::Middle));
    // None of the button references are set on this bar, so both Setup forms and Interactable have
    // to skip the null ones.
    auto* bare = row->AddComponent<FilterCategoryList>();
    bare->Setup(true, "入手順", "N", "リボン");
    bare->Setup(false, "入手順", "プレゼント");
    bare->Interactable(false);
    int taps = 0;
    // Even without a sort button the stream can be subscribed to; it just delivers nothing.
    Engine::Disposable subscription = bare->SortObservable().Subscribe([&](Engine::Rx::Unit) { ++taps; });
    EXPECT_EQ(taps, 0);
    // The last Setup passed false, so the row itself is still hidden although it has no buttons to
    // update.
    EXPECT_FALSE(row->activeSelf());
    subscription.Dispose();
}

}  // namespace
}  // namespace FilterCategoryListTest
