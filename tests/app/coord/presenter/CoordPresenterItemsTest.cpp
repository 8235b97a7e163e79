/*
 * Drives the outfit editor's presenter and checks what item taps, tab changes, undo and redo, the
 * side list, the adjust panel and the filter bar do to the worn items, the room and the screen. A
 * test first sets the fixture's inputs, such as dress2Count and rentalShop, and then calls
 * OpenEditor, because the catalogue and the shop are handed over while the editor opens. Input
 * goes in through routed UI events, the list view's subjects or OnSelect, and time is moved on by
 * Settle or Frames before results are read. Results come from the model and from the list view's
 * recorded calls, which are compared as text with their arguments. SortBarTest runs the sort and
 * clear checks again with a working store, a failing one and none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/savedata/draft/ItemSortAccessor.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordListHeaderGroup.h"
#include "app/ui/filter/SortDialog.h"
#include "app/ui/parts/Item.h"
#include "engine/core/Exceptions.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tests/support/LogCapture.h"

namespace CoordPresenterItemsTesting {
namespace {

using namespace CoordPresenterTesting;

// Ids for this file's tests. Dress1, Hair1, Skin and Space1, used beside them, are not declared
// here and come in with the fixture.
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Dress3 = "C00001-A-003-dress03";
constexpr const char* Hat = "C00001-A-001-hat01";
constexpr const char* Mask = "C00001-A-001-mask01";
constexpr const char* Ribbon1 = "C00001-A-001-ribbon01";
constexpr const char* Ribbon2 = "C00001-A-002-ribbon02";
constexpr const char* Skin2 = "C00001-A-002-skinc";
constexpr const char* Top1 = "R00001-S-001-top01";
constexpr const char* Space2 = "R00001-S-002-space02";
constexpr const char* Music1 = "R00001-S-001-music01";

// The editor opened on the dress tab, with more of the catalogue owned: a second dress the other
// avatar wears, a third dress owned none of, hair accessories, a second skin, room layers.
class ItemListTest : public CoordPresenterTest {
protected:
    // Avatar 41, the one being edited, starts in Dress1, and avatar 42 starts in Dress2. With the
    // default count of one Dress2, avatar 41 has no free copy to put on.
    void SetUp() override {
        CoordPresenterTest::SetUp();
        site.SetAvatars({{41, {Dress1}}, {42, {Dress2}}});
    }

    // Kept apart from SetUp so that a test can change dress2Count, rentalShop or the stored sort
    // first. It returns void because the ASSERT macros it uses leave the function with a plain
    // return.
    void OpenEditor() {
        // The second number is the owned count: Dress3 is listed with 0, so its owned copy can't
        // be worn, and dress2Count decides whether a second Dress2 is free.
        site.Own({{Dress1, 1, 10},
                  {Dress2, dress2Count, 9},
                  {Dress3, 0, 8},
                  {Hair1, 1, 5},
                  {Skin, 1, 1},
                  {Skin2, 1, 2},
                  {Hat, 1, 3},
                  {Mask, 1, 3},
                  {Ribbon1, 1, 3},
                  {Ribbon2, 1, 3},
                  {Space1, 1, 5},
                  {Space2, 1, 4},
                  {Top1, 1, 4},
                  {Music1, 1, 4}});
        // Every skin of the catalogue: more than a screen of tiles.
        std::vector<ModelTesting::ModelSite::Owned> skins;
        // The skins are read from the catalogue, so the list grows with it. The scroll tests need
        // this length, since a grid that fits on one screen has nowhere to scroll.
        for (const auto& row : source.items()->All())
            if (row->Category() == pb::SKIN) skins.push_back({row->ItemId(), 1, 1});
        site.Own(skins);
        // An empty rentalShop leaves siteMode untouched, so the editor opens without a shop. The
        // mode has to be in place before Open runs.
        if (!rentalShop.empty()) siteMode = {"shop-1", rentalShop, nullptr, nullptr};
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Frames(0.3);
        ASSERT_NE(List(), nullptr);
        // The tests read the worn items of the current avatar, so their expectations hold only
        // while that is 41.
        ASSERT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 41);
    }
    Tamsine::UI::CoordList* List() { return presenter->CoordListView(); }
    // A tap on a tile, run to its end.
    void TapItem(const std::string& itemId, bool isRental = false) {
        // OnSelect returns while the selection is still running, so the result can be read only
        // after Settle. Tests of quick taps call OnSelect directly to leave out this wait.
        presenter->OnSelect(itemId, isRental);
        Settle();
    }
    // Waits for the selections still pending, then runs a few frames so that the views can follow.
    // It goes through the presenter, so it can't be used once the presenter is gone.
    void Settle() {
        Await(presenter->WaitSelections());
        Frames(0.1);
    }
    void Tab(pb::ItemType itemType, pb::ItemCategory category) { List()->ChangeCategory(itemType, category); }
    // The user scrolls the grid.
    void ScrollGrid(float position) {
        // Passes the current count again so that only the position changes. This call is recorded
        // too: after a ScrollGrid, LastUpdateList returns the scroll itself until the presenter
        // updates the list.
        List()->UpdateList(model->GetCount(), position);
        Frames(0.05);
    }
    bool Worn(const std::string& itemId) const { return model->Avatar().IsCurrentMyAvatarEquipped(itemId); }
    // Worn by the current avatar, or placed in the room.
    bool InUse(const std::string& itemId) const { return Worn(itemId) || model->IsEquippedRoom(itemId); }
    // The rental copy is the one in use.
    bool RentalInUse(const std::string& itemId) const {
        // The dictionary maps a rental item's id to the avatar using it. An item in use without an
        // entry here is therefore the owned copy.
        return model->UseRentalShopItemIdAndAvatarIdDict().contains(itemId);
    }
    // Avatar 42 puts the copy on, then 41 is current again.
    void WearOnOtherAvatar(const std::string& itemId, bool isRental) {
        // Attaches through the model and not by a tap, then returns to avatar 41. Skipping the
        // return would make the later Worn checks read avatar 42.
        model->Avatar().ChangeAvatar(42, false);
        ASSERT_TRUE(Await(model->AttachItem(itemId, isRental, false))) << itemId;
        model->Avatar().ChangeAvatar(41, false);
        ASSERT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 41);
    }
    // The rental row's tile of the item, or null.
    Tamsine::Item* RentalTile(const std::string& itemId) {
        // Searches the tiles the rental row holds now, so the result depends on the open category.
        // Null means that the row has no tile for the item.
        for (Tamsine::Item* tile : List()->HeaderGroup()->RentalItemGroup()->Tiles())
            if (tile->ItemId() == itemId) return tile;
        return nullptr;
    }
    // A missing list and an empty one both come back empty, so callers need no null check. The
    // order is kept, because the reorder test compares it.
    std::vector<std::string> Accessories(pb::ItemCategory category) {
        const auto* list = model->GetCurrentAvatarAccessoryItems(category);
        return list ? *list : std::vector<std::string>{};
    }
    std::string LastUpdateList() { return List()->LastCall("UpdateList"); }
    // Builds the text that a recorded UpdateList call should have. The count is read at the moment
    // of the call, so build it after the step under test. Streaming prints a whole position
    // without decimals: Grid(1) ends in ", 1)".
    std::string Grid(float position) {
        std::ostringstream line;
        line << "UpdateList(" << model->GetCount() << ", " << position << ")";
        return line.str();
    }

    // The other avatar wears one.
    int dress2Count = 1;
    // The rental shop's items as (id, already rented); none opens the editor without a shop.
    std::vector<Tamsine::Coord::Model::RentalShopItem> rentalShop;
};

// ---- grid and theme positions

TEST_F(ItemListTest, EachCategoryReopensWhereItWasLeftAndATabOpenedTwiceStoresTheTop) {
    OpenEditor();
    // The skins fill more than a screen; once stored, a category keeps where it was left.
    Tab(pb::AVATAR, pb::SKIN);
    // Going away and back once gives the skin tab a stored position before the scroll that is
    // tested.
    Tab(pb::AVATAR, pb::DRESS);
    Tab(pb::AVATAR, pb::SKIN);
    ScrollGrid(0.25f);
    // Read back from the list instead of assuming 0.25, so the check holds for whatever position
    // the list reports after the scroll.
    const float shown = List()->GetScrollPos();
    Tab(pb::AVATAR, pb::DRESS);
    // The position is stored when the tab is left, so the model has it before the skin tab opens
    // again.
    EXPECT_FLOAT_EQ(model->GetScrollPos(pb::SKIN), shown);
    Tab(pb::AVATAR, pb::SKIN);
    EXPECT_EQ(LastUpdateList(), Grid(shown));
    // The room tab opens the backdrop twice: the top is stored whatever the grid showed.
    Route(UiEvent::CategoryRoom);
    // Position 1 is the top of the grid and 0 would be the far end, so this is not an unset zero.
    EXPECT_FLOAT_EQ(model->GetScrollPos(pb::SPACE), 1.0f);
}

TEST_F(ItemListTest, TheThemeListReopensOneRowBelowTheRowReportedAfterTheFirstReport) {
    OpenEditor();
    Route(UiEvent::CategoryTheme);
    EXPECT_EQ(model->CurrentCategory(), pb::THEME_ALL);
    const std::string created = List()->LastCall("CreateThemeList");
    ASSERT_FALSE(created.empty());
    // Leaves the theme tab and opens it again, then cuts the last argument out of the recorded
    // call. A call ending in ", 5)" gives "5)", which is why the expected texts keep their
    // bracket.
    const auto reopenedAt = [&] {
        Route(UiEvent::CategoryAvatar);
        Route(UiEvent::CategoryTheme);
        const std::string call = List()->LastCall("CreateThemeList");
        return call.substr(call.rfind(", ") + 2);
    };
    // One reported row and the tail of the next CreateThemeList call. The cases run in order on
    // one editor, so the first two can report the same row 4 and expect different results.
    struct Report {
        std::int32_t row;
        std::string reopened;
    };
    // The first report stores the first row whatever its row.
    for (const Report& report : {Report{4, "0)"}, Report{4, "5)"}, Report{0, "0)"}, Report{1, "2)"},
                                 Report{std::numeric_limits<std::int32_t>::max(), "2147483647)"}}) {
        // After the first report, row 4 reopens at 5 and row 1 at 2. Row 0 stays at 0, and the
        // largest 32-bit value stays as it is, since adding one would overflow.
        List()->indexSubject.OnNext(report.row);
        EXPECT_EQ(reopenedAt(), report.reopened) << report.row;
    }
    // A list category ignores the reports.
    Route(UiEvent::CategoryAvatar);
    // The dress position is read before the report and compared after it, so a row taken for a
    // scroll position would show up as a change.
    const float dress = model->GetScrollPos(pb::DRESS);
    List()->indexSubject.OnNext(7);
    EXPECT_FLOAT_EQ(model->GetScrollPos(pb::DRESS), dress);
}

TEST_F(ItemListTest, TheAllThemesTabOfAMixListsTheAvatarThemes) {
    OpenEditor();
    Tamsine::Coord::ThemeModel& themes = model->Theme();
    // Tells which theme tab was listed by comparing the kept lists from before and after the tab
    // opens. The result is the pair (all themes listed, avatar themes listed).
    const auto& filter = presenter->FilterPresenter().Model();
    // The tab that was listed gets a new kept list; the other keeps its own.
    const auto listed = [&](bool isMix) {
        // A default value is enough to make the model a mix; what counts here is that mixInfo is
        // set.
        if (isMix) model->mixInfo = Tamsine::Coord::Define::CoordSceneParam{};
        const auto all = themes.GetThemeInfoList(pb::THEME_ALL, filter, false);
        const auto avatar = themes.GetThemeInfoList(pb::THEME_AVATAR, filter, false);
        // Passing through the avatar tab makes the next route a real change into the theme tab,
        // including on the second run, which starts with the theme tab open.
        Route(UiEvent::CategoryAvatar);
        Route(UiEvent::CategoryTheme);
        const bool allListed = themes.GetThemeInfoList(pb::THEME_ALL, filter, false) != all;
        const bool avatarListed = themes.GetThemeInfoList(pb::THEME_AVATAR, filter, false) != avatar;
        // Cleared again so that the mix does not carry over to later steps.
        model->mixInfo.reset();
        return std::pair{allListed, avatarListed};
    };
    EXPECT_EQ(listed(false), std::pair(true, false));
    EXPECT_EQ(listed(true), std::pair(false, true));
}

// ---- taps by kind

TEST_F(ItemListTest, AnAccessoryTappedTwiceIsTakenOffAndAWornDressIsNever) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR_ACC);
    TapItem(Hat);
    EXPECT_TRUE(Worn(Hat));
    EXPECT_EQ(Accessories(pb::HAIR_ACC), std::vector<std::string>{Hat});
    // The recorded arguments start with the number of items in the side list and the category,
    // here 11 for hair accessories. The last one names the item whose entry animation plays and is
    // empty for a plain put on or take off.
    EXPECT_EQ(List()->LastCall("SetItemList"), "SetItemList(1, 11, true, )");
    TapItem(Hat);
    EXPECT_FALSE(Worn(Hat));
    EXPECT_EQ(List()->LastCall("SetItemList"), "SetItemList(0, 11, true, )");

    // A worn dress stays on; the side list plays its entry animation.
    Tab(pb::AVATAR, pb::DRESS);
    // Dress1 is worn from the start, so the next tap is already the second one in effect. For an
    // accessory it would mean taking it off.
    ASSERT_TRUE(Worn(Dress1));
    TapItem(Dress1);
    EXPECT_TRUE(Worn(Dress1));
    EXPECT_EQ(List()->LastCall("SetItemList"), std::string("SetItemList(1, 10, true, ") + Dress1 + ")");
    EXPECT_EQ(List()->LastCall("SetItemName"), "SetItemName(dress01)");
}

TEST_F(ItemListTest, ASkinTapSetsTheBodyColourAsAnUndoStep) {
    OpenEditor();
    Tab(pb::AVATAR, pb::SKIN);
    TapItem(Skin2);
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->SkinItemId(), Skin2);
    // The first argument enables undo and the second redo. One new step gives undo but nothing to
    // redo.
    EXPECT_EQ(List()->LastCall("SetHistoryButton"), "SetHistoryButton(true, false)");
    EXPECT_EQ(List()->LastCall("SetItemList"), "SetItemList(1, 25, true, )");
    EXPECT_EQ(List()->EquipItemIds(), std::vector<std::string>{Skin2});
}

TEST_F(ItemListTest, APlacedLayerIsTakenOutAndAPlacedBackdropStays) {
    OpenEditor();
    Route(UiEvent::CategoryRoom);
    // Opening the room menu comes first; the layer tab is then chosen inside it.
    Tab(pb::SCENE, pb::TOP);
    TapItem(Top1);
    EXPECT_TRUE(model->IsEquippedRoom(Top1));
    TapItem(Top1);
    EXPECT_FALSE(model->IsEquippedRoom(Top1));

    Tab(pb::SCENE, pb::SPACE);
    // The backdrop the room opened with is read from the model, not assumed. The size check below
    // guards the use of backdrop[0].
    const std::vector<std::string> backdrop = model->GetAttachRoomItemId(pb::SPACE);
    ASSERT_EQ(backdrop.size(), 1u);
    // A room keeps a backdrop, so tapping the placed one doesn't remove it as it does a layer. The
    // side list plays its entry instead, hence the id in the last argument.
    TapItem(backdrop[0]);
    EXPECT_EQ(model->GetAttachRoomItemId(pb::SPACE), backdrop);
    EXPECT_EQ(List()->LastCall("SetItemList"), "SetItemList(1, 30, true, " + backdrop[0] + ")");
    // Another backdrop replaces it.
    const std::string other = backdrop[0] == Space1 ? Space2 : Space1;
    TapItem(other);
    EXPECT_EQ(model->GetAttachRoomItemId(pb::SPACE), std::vector<std::string>{other});
}

TEST_F(ItemListTest, MusicFromTheThemeListGoesInAndTheCategoryLabelKeepsItsText) {
    OpenEditor();
    Route(UiEvent::CategoryTheme);
    // The number of calls is kept along with the text. An equal count after the tap proves that
    // the label was not set again, which the same text alone would not.
    const std::int32_t labels = List()->CallCount("SetCategoryText");
    ASSERT_GT(labels, 0);
    const std::string label = List()->LastCall("SetCategoryText");
    TapItem(Music1);
    EXPECT_TRUE(model->IsEquippedRoom(Music1));
    // The theme grid takes items of several categories, so the model remembers the tapped item's
    // own category while the theme tab stays open.
    EXPECT_EQ(model->LastThemeSelectCategory(), pb::MUSIC);
    EXPECT_EQ(List()->CallCount("SetCategoryText"), labels);
    EXPECT_EQ(List()->LastCall("SetCategoryText"), label);
    // A named category's item renames the label.
    TapItem(Hat);
    EXPECT_EQ(model->LastThemeSelectCategory(), pb::HAIR_ACC);
    EXPECT_NE(List()->LastCall("SetCategoryText"), label);
}

// ---- refusals

TEST_F(ItemListTest, RefusedTapsSayWhyForOneAndAHalfSecondsAndChangeNothing) {
    // Ribbon2 can still be rented and Mask is already rented. Both are owned as well, so their
    // refusals show that a tap on the rental copy does not fall back on the owned one.
    rentalShop = {{Ribbon2, false}, {Mask, true}};
    OpenEditor();
    // An accessory, so that the other avatar keeps its dress.
    WearOnOtherAvatar(Ribbon2, true);
    // The rentals in use and the number of undo steps are taken after the other avatar is dressed.
    // Each refusal below has to leave both as they are.
    const auto rentalsInUse = model->UseRentalShopItemIdAndAvatarIdDict();
    ASSERT_EQ(rentalsInUse.at(Ribbon2), 42);
    const std::int32_t steps = model->HistoryModel().Count();
    struct Refusal {
        std::string itemId;
        bool isRental;
        std::string toast;
    };
    // The texts differ by cause. With no copy at all there is one line about the count; when
    // another avatar holds the copy, a second line says so. An already rented item has its own
    // text.
    for (const Refusal& refusal :
         {Refusal{Dress3, false, "所持数が足りません"},  // owned none of
          Refusal{Dress2, false, "所持数が足りません\n他のGLIMMが着用しています"},  // the other avatar wears the only one
          Refusal{Mask, true, "レンタル済みのため使用できません"},
          Refusal{Ribbon2, true, "レンタル数が足りません\n他のGLIMMが着用しています"}}) {
        const std::string name = refusal.itemId + (refusal.isRental ? " (rental)" : "");
        TapItem(refusal.itemId, refusal.isRental);
        EXPECT_EQ(Toasts(), std::vector<std::string>{refusal.toast}) << name;
        auto* toast = layers->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        ASSERT_NE(toast, nullptr);
        EXPECT_FLOAT_EQ(toast->CloseSeconds(), 1.5f);
        EXPECT_FALSE(Worn(refusal.itemId)) << name;
        EXPECT_TRUE(Worn(Dress1));
        EXPECT_EQ(model->UseRentalShopItemIdAndAvatarIdDict(), rentalsInUse) << name;
        EXPECT_EQ(model->HistoryModel().Count(), steps) << name;
        // Two seconds outlast the toast's 1.5, so the next case starts with an empty screen and
        // its check for exactly one toast stays valid.
        Frames(2.0);
        EXPECT_TRUE(Toasts().empty());
    }
}

TEST_F(ItemListTest, TheRentalRowPutsOnTheRentalCopyAndARentedTileIsRefused) {
    rentalShop = {{Dress3, false}, {Dress2, true}};
    OpenEditor();
    Tab(pb::AVATAR, pb::DRESS);
    // Two rental items in category 10, dresses. The rented Dress2 is counted too, so it is shown
    // and not left out.
    EXPECT_EQ(List()->LastCall("SetRentalItem"), "SetRentalItem(2, 10)");
    // No copy of Dress3 is owned, so wearing it is possible only through the rental copy.
    Tamsine::Item* vacant = RentalTile(Dress3);
    ASSERT_NE(vacant, nullptr);
    EXPECT_FALSE(vacant->HasOption(Tamsine::ItemShow::SelectFrame));
    // Taps the tile's own button instead of calling OnSelect, so the way from the tile to the
    // presenter, with its rental flag, is covered too.
    Tap(vacant->btnMain.Get());
    Settle();
    EXPECT_TRUE(Worn(Dress3));
    EXPECT_FALSE(Worn(Dress1));
    EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Dress3));
    // Read from the tile found before the tap, so the row has to refresh its tiles in place for
    // the frame to appear here.
    EXPECT_TRUE(vacant->HasOption(Tamsine::ItemShow::SelectFrame));
    // A copy other than the one worn before: the side list plays its entry.
    EXPECT_EQ(List()->LastCall("SetItemList"), std::string("SetItemList(1, 10, true, ") + Dress3 + ")");

    Tamsine::Item* rented = RentalTile(Dress2);
    ASSERT_NE(rented, nullptr);
    EXPECT_TRUE(rented->HasOption(Tamsine::ItemShow::Rented));
    Tap(rented->btnMain.Get());
    Settle();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"レンタル済みのため使用できません"});
    EXPECT_FALSE(Worn(Dress2));
    EXPECT_TRUE(Worn(Dress3));
    // A category the shop has nothing for hides the row.
    Tab(pb::AVATAR, pb::HAIR);
    EXPECT_EQ(List()->LastCall("HideRentalItem"), "HideRentalItem()");
}

TEST_F(ItemListTest, ATapWithTheOtherCopySwitchesTheCopyInUseAndPlaysItsEntry) {
    // The four items can all be rented and are all owned once, so each has two copies to switch
    // between.
    rentalShop = {{Dress1, false}, {Hat, false}, {Space1, false}, {Top1, false}};
    OpenEditor();
    // One item to switch, with the menu and tab that have to be open for its tile to be in the
    // rental row.
    struct Switch {
        UiEvent menu;
        pb::ItemType type;
        pb::ItemCategory category;
        std::string itemId;
    };
    // Kept on and switched in place (dress, backdrop), or taken off and put on again as the
    // tapped copy (accessory, layer).
    for (const Switch& c : {Switch{UiEvent::CategoryAvatar, pb::AVATAR, pb::DRESS, Dress1},
                            Switch{UiEvent::CategoryAvatar, pb::AVATAR, pb::HAIR_ACC, Hat},
                            Switch{UiEvent::CategoryRoom, pb::SCENE, pb::SPACE, Space1},
                            Switch{UiEvent::CategoryRoom, pb::SCENE, pb::TOP, Top1}}) {
        Route(c.menu);
        Tab(c.type, c.category);
        // Starts each case from the owned copy. Dress1 is worn already, so for it this tap keeps
        // it on.
        TapItem(c.itemId);
        ASSERT_TRUE(InUse(c.itemId)) << c.itemId;
        ASSERT_FALSE(RentalInUse(c.itemId)) << c.itemId;
        // For Hat this gives "SetItemList(1, 11, true, C00001-A-001-hat01)". The id at the end is
        // what tells a switch from a plain put on, which leaves it empty.
        const std::string entry =
            "SetItemList(1, " + std::to_string(static_cast<int>(c.category)) + ", true, " + c.itemId + ")";
        // Rental first, then owned, so every tap names the copy not in use. Tapping the copy in
        // use would take Hat or Top1 off instead.
        for (const bool isRental : {true, false}) {
            const std::string name = c.itemId + (isRental ? " to rental" : " to owned");
            TapItem(c.itemId, isRental);
            EXPECT_TRUE(InUse(c.itemId)) << name;
            EXPECT_EQ(RentalInUse(c.itemId), isRental) << name;
            EXPECT_EQ(List()->LastCall("SetItemList"), entry) << name;
            // Looked up again after each tap, as the tile belongs to the row. Its frame shows only
            // while the rental copy is the one in use.
            Tamsine::Item* tile = RentalTile(c.itemId);
            ASSERT_NE(tile, nullptr) << name;
            EXPECT_EQ(tile->HasOption(Tamsine::ItemShow::SelectFrame), isRental) << name;
            EXPECT_TRUE(Toasts().empty()) << name;
        }
    }
    // Each list holds its item once: putting the other copy on again must not leave the first
    // behind as a duplicate.
    EXPECT_EQ(Accessories(pb::HAIR_ACC), std::vector<std::string>{Hat});
    EXPECT_EQ(model->GetAttachRoomItemId(pb::TOP), std::vector<std::string>{Top1});
    EXPECT_EQ(model->GetAttachRoomItemId(pb::SPACE), std::vector<std::string>{Space1});
}

TEST_F(ItemListTest, UnknownItemsAndTapsDuringASwipeAreDropped) {
    OpenEditor();
    // Drops the calls made while opening, so the later count of zero covers just the unknown taps.
    List()->ClearCalls();
    const std::string gone = "C99999-A-001-gone";
    const std::int32_t steps = model->HistoryModel().Count();
    {
        Engine::Testing::LogCapture log;
        // Logged once, however often it is tapped.
        TapItem(gone);
        // The same id as a rental copy adds no second log entry, so the copy asked for makes no
        // difference.
        TapItem(gone, true);
        TapItem(gone);
        const auto entries = log.Entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const auto& entry) { return entry.message.find(gone) != std::string::npos; }),
                  1);
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, gone));
    }
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(List()->CallCount("SetItemList"), 0);
    EXPECT_EQ(model->HistoryModel().Count(), steps);
    EXPECT_TRUE(Worn(Dress1));
    List()->isSwipeProcessingSubject.OnNext(true);
    TapItem(Hat);
    EXPECT_FALSE(Worn(Hat));
    List()->isSwipeProcessingSubject.OnNext(false);
    // A single tap now puts Hat on, so the tap made during the swipe was dropped and not queued.
    // Had it run later, this would have been the second tap and taken Hat off.
    TapItem(Hat);
    EXPECT_TRUE(Worn(Hat));
}

// ---- quick taps

TEST_F(ItemListTest, ASecondTapOnAnItemStillBeingPutOnIsJudgedOnceTheFirstEnds) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR_ACC);
    // Two taps in one frame: put on, then taken off again.
    presenter->OnSelect(Hat, false);
    // Judged at once, this tap would find Hat not yet worn and put it on a second time. It has to
    // wait for the first to end, and then it takes Hat off.
    presenter->OnSelect(Hat, false);
    Settle();
    EXPECT_FALSE(Worn(Hat));
    EXPECT_TRUE(Accessories(pb::HAIR_ACC).empty());
    // Three: on, off, on, and the list holds it once.
    for (int i = 0; i < 3; ++i) presenter->OnSelect(Hat, false);
    Settle();
    EXPECT_EQ(Accessories(pb::HAIR_ACC), std::vector<std::string>{Hat});
    // Taps on different items do not wait for each other.
    presenter->OnSelect(Mask, false);
    presenter->OnSelect(Ribbon1, false);
    // Both are counted because neither has ended, and neither waits for the other. The count
    // returns to zero once they are settled.
    EXPECT_EQ(presenter->PendingSelections(), 2u);
    Settle();
    std::vector<std::string> worn = Accessories(pb::HAIR_ACC);
    // Sorted because selections running side by side may finish in either order, and this test is
    // about which items are worn.
    std::sort(worn.begin(), worn.end());
    EXPECT_EQ(worn, (std::vector<std::string>{Hat, Mask, Ribbon1}));
    EXPECT_EQ(presenter->PendingSelections(), 0u);
}

TEST_F(ItemListTest, TheEditorGoingWhileATapWaitsEndsTheTapQuietly) {
    OpenEditor();
    presenter->OnSelect(Hat, false);
    // Waits behind the first tap on the same item, so one selection is running and one is waiting
    // when the presenter is destroyed.
    presenter->OnSelect(Hat, false);
    presenter.reset();
    // Settle needs the presenter, so plain frames give whatever is left of the two taps time to
    // run. The end must come without a toast.
    Frames(1.0);
    EXPECT_TRUE(Toasts().empty());
}

// ---- undo and redo

TEST_F(ItemListTest, UndoAndRedoMoveTheGridToTheStoredPositionAndBringTheDressBack) {
    // A second copy is needed because avatar 42 wears one; with a single copy the tap would be
    // refused and there would be nothing to undo.
    dress2Count = 2;
    OpenEditor();
    TapItem(Dress2);
    ASSERT_TRUE(Worn(Dress2));
    Route(UiEvent::HistoryPrev);
    Settle();
    EXPECT_TRUE(Worn(Dress1));
    EXPECT_FALSE(Worn(Dress2));
    // Only the start is compared, so the test leaves open whether undo plays an entry animation.
    // One item in category 10 means that a dress is listed again.
    EXPECT_TRUE(List()->LastCall("SetItemList").starts_with("SetItemList(1, 10, true, "));
    EXPECT_EQ(layers->LoadingCount(), 0);
    Route(UiEvent::HistoryNext);
    Settle();
    EXPECT_TRUE(Worn(Dress2));
    EXPECT_FALSE(Worn(Dress1));
}

TEST_F(ItemListTest, UndoAndRedoMoveTheGridToWhereTheCategoryWasLeftNotWhereItWasScrolledSince) {
    OpenEditor();
    Tab(pb::AVATAR, pb::SKIN);
    // Makes sure of a known skin to return to before the tap on Skin2 that is undone.
    TapItem(Skin);
    const std::string firstSkin = model->Avatar().CurrentMyAvatarData()->SkinItemId();
    Tab(pb::AVATAR, pb::DRESS);
    Tab(pb::AVATAR, pb::SKIN);
    // This scroll is stored when the tab is left on the next line. The later ones, to 0.8, 0.9 and
    // 0.1, are not, because the skin tab stays open.
    ScrollGrid(0.3f);
    Tab(pb::AVATAR, pb::DRESS);
    Tab(pb::AVATAR, pb::SKIN);
    const float stored = model->GetScrollPos(pb::SKIN);
    ScrollGrid(0.8f);
    TapItem(Skin2);
    ScrollGrid(0.9f);
    Route(UiEvent::HistoryPrev);
    Settle();
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->SkinItemId(), firstSkin);
    // The last scroll went to 0.9, so this text can come only from an update the presenter made
    // for the undo.
    EXPECT_EQ(LastUpdateList(), Grid(stored));
    EXPECT_TRUE(List()->LastCall("SetHistoryButton").ends_with(", true)")) << List()->LastCall("SetHistoryButton");
    // Moves the grid away from the stored position, so that redo has to bring it back and can't
    // pass by standing still.
    ScrollGrid(0.1f);
    Route(UiEvent::HistoryNext);
    Settle();
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->SkinItemId(), Skin2);
    EXPECT_EQ(LastUpdateList(), Grid(stored));
}

TEST_F(ItemListTest, UndoInACategoryWithNothingStoredGoesToTheTop) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR_ACC);
    TapItem(Hat);
    // The accessory tab has not been left since it was opened, so 0.5 is not stored and undo falls
    // back to position 1, the top.
    ScrollGrid(0.5f);
    Route(UiEvent::HistoryPrev);
    Settle();
    EXPECT_FALSE(Worn(Hat));
    EXPECT_EQ(LastUpdateList(), Grid(1));
}

// ---- the side list

TEST_F(ItemListTest, DeletingAWornAccessoryMakesItAnAvatarPostInFreeEditing) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR_ACC);
    TapItem(Hat);
    // Sets a post type and an edit mode that the deletion has to change, so the checks below can't
    // pass on values that were already there.
    model->UpdatePostType(NewPostType::Room);
    model->UpdateEditMode(EditMode::Deco);
    presenter->OnCoordListDelete(Hat);
    EXPECT_FALSE(Worn(Hat));
    EXPECT_EQ(model->CurrentPostType(), NewPostType::Avatar);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::AvatarOrRoom);
    EXPECT_EQ(List()->LastCall("SetItemList"), "SetItemList(0, 11, true, )");
    // A layer is a room post; an unknown id changes nothing.
    Route(UiEvent::CategoryRoom);
    Tab(pb::SCENE, pb::TOP);
    TapItem(Top1);
    presenter->OnCoordListDelete(Top1);
    EXPECT_FALSE(model->IsEquippedRoom(Top1));
    EXPECT_EQ(model->CurrentPostType(), NewPostType::Room);
    // Deco is set again because deleting the layer may have changed the mode. An unknown id then
    // has something it could wrongly alter.
    model->UpdateEditMode(EditMode::Deco);
    presenter->OnCoordListDelete("C99999-A-001-gone");
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Deco);
}

TEST_F(ItemListTest, AReorderSwapsTwoWornAccessoriesAndFewerThanTwoIdsChangeNothing) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR_ACC);
    TapItem(Hat);
    TapItem(Ribbon1);
    TapItem(Mask);
    // The column shows two empty slots on top, then the newest down to the oldest.
    List()->changeEquipListSiblingIndexSubject.OnNext({2, 4});
    // The model lists the oldest first: Hat, Ribbon1, Mask. In the five places of the column, 2
    // holds Mask, 3 Ribbon1 and 4 Hat, so swapping 2 and 4 exchanges the ends and leaves Ribbon1
    // in the middle.
    EXPECT_EQ(Accessories(pb::HAIR_ACC), (std::vector<std::string>{Mask, Ribbon1, Hat}));
    // Redrawn from the new order, the same places now hold them the other way round.
    EXPECT_EQ(List()->GetChangeItemIdPair(2, 4), (std::pair<std::string, std::string>{Hat, Mask}));
    // An empty slot, or a place outside the column, names no pair.
    for (const auto& [from, to] : {std::pair{0, 3}, std::pair{-1, 0}, std::pair{9, 9}}) {
        // Cleared in each round so that the count of zero belongs to this pair of places and not
        // to the valid swap before.
        List()->ClearCalls();
        List()->changeEquipListSiblingIndexSubject.OnNext({from, to});
        EXPECT_EQ(Accessories(pb::HAIR_ACC), (std::vector<std::string>{Mask, Ribbon1, Hat})) << from << "," << to;
        EXPECT_EQ(List()->CallCount("ChangeItemListOrder"), 0);
    }
}

// ---- the adjust panel

TEST_F(ItemListTest, TheAdjustPanelStoresWholeStepsAndHandsTheSideListBackOnClosing) {
    OpenEditor();
    Tab(pb::AVATAR, pb::HAIR);
    Route(UiEvent::Adjust);
    // The second press must not stack another panel; the count of one below checks this.
    Route(UiEvent::Adjust);
    Frames(0.5);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::CoordAdjust>(LayerType::Middle, SubLayerType::CoordAdjust).size(), 1u);
    Tamsine::UI::CoordAdjust* panel = presenter->CoordAdjustView();
    ASSERT_NE(panel, nullptr);
    // The panel selected its category: the list followed and the mover went to face options.
    EXPECT_EQ(List()->LastCall("SelectCategory"), "SelectCategory(20)");
    EXPECT_TRUE(presenter->CoordAvatarView()->LastCall("SetCategory").ends_with(", true)"));
    // The side menu is disabled while the panel is open and enabled again on closing. Category 20
    // is hair, the tab chosen above.
    EXPECT_TRUE(List()->LastCall("OnSideMenuEnable").starts_with("OnSideMenuEnable(false, 20,"));

    Tamsine::Avatar* body = model->Avatar().CurrentMyAvatar();
    ASSERT_NE(body, nullptr);
    // Each stream's first value is the slider's own, replayed on subscribing, and is dropped; the
    // rest are cut toward zero.
    EXPECT_EQ(body->HairBrightness(), 0);
    // The value -2.7 tells cutting from rounding down: cutting gives -2, rounding down would give
    // -3.
    for (const auto& [value, step] : {std::pair{3.9f, 3}, std::pair{-2.7f, -2}, std::pair{0.5f, 0}}) {
        panel->hairBrightnessSubject.OnNext(value);
        EXPECT_EQ(body->HairBrightness(), step) << value;
    }
    panel->headRotateSubject.OnNext(0.0f);
    panel->headRotateSubject.OnNext(2.0f);
    EXPECT_NEAR(body->GetHeadRotateZ(), -15.0f, 1e-3f);
    panel->eyebrowOptionSubject.OnNext(true);
    EXPECT_TRUE(body->IsEyebrowOnHair());

    // The panel's button closes it. The frames after it let the closing end before the presenter's
    // pointer is expected to be null.
    panel->buttonSubject.OnNext({});
    Frames(0.5);
    EXPECT_EQ(presenter->CoordAdjustView(), nullptr);
    EXPECT_TRUE(List()->LastCall("OnSideMenuEnable").starts_with("OnSideMenuEnable(true, 20,"));
    EXPECT_TRUE(presenter->CoordAvatarView()->LastCall("SetCategory").ends_with(", false)"));
    // Closed, its streams reach nothing.
    panel = nullptr;
    // Another part of the face is chosen with the panel closed, and the last argument stays false.
    // The face options thus depend on the open panel and not on the category.
    Tab(pb::AVATAR, pb::EYE);
    EXPECT_TRUE(presenter->CoordAvatarView()->LastCall("SetCategory").ends_with(", false)"));
}

// ---- previews, the used-items view and the filter bar

TEST_F(ItemListTest, TheAvatarsAndTheRoomShowAsTheCategoryNeedsThem) {
    OpenEditor();
    // The menu tab to open and which of the two previews should then be visible.
    struct Case {
        UiEvent tab;
        bool avatars;
        bool room;
    };
    for (const Case& step : {Case{UiEvent::CategoryAvatar, true, false}, Case{UiEvent::CategoryRoom, false, true},
                             Case{UiEvent::CategoryTheme, true, true}}) {
        Route(step.tab);
        EXPECT_EQ(avatarRoot->activeSelf(), step.avatars) << Engine::Enums::ToString(step.tab);
        EXPECT_EQ(roomRoot->activeSelf(), step.room) << Engine::Enums::ToString(step.tab);
    }
    // The avatar tab hides the room and the room tab hides the avatars. ShowRoom and ShowAvatar
    // each bring back the half that the open tab hides.
    Route(UiEvent::CategoryAvatar);
    Route(UiEvent::ShowRoom);
    EXPECT_TRUE(roomRoot->activeSelf());
    Route(UiEvent::CategoryRoom);
    Route(UiEvent::ShowAvatar);
    EXPECT_TRUE(avatarRoot->activeSelf());
}

TEST_F(ItemListTest, TheUsedItemsViewListsTheAvatarsByIdAndTheRoomByCategory) {
    OpenEditor();
    Route(UiEvent::CategoryRoom);
    Tab(pb::SCENE, pb::TOP);
    TapItem(Top1);
    Route(UiEvent::OpenUsingItemList);
    Frames(0.2);
    // Screen input is switched off while the used-items view is open.
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
    std::vector<std::int64_t> owners;
    for (const auto& entry : usingListModel.OwnerAvatarDatas()) owners.push_back(entry->avatarId);
    EXPECT_EQ(owners, (std::vector<std::int64_t>{41, 42}));
    EXPECT_TRUE(usingListModel.OriginAvatarDatas().empty());
    // Two ids are expected: the backdrop the room opened with, then the layer tapped above. The
    // order by category puts the layer at index 1.
    const auto& roomIds = usingListModel.Room();
    ASSERT_EQ(roomIds.size(), 2u);
    EXPECT_EQ(roomIds[1], Top1);
    EXPECT_TRUE(usingListModel.Deco().empty());
    EXPECT_NE(usingListPresenter->View(), nullptr);
}

TEST_F(ItemListTest, ClearingTheConditionsScrollsToTheTopAndForgetsTheKeptSort) {
    using Tamsine::Filter::FilterDefine;
    // Stored before the editor opens, so there is a kept sort that clearing has to remove.
    site.db->CoordItemSortAccessor().SetData({{FilterDefine::SortType::Release, FilterDefine::Sort::Asc}});
    OpenEditor();
    presenter->FilterPresenter().Model().SetSearchText("dress01");
    presenter->ApplyFilter();
    // The search leaves a single item, so the count above one at the end proves that the condition
    // is gone.
    EXPECT_EQ(model->GetCount(), 1);
    EXPECT_TRUE(List()->LastCall("SetupFilter").starts_with("SetupFilter(true"));
    ScrollGrid(0.4f);
    List()->clearSubject.OnNext({});
    EXPECT_FALSE(site.db->CoordItemSortAccessor().GetData().has_value());
    // The leading false says that no condition is set. The sort and rarity texts are back to their
    // defaults and the search text is empty.
    EXPECT_EQ(List()->LastCall("SetupFilter"), "SetupFilter(false, 入手順-新, すべてのレアリティ, )");
    EXPECT_EQ(List()->CallCount("ScrollTop"), 1);
    EXPECT_GT(model->GetCount(), 1);
}

// ---- the filter bar's sort

enum class KeptStore { Working, Failing, None };

// One kind of store to run the sort tests with; the name becomes part of the test's name.
struct SortBarCase {
    std::string name;
    KeptStore store;

    // GoogleTest finds this function through the argument's type and prints the name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const SortBarCase& sortBarCase, std::ostream* os) { *os << sortBarCase.name; }
};

// The sort from the editor's filter bar, with the site's database, with a store whose every
// operation fails once the dialog is open, and with no store at all.
class SortBarTest : public ItemListTest, public ::testing::WithParamInterface<SortBarCase> {
protected:
    void SetUp() override {
        ItemListTest::SetUp();
        using Tamsine::Filter::FilterDefine;
        // All three cases start with the same sort in the database, so a store that fails or is
        // absent can be checked for leaving it unchanged.
        site.db->CoordItemSortAccessor().SetData({{FilterDefine::SortType::Release, FilterDefine::Sort::Asc}});
        const auto working = site.db->CoordItemSortAccessor().getCollection;
        // Works on the same collection as the site's accessor but can be made to throw. The flag
        // is read at each access, not when the store is built, so a test can switch it on for a
        // single step.
        failingStore = std::make_unique<Tamsine::SaveData::ItemSortAccessor>([this, working] {
            if (failing) throw Engine::IOException("The database file is locked.");
            return working();
        });
        // Only a plain pointer is handed over; failingStore keeps the ownership. The working case
        // changes nothing and uses the fixture's own store.
        if (GetParam().store == KeptStore::Failing) keptSortStore = failingStore.get();
        if (GetParam().store == KeptStore::None) keptSortStore = nullptr;
    }
    // Sends a left click as the pointer would, so the toggle's own click handling runs, then gives
    // the dialog time to react.
    void TapToggle(Tamsine::UI::ExToggle* toggle) {
        ASSERT_NE(toggle, nullptr);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        toggle->OnPointerClick(data);
        Frames(0.25);
    }

    // Off while the editor opens, so the failing case still reads the kept sort at the start.
    bool failing = false;
    std::unique_ptr<Tamsine::SaveData::ItemSortAccessor> failingStore;
};

TEST_P(SortBarTest, TheChosenSortSortsTheListAndIsKeptWhereThereIsAStore) {
    using Tamsine::Filter::FilterDefine;
    using Tamsine::UI::Filter::SortDialog;
    const KeptStore store = GetParam().store;
    OpenEditor();
    // With no store the default sort is shown. The failing store still works at this point, so it
    // shows the kept release order like the working one.
    EXPECT_EQ(presenter->FilterPresenter().Model().GetSortText(), store == KeptStore::None ? "入手順-新" : "リリース順-新");
    Engine::Testing::LogCapture log;
    List()->sortSubject.OnNext({});
    Frames(0.3);
    auto* dialog = layers->GetFirst<SortDialog>(LayerType::Middle, SubLayerType::SortDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->possessionsParent->activeSelf());
    EXPECT_TRUE(dialog->lastUseParent->activeSelf());
    // The save switch starts on only where a kept sort is read.
    EXPECT_EQ(dialog->saveToggle->isOn(), store == KeptStore::Working || store == KeptStore::Failing);
    // Turns saving on where it starts off, so that confirming asks to keep the sort in all three
    // cases, including the one with nowhere to keep it.
    if (!dialog->saveToggle->isOn()) TapToggle(dialog->saveToggle.Get());
    TapToggle(dialog->lastUseToggles[1].Get());
    // The store fails just while the choice is confirmed and the dialog closes. Reading the kept
    // sort when the dialog opened has already succeeded.
    failing = store == KeptStore::Failing;
    Tap(dialog->confirmButton.Get());
    Frames(0.5);
    failing = false;

    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::SortDialog));
    const Tamsine::Filter::FilterModel& filter = presenter->FilterPresenter().Model();
    // The chosen sort takes effect in the list in every case: failing to keep it must not stop it
    // from being applied.
    EXPECT_EQ(filter.GetSortText(), "使用順-古");
    EXPECT_EQ(List()->LastCall("SetupFilter"), "SetupFilter(true, 使用順-古, すべてのレアリティ, )");
    // Read through the site's own accessor, which does not throw, so the stored data can be
    // checked in the failing case as well.
    const auto kept = site.db->CoordItemSortAccessor().GetData();
    ASSERT_TRUE(kept.has_value());
    // The stored entries are turned into the filter's form, a list of sort type and direction, so
    // that both can be compared whole and in order.
    FilterDefine::SortTable keptTable;
    for (const auto& entry : kept->SortDataList) keptTable.emplace_back(entry.SortType, entry.Sort);
    if (store == KeptStore::Working) {
        EXPECT_EQ(keptTable, filter.Sort());
    } else {
        // What was kept before stays as it was.
        EXPECT_EQ(keptTable, (FilterDefine::SortTable{{FilterDefine::SortType::Release, FilterDefine::Sort::Asc}}));
    }
    // The warning is expected in the failing case and must be absent in the others: having no
    // store at all is not reported as a failure.
    EXPECT_EQ(log.Contains(Engine::LogType::Warning, "The item sort could not be kept"), store == KeptStore::Failing);
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
}

TEST_P(SortBarTest, ClearingTheConditionsClearsTheListWhateverTheStoreDoes) {
    using Tamsine::Filter::FilterDefine;
    const KeptStore store = GetParam().store;
    OpenEditor();
    presenter->FilterPresenter().Model().SetSearchText("dress01");
    presenter->ApplyFilter();
    ASSERT_EQ(model->GetCount(), 1);
    ScrollGrid(0.4f);
    Engine::Testing::LogCapture log;
    // Limited to the clearing itself, which ends within the OnNext call, so the flag can be reset
    // straight after it.
    failing = store == KeptStore::Failing;
    List()->clearSubject.OnNext({});
    failing = false;

    EXPECT_EQ(List()->LastCall("SetupFilter"), "SetupFilter(false, 入手順-新, すべてのレアリティ, )");
    EXPECT_EQ(List()->CallCount("ScrollTop"), 1);
    EXPECT_GT(model->GetCount(), 1);
    // Forgotten where the store works; a failing store keeps what it had.
    const auto kept = site.db->CoordItemSortAccessor().GetData();
    // The sort stored in SetUp is gone only in the working case. With no store, nothing reaches
    // the database, so it is still there.
    EXPECT_EQ(kept.has_value(), store != KeptStore::Working);
    EXPECT_EQ(log.Contains(Engine::LogType::Warning, "The kept item sort could not be forgotten"),
              store == KeptStore::Failing);
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
}

// The last argument names each run after its case, giving endings such as "/Failing". GoogleTest
// needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SortBarTest,
                         ::testing::Values(SortBarCase{"Working", KeptStore::Working},
                                           SortBarCase{"Failing", KeptStore::Failing},
                                           SortBarCase{"None", KeptStore::None}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace CoordPresenterItemsTesting
