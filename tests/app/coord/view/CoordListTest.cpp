/*
 * Drives the item list screen piece by piece: category and type tabs, the cell grid with its
 * header rows, the filter bar, the side menus and the theme list that replaces the grid. The
 * fixture opens one CoordList per test under a palette of its own. Fill makes records, Bind gives
 * the list a getter over them and collects its streams, and UpdateList then sets how many cells
 * there are and where the scroll stands. Much of the outcome arrives over later frames, so the
 * tests step the fixture's clock before they look. The two picture tests at the end render the
 * screen and read it back by OCR, and are skipped without the reader.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListHeaderGroup.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/coord/CoordEquipListItem.h"
#include "app/ui/coord/CoordListLayout.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListRightSideMenu.h"
#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/coord/ThemeListItems.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/figma/FillColorSetter.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordListTesting {
namespace {

using Tamsine::ItemShow;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CategoryListItem;
using Tamsine::UI::CategoryListLayout;
using Tamsine::UI::CoordList;
using Tamsine::UI::CoordListHeaderGroup;
using Tamsine::UI::CoordListItem;
using Tamsine::UI::CoordListItemData;
using Tamsine::UI::CoordListUsingItemGroup;
using Tamsine::UI::CoordEquipListItem;
using Tamsine::UI::ThemeItemGroup;
using Ids = std::vector<std::string>;
using BadgeType = CategoryListItem::BadgeType;

// The two colours differ so that a label's colour alone tells a selected tab, which takes Ink,
// from an unselected one, which takes Grey.
const Engine::Color Ink{0.2f, 0.2f, 0.2f, 1};
const Engine::Color Grey{0.4f, 0.4f, 0.42f, 1};

// ExButton keeps this flag as static state shared by its buttons. Resetting it before the click
// keeps one press from being affected by what an earlier one left behind.
void Click(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

// A grid record with a count the test can change.
struct Record {
    // The data next to it is built from this same property, so SetValue here reaches a cell
    // already bound to that data. The count test relies on this.
    std::shared_ptr<Engine::Rx::ReactiveProperty<int>> count;
    std::shared_ptr<CoordListItemData> data;
};

// The item list as the editor opens it, over the built-in template, with records the getter
// serves by index.
class CoordListTest : public UiKitTest::UiKitFixture {
protected:
    CoordListTest() {
        // The active palette is global, so the one in force is remembered here and put back by the
        // destructor for the tests that follow.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("CoordListTest");
        palette->SetColor("Text/Primary", Ink);
        palette->SetColor("Text/Secondary", Grey);
        // Made active before the list is created, so that the screen is already built under Ink
        // and Grey, the colours the label checks compare with.
        Engine::ColorPaletteStore::SetActivePalette(palette);
        Tamsine::UI::CoordScreenTemplates::Register();
        list = Keep(Await(layers->AddAsync<CoordList>(LayerType::Middle, SubLayerType::CoordList)));
        // Lets the opening pass, so that a test starts from a screen at rest.
        clock.AdvanceSeconds(0.3);
    }
    ~CoordListTest() override {
        // Ends the callbacks that write into this fixture before its members go away, then
        // restores the remembered palette.
        subscriptions.Dispose();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Replaces all records with n new ones of count 3, with ids from Id(0) to Id(n - 1). The
    // position in records is the index the list asks for, so Id(i) names the cell at place i.
    void Fill(int n, pb::ItemCategory category = pb::DRESS, ItemShow flags = ItemShow::Bg | ItemShow::Count) {
        records.clear();
        for (int i = 0; i < n; ++i) records.push_back(Make(Id(i), category, flags, 3));
    }
    static std::string Id(int i) {
        // Pads the number to five digits: 7 gives "D00007-dress" and 1999 gives "D01999-dress".
        // The min keeps the unsigned subtraction from wrapping when there are more than five
        // digits. The ending stays "-dress" even when Fill is given another category.
        std::string digits = std::to_string(i);
        return "D" + std::string(5 - std::min<std::size_t>(digits.size(), 5), '0') + digits + "-dress";
    }
    // The property is made first and kept in the Record as well as passed to the data, which lets
    // a test change the count later. The isRental flag comes back as the second half of a tap
    // report.
    static Record Make(const std::string& id, pb::ItemCategory category, ItemShow flags, int count,
                       bool isRental = false) {
        auto property = std::make_shared<Engine::Rx::ReactiveProperty<int>>(count);
        auto data = std::make_shared<CoordListItemData>(id, std::vector<pb::ItemMaster::ThemeInfo>{}, category,
                                                        pb::ItemRarity::NONE, *property, 0, 0, 0,
                                                        Engine::Rx::ReactiveProperty<bool>(false), flags, isRental,
                                                        false);
        return {property, data};
    }
    // Called once in a test, before UpdateList: it supplies the getter that the cells draw from,
    // and the recorders would double their entries if it were called again. isCollab true gives
    // the mix variant without the room.
    void Bind(bool isCollab = false) {
        list->SetupList(
            [this](std::int32_t index) -> std::shared_ptr<CoordListItemData> {
                // Counts every request, including those answered with null, so that a test can
                // show the grid does not walk through all records.
                ++getterCalls;
                // Reads records at the moment of the call, so a test may shrink or replace them
                // after binding. The sign is tested before the cast, since a negative index would
                // turn into a huge unsigned one. An index outside the records answers null.
                return index >= 0 && static_cast<std::size_t>(index) < records.size() ? records[index].data : nullptr;
            },
            isCollab);
        // The stream delivers ids in batches, which are joined into one flat list. Tests clear
        // viewed and then look for later ids to tell whether a cell was bound again.
        subscriptions.Add(list->OnViewItemObservable().Subscribe(
            [this](const std::vector<std::string>& ids) { viewed.insert(viewed.end(), ids.begin(), ids.end()); }));
        subscriptions.Add(list->SelectObservable().Subscribe(
            [this](const std::pair<std::string, bool>& tap) { taps.push_back(tap); }));
        subscriptions.Add(list->CategoryObservable().Subscribe(
            [this](const pb::ItemCategory& category) { chosen.push_back(category); }));
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) clock.Advance();
    }
    CategoryListLayout& Bar() { return *list->categoryLayout; }
    // Null when the bar has no tab for the category, as happens for one without items.
    CategoryListItem* Tab(pb::ItemCategory category) {
        for (CategoryListItem* tab : Bar().Tabs())
            if (tab->EqualCategory(category)) return tab;
        return nullptr;
    }
    // Every category with one item, the given ones with none.
    static std::function<std::int32_t(pb::ItemCategory)> CountsWithout(std::vector<pb::ItemCategory> empty) {
        // The list is captured by value because the returned function outlives this call and its
        // parameter. A category in it counts 0 items, any other exactly 1.
        return [empty](pb::ItemCategory category) {
            return std::find(empty.begin(), empty.end(), category) == empty.end() ? 1 : 0;
        };
    }
    // The selection frame's x, to be compared with X of a tab: the frame stands on a tab when the
    // two are equal.
    float FrameX() { return Bar().select->anchoredPosition().x; }
    static float X(Engine::Component* component) {
        return static_cast<Engine::RectTransform*>(component->transform())->anchoredPosition().x;
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    CoordList* list = nullptr;
    std::vector<Record> records;
    // Ids the list reported as shown, in the order they arrived.
    std::vector<std::string> viewed;
    // The item's id and whether it is a rental.
    std::vector<std::pair<std::string, bool>> taps;
    // Categories in the order the list reported them, whether a tab or ChangeCategory caused the
    // report.
    std::vector<pb::ItemCategory> chosen;
    int getterCalls = 0;
    Engine::CompositeDisposable subscriptions;
};

// ---- category tab bar

TEST_F(CoordListTest, TabsFollowTheEditorsOrderLeaveOutEmptyCategoriesAndGroupUnderIcons) {
    Bind();
    // NOSE and BACK_BODY get no items and must be absent from the tabs. The other categories have
    // one item apiece, so a further gap would be a failure.
    list->SetupCategory({}, CountsWithout({pb::NOSE, pb::BACK_BODY}));
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    EXPECT_EQ(list->ShownTabs(),
              (std::vector<pb::ItemCategory>{pb::DRESS, pb::HAIR, pb::EYE, pb::EYEBROW, pb::LIP, pb::FACELINE, pb::SKIN,
                                             pb::HAIR_ACC, pb::FACE_ACC, pb::BODY_ACC, pb::FRONT_BODY, pb::SPACE,
                                             pb::TOP, pb::BOTTOM}));
    // The theme records stand as the group icons: the dress icon before the avatar tabs, the room
    // icon before the room tabs; the dress and room tabs carry none of their own.
    const auto& icons = Bar().IconCategories();
    ASSERT_FALSE(icons.empty());
    // Read from the icon list, not from the tabs: DRESS stands first here as a group icon, and the
    // count below makes sure its own tab did not add a second one.
    EXPECT_EQ(icons.front(), pb::DRESS);
    EXPECT_NE(std::find(icons.begin(), icons.end(), pb::SPACE), icons.end());
    EXPECT_EQ(std::count(icons.begin(), icons.end(), pb::DRESS), 1);
    EXPECT_EQ(Tab(pb::SKIN)->label->text(), "スキンカラー");
}

TEST_F(CoordListTest, AMixHidesTheRoomTabAndLeavesOutTheRoomCategories) {
    Bind(true);
    // Every category has an item here, so the room tabs can be absent only because of the mix and
    // not for want of items.
    list->SetupCategory({}, CountsWithout({}));
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    const auto tabs = list->ShownTabs();
    for (pb::ItemCategory room : {pb::SPACE, pb::TOP, pb::BOTTOM})
        EXPECT_EQ(std::find(tabs.begin(), tabs.end(), room), tabs.end()) << pb::ItemCategory_Name(room);
    EXPECT_EQ(std::count(Bar().IconCategories().begin(), Bar().IconCategories().end(), pb::SPACE), 0);
    // Besides the three category tabs and their icon, the entry for the whole room disappears.
    EXPECT_FALSE(list->tabScene->activeSelf());
}

TEST_F(CoordListTest, BadgesShowByBits) {
    Bind();
    // HAIR is paired twice, with New and then with Rental, and must show New alone. DRESS carries
    // both bits in one pairing and shows both badges.
    list->SetupCategory({{pb::DRESS, BadgeType::New | BadgeType::Rental}, {pb::HAIR, BadgeType::New},
                         {pb::HAIR, BadgeType::Rental}, {pb::EYE, BadgeType::Rental}},
                        CountsWithout({}));
    struct Case {
        pb::ItemCategory category;
        bool newShown, rentalShown;
    };
    // The first pairing of a category counts.
    for (const Case& c : {Case{pb::DRESS, true, true}, Case{pb::HAIR, true, false}, Case{pb::EYE, false, true},
                          Case{pb::LIP, false, false}}) {
        CategoryListItem* tab = Tab(c.category);
        ASSERT_NE(tab, nullptr);
        // Place 0 is the New badge and place 1 the Rental badge. The size is asserted first
        // because both places are read next.
        ASSERT_EQ(tab->badges.size(), 2u);
        EXPECT_EQ(tab->badges[0].badgeObject->activeSelf(), c.newShown) << pb::ItemCategory_Name(c.category);
        EXPECT_EQ(tab->badges[1].badgeObject->activeSelf(), c.rentalShown) << pb::ItemCategory_Name(c.category);
    }
}

TEST_F(CoordListTest, ThemeAllAndNoneHideTheBarAndALaterCategoryShowsItAgain) {
    Bind();
    list->SetupCategory({}, CountsWithout({}));
    list->ChangeCategory(pb::AVATAR, pb::HAIR);
    EXPECT_EQ(list->FramedTab(), pb::HAIR);
    // THEME_ALL comes after a real choice on purpose: the bar has to hide and still be ready to
    // move its selection from HAIR to DRESS when a category returns.
    list->ChangeCategory(pb::ITEM_TYPE_NONE, pb::THEME_ALL);
    EXPECT_FALSE(Bar().IsShown());
    EXPECT_FALSE(Bar().IsAll()) << "ThemeAll leaves the earlier choice";
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    EXPECT_TRUE(Bar().IsShown());
    EXPECT_EQ(list->FramedTab(), pb::DRESS);
    EXPECT_TRUE(Tab(pb::DRESS)->IsSelected());
    EXPECT_FALSE(Tab(pb::HAIR)->IsSelected());

    list->ChangeCategory(pb::ITEM_TYPE_NONE, pb::ITEM_CATEGORY_NONE);
    // Without a category the selection frame itself is switched off too, not just the bar around
    // it.
    EXPECT_FALSE(Bar().IsShown());
    EXPECT_FALSE(Bar().select->gameObject()->activeSelf());
    // Every ChangeCategory reports the category, as a tab would.
    EXPECT_EQ(chosen, (std::vector<pb::ItemCategory>{pb::HAIR, pb::THEME_ALL, pb::DRESS, pb::ITEM_CATEGORY_NONE}));
}

TEST_F(CoordListTest, ACategoryWithoutATabSelectsNothing) {
    Bind();
    list->SetupCategory({}, CountsWithout({pb::EYE}));
    // EYE has no items and therefore no tab. The call has to go through without marking a
    // neighbour, and all labels keep the unselected colour.
    list->ChangeCategory(pb::FACE, pb::EYE);
    for (CategoryListItem* tab : Bar().Tabs()) {
        EXPECT_FALSE(tab->IsSelected()) << pb::ItemCategory_Name(tab->Category());
        EXPECT_EQ(tab->label->color(), Grey);
    }
    // SelectCategory of a missing tab leaves the marks alone too.
    list->SelectCategory(pb::HAIR);
    // HAIR is selected just before, so this shows that a request for the missing EYE tab is
    // ignored and does not clear the existing mark.
    list->SelectCategory(pb::EYE);
    EXPECT_TRUE(Tab(pb::HAIR)->IsSelected());
}

TEST_F(CoordListTest, ATapSlidesTheFrameWithoutScrollingAndTheProgramJumpsItAndScrolls) {
    Bind();
    list->SetupCategory({}, CountsWithout({}));
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    auto* scroll = Bar().GetComponent<Engine::ScrollRect>();
    // Puts the bar at its left end and lets it rest, so that any later movement of the scroll has
    // to come from the steps below.
    scroll->SetHorizontalNormalizedPosition(0);
    Frames(20);
    const float start = FrameX();
    EXPECT_FLOAT_EQ(start, X(Tab(pb::DRESS)));
    // Drops the report that ChangeCategory made, leaving the tap's own report as the only entry
    // expected.
    chosen.clear();

    CategoryListItem* lip = Tab(pb::LIP);
    Click(lip->button.Get());
    EXPECT_EQ(chosen, (std::vector<pb::ItemCategory>{pb::LIP}));
    EXPECT_TRUE(lip->IsSelected());
    EXPECT_EQ(lip->label->fontStyle(), Engine::FontStyle::Bold);
    EXPECT_EQ(lip->label->color(), Ink);
    EXPECT_FALSE(Tab(pb::DRESS)->IsSelected());
    EXPECT_EQ(Tab(pb::DRESS)->label->fontStyle(), Engine::FontStyle::Normal);
    // Three frames in, the frame must be strictly between the two tabs. A jump would already stand
    // on LIP, and a slide that never started would still be at the start.
    Frames(3);
    EXPECT_GT(FrameX(), start);
    EXPECT_LT(FrameX(), X(lip)) << "a tap slides the frame";
    clock.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(FrameX(), X(lip));
    // The frame is 32 wider than the tab it surrounds, so its width follows the tab's width along
    // with its position.
    EXPECT_FLOAT_EQ(Bar().select->sizeDelta().x, lip->GetComponent<Engine::RectTransform>()->sizeDelta().x + 32);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0) << "a tap leaves the scroll alone";

    // No time passes between this call and the next check, which is how a jump is told from a
    // slide. BOTTOM is the last tab, so bringing it into view needs a clear move to the right.
    list->SelectCategory(pb::BOTTOM);
    EXPECT_FLOAT_EQ(FrameX(), X(Tab(pb::BOTTOM))) << "the program jumps the frame";
    // The frame jumps, but the scroll is checked only after 0.3 seconds, since the bar may take
    // that long to arrive.
    clock.AdvanceSeconds(0.3);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.5f) << "and brings the tab into view";
    EXPECT_EQ(chosen, (std::vector<pb::ItemCategory>{pb::LIP})) << "SelectCategory reports nothing";
}

TEST_F(CoordListTest, TheListSizeIsTheTabBarsTopAboveTheScreenBottom) {
    EXPECT_FLOAT_EQ(list->GetListSize(), 560);
    // A bottom inset of 34 raises the tab bar, and the reported size with it: 560 + 34 = 594. The
    // list is already open, so the value has to be worked out at the call and not remembered from
    // the opening.
    Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {0, 34, 0, 0});
    EXPECT_FLOAT_EQ(list->GetListSize(), 594);
}

// ---- type tabs and adjust buttons

TEST_F(CoordListTest, TheTypeTabOfTheItemTypeTurnsSelectedAndTheSelectorSlidesUnderIt) {
    struct Case {
        pb::ItemType type;
        // A pointer to the member, resolved against the list inside the loop, so that a case names
        // a tab without holding the object.
        Engine::ObjectRef<Engine::RectTransform> CoordList::* tab;
    };
    // The order makes the selector travel in every round after the first: room, avatar, theme,
    // avatar again. FACE and AVATAR lead to the same tab, and ITEM_TYPE_NONE stands for the theme
    // tab.
    for (const Case& c : {Case{pb::SCENE, &CoordList::roomBtn}, Case{pb::FACE, &CoordList::avatarBtn},
                          Case{pb::ITEM_TYPE_NONE, &CoordList::themeBtn}, Case{pb::AVATAR, &CoordList::avatarBtn}}) {
        list->SetButtonEffect(pb::DRESS, c.type, false);
        clock.AdvanceSeconds(0.3);
        Engine::RectTransform* tab = (list->*c.tab).Get();
        EXPECT_FLOAT_EQ(list->selector->anchoredPosition().x, tab->anchoredPosition().x) << c.type;
        // The selector is 40 wider than its tab and has to take on the new tab's width during the
        // slide.
        EXPECT_FLOAT_EQ(list->selector->sizeDelta().x, tab->sizeDelta().x + 40) << c.type;
        // Looks at all three labels each round, so a tab that kept the selected colour after
        // losing the selection is found as well.
        for (const auto& [button, label] : {std::pair{&list->avatarBtn, &list->avatarTabLabel},
                                            std::pair{&list->roomBtn, &list->roomTabLabel},
                                            std::pair{&list->themeBtn, &list->themeTabLabel}})
            EXPECT_EQ((*label)->color(), button->Get() == tab ? Ink : Grey) << c.type;
    }
}

TEST_F(CoordListTest, OneAdjustButtonAppearsAfterTheSlideAndGrows) {
    struct Case {
        pb::ItemCategory category;
        bool sideMenu;
        // Null where no button may appear, either because the category has none, like DRESS, or
        // because the side menu is off, like EYE.
        Engine::ObjectRef<Engine::GameObject> CoordList::* shown;
    };
    for (const Case& c : {Case{pb::HAIR, true, &CoordList::brightnessBtn},
                          Case{pb::FACELINE, true, &CoordList::headRotateBtn},
                          Case{pb::NOSE, true, &CoordList::adjustBtn}, Case{pb::DRESS, true, nullptr},
                          Case{pb::EYE, false, nullptr}}) {
        list->OnSideMenuEnable(c.sideMenu, c.category, true);
        // Three looks at one timeline: after two frames the button is still hidden, about 0.22
        // seconds later it is there but smaller than full size, and after another 0.2 seconds its
        // scale has reached 1.
        Frames(2);
        Engine::GameObject* button = c.shown ? (list->*c.shown).Get() : nullptr;
        if (button) {
            EXPECT_FALSE(button->activeSelf()) << "shown only after the selector's slide";
        }
        clock.AdvanceSeconds(0.22);
        if (button) {
            EXPECT_TRUE(button->activeSelf());
            EXPECT_LT(button->transform()->localScale().x, 1);
        }
        clock.AdvanceSeconds(0.2);
        // Checks all three buttons, not just the expected one, so the button of the round before
        // must have gone. With a null button all three have to be hidden.
        for (Engine::GameObject* any : {list->adjustBtn.Get(), list->headRotateBtn.Get(), list->brightnessBtn.Get()})
            EXPECT_EQ(any->activeSelf(), any == button) << pb::ItemCategory_Name(c.category) << " " << any->name();
        if (button) {
            EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1);
            // The check mark follows the last argument, true in this loop. The request for HAIR
            // below passes false and expects the mark to be hidden.
            EXPECT_TRUE(button->transform()->Find("Check")->gameObject()->activeSelf());
        }
    }
    // A newer request cancels the pending appearance.
    list->OnSideMenuEnable(true, pb::LIP, false);
    list->OnSideMenuEnable(true, pb::HAIR, false);
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(list->adjustBtn->activeSelf());
    EXPECT_TRUE(list->brightnessBtn->activeSelf());
    EXPECT_FALSE(list->brightnessBtn->transform()->Find("Check")->gameObject()->activeSelf());
}

// ---- grid

TEST_F(CoordListTest, TheGridMakesCellsOnlyForTheRowsInViewInFourColumns) {
    Fill(2000);
    Bind();
    // The second argument is the scroll position, 1 for the top and 0 for the end.
    list->UpdateList(2000, 1);
    // Cells are made over the following frames, so the grid is read only after some have passed.
    Frames(6);
    EXPECT_EQ(list->GridCount(), 2000);
    EXPECT_EQ(list->layoutGroupGrid->ColumnCount(), 4);
    const auto cells = list->VisibleCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->BoundItemId(), Id(0));
    EXPECT_EQ(cells.front()->CountText(), "x3");
    // 480 high: three rows of 158 in view, one more within the margin.
    EXPECT_LE(list->CreatedCells(), 5 * 4);
    // 2000 records in four columns make 500 rows, so a limit of 200 requests is out of reach for a
    // grid that binds them all.
    EXPECT_LE(getterCalls, 200) << "cells ask only for their own records";

    list->UpdateList(2000, 0);
    Frames(6);
    // The last cell shows the last record, index 1999, which proves that the end is reachable. The
    // limit below allows one row more than before, far from the 500 rows that were scrolled past.
    EXPECT_EQ(list->VisibleCells().back()->BoundItemId(), Id(1999));
    EXPECT_LE(list->CreatedCells(), 6 * 4) << "scrolled-away cells are reused";
}

TEST_F(CoordListTest, ACountChangeRedrawsTheCellWithoutRebindingIt) {
    Fill(8);
    Bind();
    list->UpdateList(8, 1);
    Frames(6);
    // Binding a cell reports its id here, so the list staying empty to the end is the proof that
    // the two count changes did not bind anything again.
    viewed.clear();
    records[1].count->SetValue(7);
    records[2].count->SetValue(0);
    CoordListItem* second = list->FindCell(Id(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->CountText(), "x7");
    EXPECT_EQ(list->FindCell(Id(2))->CountText(), "") << "a count of 0 shows no text";
    EXPECT_TRUE(viewed.empty()) << "no cell was rebound";
}

TEST_F(CoordListTest, AChangedFlagShowsAtTheNextCountUpdateAndATapReportsTheRecord) {
    Fill(8);
    // Replaced before the list first asks for it, so the cell at place 5 is bound to the rental
    // from the start.
    records[5] = Make("R00001-dress", pb::DRESS, ItemShow::Bg | ItemShow::Count, 1, true);
    Bind();
    list->UpdateList(8, 1);
    Frames(6);
    // Changing the data alone leaves the cell as it was drawn. UpdateList with the same count and
    // -1 then refreshes the cells without moving the scroll.
    records[0].data->AddOptions(ItemShow::SelectFrame);
    EXPECT_FALSE(list->FindCell(Id(0))->HasOption(ItemShow::SelectFrame));
    list->UpdateList(8, -1);
    Frames(2);
    EXPECT_TRUE(list->FindCell(Id(0))->HasOption(ItemShow::SelectFrame));

    Click(list->FindCell(Id(3))->btnMain.Get());
    Click(list->FindCell("R00001-dress")->btnMain.Get());
    // The ordinary record reports false and the rental true, in the order of the clicks.
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, bool>>{{Id(3), false}, {"R00001-dress", true}}));
}

TEST_F(CoordListTest, ScrollPositionsAndHostileCounts) {
    Fill(200);
    Bind();
    list->UpdateList(200, 1);
    Frames(6);
    list->UpdateList(200, 0.5f);
    // Compared with a tolerance, because the position goes through the scroll's own arithmetic and
    // need not come back as exactly one half.
    EXPECT_NEAR(list->GetScrollPos(), 0.5f, 1e-4);
    list->UpdateList(200, -1);
    EXPECT_NEAR(list->GetScrollPos(), 0.5f, 1e-4) << "a negative position keeps the scroll";
    list->ScrollTop();
    EXPECT_NEAR(list->GetScrollPos(), 1, 1e-4);

    struct Case {
        std::int32_t given, bound;
    };
    // Counts are held between 0 and 5000: 6000 and INT_MAX both give 5000, -5 and INT_MIN both
    // give 0. Just 200 records exist, so the getter would answer null from index 200 on. The
    // closing 200 shows that the list still takes a normal count after the extremes.
    for (const Case& c : {Case{6000, 5000}, Case{INT_MAX, 5000}, Case{-5, 0}, Case{INT_MIN, 0}, Case{200, 200}}) {
        list->UpdateList(c.given, 1);
        Frames(2);
        EXPECT_EQ(list->GridCount(), c.bound) << c.given;
    }
}

TEST_F(CoordListTest, AMissingRecordKeepsTheCellsPicture) {
    Fill(4);
    Bind();
    list->UpdateList(4, 1);
    Frames(6);
    CoordListItem* cell = list->FindCell(Id(2));
    ASSERT_NE(cell, nullptr);
    // Takes records 2 and 3 away while their cells are showing, so the getter now answers null for
    // index 2.
    records.resize(2);
    // True although nothing was found: the cell keeps its earlier item, id included. DataEquals is
    // false all the same, because there is no record at that place to be equal to.
    EXPECT_TRUE(cell->UpdateData(2));
    EXPECT_EQ(cell->ItemId(), Id(2));
    EXPECT_FALSE(cell->DataEquals(2));
}

// ---- header rows

TEST_F(CoordListTest, TheHeaderSetsTheGridPaddingAndReLaysTheGridOnceAtTheEndOfTheFrame) {
    Fill(12);
    Bind();
    list->UpdateList(12, 1);
    Frames(6);
    EXPECT_FLOAT_EQ(list->GridTopPadding(), 8);
    // The number of re-layouts so far is taken as a base, since the steps above may have caused
    // some already.
    const int before = list->HeaderRelayouts();

    // The three flags decide the tile. True, true, false gives the avatar icon without a frame;
    // false, false, true gives a disabled, rented tile; true, false, false gives the frame of a
    // worn item.
    Tamsine::Coord::Model::RentalSelectedItem worn{"R1-dress", pb::ItemRarity::NONE, true, true, false, {}};
    Tamsine::Coord::Model::RentalSelectedItem rented{"R2-dress", pb::ItemRarity::NONE, false, false, true, {}};
    Tamsine::Coord::Model::RentalSelectedItem mine{"R3-dress", pb::ItemRarity::NONE, true, false, false, {}};
    list->SetRentalItem({worn, rented, mine}, pb::DRESS, nullptr);
    CoordListUsingItemGroup::ItemData used("U1-dress", false, pb::ItemRarity::NONE, -1);
    list->SetUsingItem({used}, pb::DRESS, nullptr);
    // 150 for the rental row and 150 for the used row. The sum replaces the plain padding of 8 and
    // is not added to it: one row alone gives 150, not 158.
    EXPECT_FLOAT_EQ(list->GridTopPadding(), 300) << "both rows of 150";
    EXPECT_EQ(list->HeaderRelayouts(), before) << "nothing re-laid before the frame ends";
    // Two header calls were made in this frame and together they may cost one re-layout. The
    // further frames make sure that it does not repeat.
    Frames(1);
    EXPECT_EQ(list->HeaderRelayouts(), before + 1);
    Frames(3);
    EXPECT_EQ(list->HeaderRelayouts(), before + 1);
    // Positions run downwards as negative y, so the first cell has to lie at about -300 or lower.
    // The half unit is tolerance.
    EXPECT_LT(static_cast<Engine::RectTransform*>(list->FindCell(Id(0))->transform())->anchoredPosition().y, -300 + 0.5f)
        << "the first row starts below both header rows";

    const auto tiles = list->HeaderGroup()->RentalItemGroup()->Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_TRUE(tiles[0]->HasOption(ItemShow::AvatarIcon)) << "worn by my other avatar";
    EXPECT_FALSE(tiles[0]->HasOption(ItemShow::SelectFrame));
    EXPECT_TRUE(tiles[1]->HasOption(ItemShow::Disable | ItemShow::Rented));
    EXPECT_TRUE(tiles[2]->HasOption(ItemShow::SelectFrame));
    EXPECT_FALSE(tiles[2]->HasOption(ItemShow::Disable));
    // The used row shows a count of 0 for an item the user lacks.
    const auto usedTiles = list->HeaderGroup()->UsingItemGroup()->Tiles();
    ASSERT_EQ(usedTiles.size(), 1u);
    EXPECT_EQ(usedTiles[0]->count->text(), "x0");

    // Hiding one row at a time takes the padding from 300 to 150 and then back to 8. With the last
    // row gone the header object itself is switched off.
    list->HideRentalItem();
    Frames(2);
    EXPECT_FLOAT_EQ(list->GridTopPadding(), 150);
    list->HideUsingItem();
    Frames(2);
    EXPECT_FLOAT_EQ(list->GridTopPadding(), 8);
    EXPECT_FALSE(list->HeaderGroup()->gameObject()->activeSelf());
}

TEST_F(CoordListTest, TheUsedRowReusesItsTilesAndFramesWornItems) {
    std::vector<CoordListUsingItemGroup::ItemData> rows;
    // Four rows with a count of 2, of which U3 is marked as an initial item. That flag suppresses
    // the count, whatever the number says.
    for (int i = 0; i < 4; ++i) rows.emplace_back("U" + std::to_string(i) + "-dress", i == 3, pb::ItemRarity::NONE, 2);
    list->SetUsingItem(rows, pb::DRESS, nullptr);
    // Two rows after four: the tiles already made have to serve again, so the created count stays
    // at 4 while only two are in use.
    list->SetUsingItem({rows[1], rows[3]}, pb::DRESS, nullptr);
    auto* group = list->HeaderGroup()->UsingItemGroup();
    EXPECT_EQ(group->CreatedCount(), 4);
    const auto tiles = group->Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->ItemId(), "U1-dress");
    EXPECT_FALSE(tiles[1]->HasOption(ItemShow::Count)) << "an initial item shows no count";
    // The worn items are set after the rows. The tiles fetched earlier must show the frame without
    // a new SetUsingItem, and EquipItemIds must give back the same id.
    list->UsingItemGroup().SetEquipItems({"U3-dress"});
    EXPECT_FALSE(tiles[0]->HasOption(ItemShow::SelectFrame));
    EXPECT_TRUE(tiles[1]->HasOption(ItemShow::SelectFrame));
    EXPECT_EQ(list->EquipItemIds(), (std::vector<std::string>{"U3-dress"}));
}

// ---- filter bar, background, captions

TEST_F(CoordListTest, TheFilterBarTakes88OfTheListsHeightAndIsOffForSkinAndFaceline) {
    // The height with the bar closed is the base for all later comparisons. It has to exceed 88,
    // or nothing would be left for the grid once the bar opens.
    const float full = list->GridHeight();
    ASSERT_GT(full, 88);
    EXPECT_FALSE(list->IsFilterBarShown());
    Click(list->filterBtn.Get());
    EXPECT_TRUE(list->IsFilterBarShown());
    EXPECT_FLOAT_EQ(list->GridHeight(), full - 88);
    // The theme list takes the grid's place, so it has to give up the same 88 for the bar.
    EXPECT_FLOAT_EQ(static_cast<Engine::RectTransform*>(list->themeLayout->transform())->sizeDelta().y, full - 88);
    Click(list->filterBtn.Get());
    EXPECT_FALSE(list->IsFilterBarShown());
    EXPECT_FLOAT_EQ(list->GridHeight(), full);

    // Opens the bar again, because its buttons are examined and clicked next. It is still open at
    // the end, where SetupFilter must not close it.
    Click(list->filterBtn.Get());
    // Categories with the filter off and on alternate, so the buttons change state at every step
    // and an earlier value cannot pass for the new one.
    for (const auto& [category, enabled] : {std::pair{pb::SKIN, false}, std::pair{pb::DRESS, true},
                                            std::pair{pb::FACELINE, false}, std::pair{pb::HAIR_ACC, true}}) {
        list->SetFilterInteractable(category);
        EXPECT_EQ(list->filterCategoryList->sortBtn->button->interactable(), enabled) << category;
        EXPECT_EQ(list->filterCategoryList->clearBtn->interactable(), enabled) << category;
    }
    // Its buttons report through the screen.
    int sorts = 0;
    subscriptions.Add(list->SortObservable().Subscribe([&sorts](Engine::Rx::Unit) { ++sorts; }));
    Click(list->filterCategoryList->sortBtn->button.Get());
    EXPECT_EQ(sorts, 1);
    list->SetupFilter(true, "入手順-新", "すべて", "");
    EXPECT_TRUE(list->filterOn->activeSelf());
    EXPECT_TRUE(list->IsFilterBarShown()) << "set-up keeps the bar's visibility";
}

TEST_F(CoordListTest, TheBackgroundMovesDownOnceAndBack) {
    // Both starting heights are read from the screen, so the test checks distances and does not
    // depend on where the template puts them.
    const float y = list->bg->anchoredPosition().y;
    const float left = list->leftSideMenu->leftArea->anchoredPosition().y;
    list->ResetBgHeight();
    EXPECT_FLOAT_EQ(list->bg->anchoredPosition().y, y) << "nothing to reset";
    list->AdjustBgHeight(62);
    // The same offset twice has to end 62 lower, not 124. The second reset below must likewise
    // leave the background at its starting height and not lift it above.
    list->AdjustBgHeight(62);
    EXPECT_FLOAT_EQ(list->bg->anchoredPosition().y, y - 62);
    // The left menu's area moves together with the background, down and back up.
    EXPECT_FLOAT_EQ(list->leftSideMenu->leftArea->anchoredPosition().y, left - 62);
    EXPECT_FLOAT_EQ(list->BgHeight(), 62);
    list->ResetBgHeight();
    list->ResetBgHeight();
    EXPECT_FLOAT_EQ(list->bg->anchoredPosition().y, y);
    EXPECT_FLOAT_EQ(list->leftSideMenu->leftArea->anchoredPosition().y, left);
}

TEST_F(CoordListTest, TheItemNameStopsTheAvatarNameWhereItStands) {
    list->ShowAvatarName("みどり");
    // After 2.1 seconds the avatar name is in the middle of fading out. The asserts confirm it,
    // since a name fully shown or fully gone could not prove that the fade was stopped.
    clock.AdvanceSeconds(2.1);
    const float midFade = list->avatarNameRoot->alpha();
    ASSERT_GT(midFade, 0);
    ASSERT_LT(midFade, 1);
    list->SetItemName("ふわふわドレス");
    EXPECT_EQ(list->itemName->text(), "ふわふわドレス");
    clock.AdvanceSeconds(0.3);
    // The alpha is the one from before, 0.3 seconds later: the fade has been stopped where it was,
    // neither finished nor set back.
    EXPECT_FLOAT_EQ(list->avatarNameRoot->alpha(), midFade);
    EXPECT_FLOAT_EQ(list->itemNameBar->alpha(), 1);
    // Together with the 0.3 seconds above this makes 2.5 seconds since the name was set, by which
    // time the item name has faded out.
    clock.AdvanceSeconds(2.2);
    EXPECT_FLOAT_EQ(list->itemNameBar->alpha(), 0);
}

TEST_F(CoordListTest, ButtonsHiddenByThePresenterAndTheBackKey) {
    std::vector<UiEvent> codes;
    subscriptions.Add(list->UiEventObservable().Subscribe([&codes](const UiEvent& code) { codes.push_back(code); }));
    EXPECT_FALSE(list->avatarChangeBtn->activeSelf()) << "hidden until the presenter shows it";
    list->ShowAvatarChangeButton(true);
    // Buttons are found by the event code they send, so the test depends on codes and not on the
    // layout.
    Click(list->FindEventButton(UiEvent::ChangeAvatar)->Button());
    list->HideMenuButton();
    list->SetActiveCloseButton(false);
    EXPECT_FALSE(list->menuButton->activeSelf());
    EXPECT_FALSE(list->closeButton->activeSelf());
    for (UiEvent code : {UiEvent::ItemReset, UiEvent::OpenUsingItemList})
        Click(list->FindEventButton(code)->Button());
    // The back key sends Close even though the close button was hidden above, so hiding the button
    // does not cut off this way out.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::ChangeAvatar, UiEvent::ItemReset, UiEvent::OpenUsingItemList,
                                           UiEvent::Close}));
    EXPECT_TRUE(layers->Exists(LayerType::Middle, SubLayerType::CoordList)) << "the screen does not close itself";
    // The numeric values are checked as well as the names, so renumbering the enum shows up here.
    EXPECT_EQ(static_cast<int>(UiEvent::ItemReset), 570);
    EXPECT_EQ(static_cast<int>(UiEvent::OpenUsingItemList), 180);
}

// ---- side menus and theme list

// The worn-item column top to bottom, "-" for an empty slot.
Ids Column(const CoordList& list) {
    Ids shown;
    for (CoordEquipListItem* row : list.LeftSideMenu()->Rows()) shown.push_back(row->ItemId().empty() ? "-" : row->ItemId());
    return shown;
}

// The first row with this id, or null. An empty id would match the first empty slot.
CoordEquipListItem* ColumnRow(const CoordList& list, const std::string& id) {
    for (CoordEquipListItem* row : list.LeftSideMenu()->Rows())
        if (row->ItemId() == id) return row;
    return nullptr;
}

Engine::Rect ScreenRect(Engine::Component* component) {
    // Built from corner 0, the bottom left, and corner 2, the top right. The results are in world
    // units with y upwards, so rects of different objects can be compared directly.
    const auto corners = static_cast<Engine::RectTransform*>(component->transform())->GetWorldCorners();
    return Engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

TEST_F(CoordListTest, TheWornItemListShowsInTheScreensColumnAndAnswersForItsPlaces) {
    Ids deleted;
    list->SetItemList({"a1", "a2", "a3"}, pb::HAIR_ACC, false, {},
                      [&deleted](const std::string& id) { deleted.push_back(id); });
    Frames(2);
    // The ids are given from first to last, but the column is read from the top: the first item
    // stands lowest, and the empty slots of the five places lie above the last one.
    EXPECT_EQ(Column(*list), (Ids{"-", "-", "a3", "a2", "a1"}));
    EXPECT_EQ(list->LastCall("SetItemList"), "SetItemList(3, 11, false, )");
    // A row's delete button reaches the presenter's handler.
    Click(ColumnRow(*list, "a2")->Tile()->delete_.Get());
    EXPECT_EQ(deleted, (Ids{"a2"}));

    struct Case {
        std::int32_t from, to;
        std::pair<std::string, std::string> pair;
    };
    // Places count from 0 at the top, so here a3 is at 2, a2 at 3 and a1 at 4. From 3 to 2
    // therefore gives a2 and a3. As soon as one place is an empty slot, as in 2 to 1, or outside
    // the column, as in 4 to 9 or -1 to 3, both ids come back empty.
    for (const Case& c : {Case{3, 2, {"a2", "a3"}}, Case{4, 2, {"a1", "a3"}}, Case{2, 1, {"", ""}},
                          Case{0, 1, {"", ""}}, Case{4, 9, {"", ""}}, Case{-1, 3, {"", ""}}})
        EXPECT_EQ(list->GetChangeItemIdPair(c.from, c.to), c.pair) << c.from << "->" << c.to;
    // The two named items trade places, turning a1, a2, a3 into a3, a2, a1. The same question
    // about places 4 and 2 is then answered the other way round.
    list->ChangeItemListOrder("a1", "a3");
    EXPECT_EQ(list->LeftSideMenu()->ItemList(), (Ids{"a3", "a2", "a1"}));
    EXPECT_EQ(list->GetChangeItemIdPair(4, 2), (std::pair<std::string, std::string>{"a3", "a1"}));

    // A single-item category: one row, no empty slots.
    list->SetItemList({"D1-dress"}, pb::DRESS, false, {}, nullptr);
    Frames(2);
    EXPECT_EQ(Column(*list), (Ids{"D1-dress"}));

    list->SetCategoryLabel(true);
    list->SetCategoryText("ヘアアクセ");
    EXPECT_TRUE(list->LeftSideMenu()->categoryLabel->gameObject()->activeSelf());
    EXPECT_EQ(list->LeftSideMenu()->categoryText->text(), "ヘアアクセ");
    list->OnSideMenuEnable(false, pb::DRESS, false);
    EXPECT_FALSE(list->LeftSideMenu()->leftArea->gameObject()->activeSelf());
    list->OnSideMenuEnable(true, pb::DRESS, false);
    EXPECT_TRUE(list->LeftSideMenu()->leftArea->gameObject()->activeSelf());
}

TEST_F(CoordListTest, ADragInTheColumnReachesTheScreensReorderAndSwipeStreams) {
    // The canvas size is static state that outlives this test, so the old value is kept and
    // restored after the drag.
    const Engine::Vector2 canvasSize = Tamsine::CanvasExtension::CanvasSize();
    Tamsine::CanvasExtension::SetStaticValues({750, 1334});
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::vector<bool> swiping;
    subscriptions.Add(list->ChangeEquipListSiblingIndexObs().Subscribe(
        [&moves](const std::pair<std::int32_t, std::int32_t>& move) { moves.push_back(move); }));
    subscriptions.Add(list->IsSwipeProcessingObs().Subscribe([&swiping](const bool& on) { swiping.push_back(on); }));
    list->SetItemList({"a1", "a2", "a3"}, pb::HAIR_ACC, false, {}, [](const std::string&) {});
    Frames(2);
    // Drops whatever setting the list may have sent, so that the stream holds only what the drag
    // causes.
    swiping.clear();

    // The handle of a2 (place 3) taken one row up, as the event system would deliver it.
    Tamsine::SwiperButton* handle = ColumnRow(*list, "a2")->button.Get();
    ASSERT_NE(handle, nullptr);
    Engine::PointerEventData pointer;
    pointer.SetPointerId(0);
    // The pointer rises from 900 to 1028 in two equal steps of 64. With y upwards this carries the
    // row towards the top, to a lower place number.
    pointer.SetPosition({60, 900});
    handle->OnBeginDrag(pointer);
    pointer.SetPosition({60, 964});
    handle->OnDrag(pointer);
    pointer.SetPosition({60, 1028});
    handle->OnDrag(pointer);
    handle->OnEndDrag(pointer);
    Frames(2);
    // Restored before the asserts that follow, because a failing ASSERT leaves the test at once
    // and would take the changed size into later tests.
    Tamsine::CanvasExtension::SetStaticValues(canvasSize);

    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), (std::pair<std::int32_t, std::int32_t>{3, 2}));
    // One true at the beginning and one false at the end, so a listener can tell exactly when the
    // drag is in progress.
    EXPECT_EQ(swiping, (std::vector<bool>{true, false}));
    // The reported places are handed straight back to the list, which still answers by the order
    // before the move: place 3 is a2 and place 2 is a3. This is how a move turns into the two ids
    // to exchange.
    const auto [first, second] = list->GetChangeItemIdPair(moves.front().first, moves.front().second);
    EXPECT_EQ(first, "a2");
    EXPECT_EQ(second, "a3");
}

TEST_F(CoordListTest, TheRightHandButtonsReportThroughTheScreenOnceAndFollowItsCalls) {
    std::vector<UiEvent> codes;
    subscriptions.Add(list->UiEventObservable().Subscribe([&codes](const UiEvent& code) { codes.push_back(code); }));
    Tamsine::UI::CoordListRightSideMenu& right = *list->RightSideMenu();
    EXPECT_FALSE(right.prevBtn->interactable()) << "nothing to undo yet";
    // The first argument is for the back step and the second for the forward step, as the two
    // checks that follow show.
    list->SetHistoryButton(true, false);
    EXPECT_TRUE(right.prevBtn->interactable());
    EXPECT_FALSE(right.nextBtn->interactable());
    EXPECT_EQ(right.prevBtn->GetComponent<Brivel::Figma::FillColorSetter>()->paletteId(), right.sideMenuEnablePalette.id);

    // The switches' "off" halves were hidden when the screen opened: the menu's own stream carries
    // them. Every press arrives exactly once either way.
    list->ChangeShowRoomIcon(true);
    list->ChangeShowAvatarIcon(true);
    EXPECT_FALSE(right.showRoomOnBtn->gameObject()->activeSelf());
    EXPECT_TRUE(right.showRoomOffBtn->gameObject()->activeSelf());
    struct Case {
        Tamsine::UI::ExButton* button;
        UiEvent code;
    };
    // Taps the halves that have just become visible, along with the history and background
    // buttons.
    const Case cases[] = {{right.prevBtn.Get(), UiEvent::HistoryPrev},
                          {right.showRoomOffBtn.Get(), UiEvent::ShowRoom},
                          {right.showAvatarOffBtn.Get(), UiEvent::ShowAvatar},
                          {right.changeBgLightBtnBg->GetComponent<Tamsine::UI::ExButton>(), UiEvent::Background}};
    for (const Case& c : cases) {
        codes.clear();
        Click(c.button);
        // Compared as a whole list, so a press that arrived by both ways, the screen's and the
        // menu's, would fail by its second entry.
        EXPECT_EQ(codes, (std::vector<UiEvent>{c.code})) << Engine::Enums::ToString(c.code);
    }
    // Brings back the other half of the room switch, which sends the same ShowRoom code. A
    // listener cannot tell from the code which half was pressed.
    list->ChangeShowRoomIcon(false);
    codes.clear();
    Click(right.showRoomOnBtn.Get());
    EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::ShowRoom}));

    // The type tab decides which switch shows.
    list->SetButtonEffect(pb::DRESS, pb::SCENE, false);
    EXPECT_FALSE(right.ShowRoomGroup()->activeSelf());
    EXPECT_TRUE(right.ShowAvatarGroup()->activeSelf());
    list->SetButtonEffect(pb::DRESS, pb::ITEM_TYPE_NONE, false);
    EXPECT_FALSE(right.ShowRoomGroup()->activeSelf());
    EXPECT_FALSE(right.ShowAvatarGroup()->activeSelf());
    list->SetButtonEffect(pb::DRESS, pb::AVATAR, false);
    EXPECT_TRUE(right.ShowRoomGroup()->activeSelf());

    list->SetBgLight(false);
    EXPECT_EQ(right.changeBgLightBtnBg->GetComponent<Brivel::Figma::FillColorSetter>()->paletteId(),
              right.lightBtnBgAtDarkPalette.id);
}

// Owned dresses of one theme, named PREFIX1...
Tamsine::Coord::ThemeInfo ThemeOf(const std::string& name, const std::string& prefix, int count) {
    // Ids run from prefix1 to the given count: ThemeOf with "T0-" and 7 makes T0-1 to T0-7. The
    // count property is a temporary at 1, so unlike a Record it cannot be changed from the test
    // afterwards.
    Tamsine::Coord::ThemeInfo theme;
    theme.ThemeName = name;
    for (int i = 1; i <= count; ++i)
        theme.ItemList.push_back(std::make_shared<CoordListItemData>(
            prefix + std::to_string(i), std::vector<pb::ItemMaster::ThemeInfo>{}, pb::DRESS, pb::ItemRarity::NONE,
            Engine::Rx::ReactiveProperty<int>(1), 0, 0, 0, Engine::Rx::ReactiveProperty<bool>(false),
            ItemShow::Bg | ItemShow::Count, false, false));
    return theme;
}

TEST_F(CoordListTest, TheThemeListTakesTheGridsPlaceAndReportsTapsRowsAndViews) {
    Fill(8);
    Bind();
    std::vector<std::int32_t> rows;
    subscriptions.Add(list->IndexObservable().Subscribe([&rows](const std::int32_t& row) { rows.push_back(row); }));
    list->UpdateList(8, 1);
    Frames(4);
    viewed.clear();

    std::vector<Tamsine::Coord::ThemeInfo> themes;
    for (int t = 0; t < 12; ++t) themes.push_back(ThemeOf("テーマ" + std::to_string(t), "T" + std::to_string(t) + "-", 7));
    // A reload before the list was ever made has nothing to change.
    list->ReloadThemeList(std::make_shared<const std::vector<Tamsine::Coord::ThemeInfo>>(themes), 3);
    EXPECT_FALSE(list->themeLayout->DisplayData());
    EXPECT_TRUE(list->listLayout->gameObject()->activeSelf());

    list->CreateThemeList(std::make_shared<const std::vector<Tamsine::Coord::ThemeInfo>>(themes), 0);
    list->ShowThemeList(true);
    Frames(4);
    EXPECT_TRUE(list->themeLayout->gameObject()->activeInHierarchy());
    EXPECT_FALSE(list->listLayout->gameObject()->activeSelf()) << "the grid makes way";
    ASSERT_TRUE(list->themeLayout->DisplayData());
    // Three rows for each of the 12 themes, 36 in all. The seven dresses fill two tile rows, the
    // second beginning at T0-6, which leaves one further row per theme.
    EXPECT_EQ(list->themeLayout->DisplayData()->Count(), 12 * 3);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 0);
    EXPECT_NE(std::find(viewed.begin(), viewed.end(), "T0-1"), viewed.end()) << "a shown tile row reports its ids";

    ThemeItemGroup* tiles = nullptr;
    // Looks among the live cells for the second tile row of the first theme, recognised by T0-6 at
    // its front. The cast passes over cells of another kind, and a group without current data is
    // skipped before its list is read.
    for (auto* cell : list->themeLayout->scrollListView->ActiveCells())
        if (auto* group = dynamic_cast<ThemeItemGroup*>(cell); group && group->Current() &&
                                                               group->Current()->ItemList.front()->ItemId() == "T0-6")
            tiles = group;
    ASSERT_NE(tiles, nullptr);
    taps.clear();
    // Place 1 in that group is the dress after T0-6. The reported T0-7 thus proves that a tap maps
    // to the tile within its own row and not to the start of the theme.
    Click(tiles->themeItems[1]->btnMain.Get());
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, bool>>{{"T0-7", false}}));

    // A reload with a row scrolls there; a negative row keeps the place.
    const auto shownRows = [this] {
        // The scroll view's cells need not come in row order, so their indices are sorted. After
        // that the front is the topmost row shown.
        std::vector<int> shown;
        for (auto* cell : list->themeLayout->scrollListView->ActiveCells()) shown.push_back(cell->currentIndex);
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    // Row 9 is the first row of the fourth theme, at three rows per theme. A front above 0 shows
    // that the list really left the top, since row 9 might otherwise be in view without any
    // scroll.
    list->ReloadThemeList(std::make_shared<const std::vector<Tamsine::Coord::ThemeInfo>>(themes), 9);
    Frames(4);
    const std::vector<int> at9 = shownRows();
    ASSERT_FALSE(at9.empty());
    EXPECT_NE(std::find(at9.begin(), at9.end(), 9), at9.end());
    EXPECT_GT(at9.front(), 0);
    EXPECT_EQ(rows.back(), at9.front()) << "the first shown row reaches the screen's stream";
    // The same data with -1: row 9 has to be among the shown rows still, and the list must not
    // fall back to the top.
    list->ReloadThemeList(std::make_shared<const std::vector<Tamsine::Coord::ThemeInfo>>(themes), -1);
    Frames(4);
    const std::vector<int> kept = shownRows();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(std::find(kept.begin(), kept.end(), 9), kept.end()) << "the place is kept";
    EXPECT_GT(kept.front(), 0);

    // Undoes the exchange: the theme list goes off and the grid's layout comes on again, without
    // another UpdateList.
    list->ShowThemeList(false);
    EXPECT_FALSE(list->themeLayout->gameObject()->activeSelf());
    EXPECT_TRUE(list->listLayout->gameObject()->activeSelf());
}

TEST_F(CoordListTest, AFullAccessoryColumnFitsBetweenTheScreenTopAndTheButtonRow) {
    // Five items fill all places of the column, leaving no empty slot, so this is its tallest
    // state.
    list->SetItemList({"a1", "a2", "a3", "a4", "a5"}, pb::HAIR_ACC, false, {}, [](const std::string&) {});
    Frames(2);
    const Engine::Rect column = ScreenRect(list->LeftSideMenu()->equipListScrollRect.Get());
    const Engine::Rect screen = ScreenRect(list);
    const Engine::Rect menuButton = ScreenRect(list->menuButton->transform());
    const Engine::Rect right = ScreenRect(list->RightSideMenu());
    const Engine::Rect close = ScreenRect(list->closeButton->transform());
    // With y upwards, yMax is an upper edge and yMin a lower one. The column must end below the
    // screen's top and start above the upper edge of the menu button.
    EXPECT_LE(column.yMax(), screen.yMax() + 0.5f);
    EXPECT_GE(column.yMin(), menuButton.yMax()) << "the column clears the button row";
    EXPECT_GE(right.yMin(), close.yMax()) << "so do the right-hand buttons";
    EXPECT_LE(right.xMax(), screen.xMax() + 0.5f);
    // The label for the theme list waits above the top edge until the background's move brings
    // it in.
    const Engine::Rect label = ScreenRect(list->LeftSideMenu()->categoryLabel.Get());
    EXPECT_GE(label.yMin(), screen.yMax() - 0.5f);
    // The same 62 that the background test uses. Afterwards the label's upper edge must lie within
    // the screen, where before even its lower edge was at the top.
    list->AdjustBgHeight(62);
    EXPECT_LE(ScreenRect(list->LeftSideMenu()->categoryLabel.Get()).yMax(), screen.yMax() + 0.5f);
}

// ---- pictures

TEST_F(CoordListTest, TheItemListDrawsItsTabsBadgesAndARefusalToast) {
    // Checked before anything is installed, so a skipped run leaves the renderer as it was.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    Fill(12);
    Bind();
    list->SetupCategory({{pb::HAIR, BadgeType::New}}, CountsWithout({}));
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    list->UpdateList(12, 1);
    // Native texts drawn, as on a phone, in place of the recording stand-in.
    auto drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // The running text service is shut down first, then the drawing plugin is registered, and only
    // then does Init start the service again, so that it starts with the drawing plugin in place.
    // The registration is held in a local to keep it in force until the picture is taken.
    Brivel::UI::NativeTextService::Dispose();
    Engine::Platform::AndroidClassRegistration drawingRegistration = drawing->Register();
    Brivel::UI::NativeTextService::Init({750, 1334});
    // Not awaited, since the toast has to be on screen for the picture. It is set for 1.5 seconds
    // and the shot comes after 0.8, so it has neither to appear nor to leave at that moment.
    layers->AddTopToast("所持数が足りません\n他のGLIMMが着用しています", 1.5f).Forget();
    clock.AdvanceSeconds(0.8);
    const auto file = ScreenText::PictureFolder() / "coord_item_list.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"GLIMM", "ルーム", "テーマ", "ドレス", "アイ", "NEW", "x3",
                                         "所持数が足りません", "他のGLIMMが着用しています"}));
    // Shuts the service down while the drawing plugin's registration still exists; the local ends
    // only with the test. The camera renderer is then switched off again for the tests after this
    // one.
    Brivel::UI::NativeTextService::Dispose();
    Engine::CameraRenderer::Install(false);
}

TEST_F(CoordListTest, TheItemListDrawsItsSideMenusAndAFullAccessoryColumn) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    // The records belong to HAIR_ACC although their ids end in "-dress"; the category passed here
    // is what counts for the screen.
    Fill(12, pb::HAIR_ACC);
    Bind();
    list->SetupCategory({}, CountsWithout({}));
    list->ChangeCategory(pb::AVATAR, pb::HAIR_ACC);
    list->UpdateList(12, 1);
    // The first five records are worn, so the grid and the column show the same items and the
    // column is full. The assert before the picture confirms the five rows.
    list->SetItemList({Id(0), Id(1), Id(2), Id(3), Id(4)}, pb::HAIR_ACC, false, {}, [](const std::string&) {});
    // Enables the back step, so that its button is drawn in the enabled state in the picture.
    list->SetHistoryButton(true, false);
    clock.AdvanceSeconds(0.5);
    ASSERT_EQ(Column(*list).size(), 5u);
    const auto file = ScreenText::PictureFolder() / "coord_item_list_side_menus.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"もどす", "ルーム", "GLIMM", "テーマ", "ヘアアクセ", "x3", "メニュー", "完了"}));
    // Switches the camera renderer off again, as it was installed by this test alone.
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordListTesting
