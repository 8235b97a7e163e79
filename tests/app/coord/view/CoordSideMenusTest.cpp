// The item list's side menus on the node tree under the test clock: the worn-item column's rows,
// their animations, locks, reorder mapping and hide slide, and the right-hand switches.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordEquipListItem.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListPartsTemplates.h"
#include "app/ui/coord/CoordListRightSideMenu.h"
#include "app/ui/parts/Item.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/figma/FillColorSetter.h"
#include "tests/app/ui/SwiperTestScene.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordSideMenusTest {
namespace {

using Tamsine::ItemShow;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::AnimType;
using Tamsine::UI::CoordEquipListItem;
using Tamsine::UI::CoordListLeftSideMenu;
using Tamsine::UI::CoordListRightSideMenu;
using Ids = std::vector<std::string>;

// Four steps make the 0.2 s that a row animation lasts, so a test can look at the start, at the
// halfway point after two steps, and at the finished state after four.
constexpr double Step = 0.05;

// A tap, after the app-wide lock of an earlier tap has passed.
void Click(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

// Puts both menus on one canvas. The subscriptions capture this, so the scene has to stay where it
// was built: a copy or a move would leave the lambdas writing into the old object.
struct SideMenuScene : SwiperTest::SwiperStage {
    SideMenuScene() {
        // The part templates are registered before either menu is loaded, because the menus are
        // instantiated straight after and need their parts by then.
        Tamsine::UI::CoordListPartsTemplates::Register();
        left = Engine::Template<CoordListLeftSideMenu>::Load(CoordListLeftSideMenu::TemplatePath).Instantiate(canvas);
        SwiperTest::RT(left->gameObject())->SetAnchoredPosition({0, -200});
        right = Engine::Template<CoordListRightSideMenu>::Load(CoordListRightSideMenu::TemplatePath).Instantiate(canvas);
        SwiperTest::RT(right->gameObject())->SetAnchoredPosition({600, -200});
        // Both menus push into the same codes vector, so a test that expects one code from one
        // button must clear it first, and a test that expects none covers both menus at once.
        left->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); });
        right->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); });
        clock.Advance(Step);
    }

    // Takes the ids oldest first, the reverse of what Column returns. A non-empty force names one
    // row that animates even when animate is false. With withDelete false the handler stays empty,
    // and the tiles then carry no delete button.
    void Set(const Ids& ids, pb::ItemCategory category, bool animate, const std::string& force = {},
             bool withDelete = true) {
        CoordListLeftSideMenu::DeleteHandler onDelete;
        if (withDelete) onDelete = [this](const std::string& id) { deleted.push_back(id); };
        left->SetItemList(ids, category, animate, force, onDelete);
    }
    // The column top to bottom, "-" for an empty slot.
    Ids Column() const {
        // Rows holds the empty slots as well, so the result is as long as the column is high. Rows
        // that are on their way out are in LeavingRows and do not show up here.
        Ids shown;
        for (CoordEquipListItem* row : left->Rows()) shown.push_back(row->ItemId().empty() ? "-" : row->ItemId());
        return shown;
    }
    // Gives null for an id that is not in the column, including one that has just been pushed out,
    // and most callers dereference the result at once. Ask only for ids the last Set left in
    // place. An empty id would match the first empty slot.
    CoordEquipListItem* Row(const std::string& id) const {
        for (CoordEquipListItem* row : left->Rows())
            if (row->ItemId() == id) return row;
        return nullptr;
    }
    // The offset of the moving part inside its row: 0 is at rest, positive is higher, and a
    // leaving row goes negative. The row object itself keeps its slot, which is why the tests
    // watch this child and not the row.
    static float RootY(const CoordEquipListItem* row) { return row->animationRoot->localPosition().y; }
    static float Alpha(const CoordEquipListItem* row) { return row->canvasGroup->alpha(); }
    float ScrollHeight() const {
        return static_cast<Engine::RectTransform*>(left->equipListScrollRect->transform())->sizeDelta().y;
    }

    CoordListLeftSideMenu* left = nullptr;
    CoordListRightSideMenu* right = nullptr;
    std::vector<UiEvent> codes;
    Ids deleted;
};

// Oldest first, and exactly enough to fill an accessory column, so that one more id must push a
// row out.
const Ids FiveAccessories{"a1", "a2", "a3", "a4", "a5"};

// Follows one change through three moments: right after the call, at 0.1 s and at 0.2 s. The full
// column a1 to a5 becomes a2 to a6, so a1 leaves at the bottom, four rows drop by one place and a6
// enters at the top.
TEST(CoordSideMenusTest, ASixthAccessoryPushesTheOldestOutWhileTheOthersSlideDownAndTheNewOneFadesIn) {
    SideMenuScene scene;
    scene.Set(FiveAccessories, pb::HAIR_ACC, false);
    scene.clock.Advance(Step);
    ASSERT_EQ(scene.Column(), (Ids{"a5", "a4", "a3", "a2", "a1"}));

    // The caller has already dropped a1 from the list. The menu finds the leaving row by comparing
    // the new ids with the ones it holds.
    scene.Set({"a2", "a3", "a4", "a5", "a6"}, pb::HAIR_ACC, true);
    EXPECT_EQ(scene.Column(), (Ids{"a6", "a5", "a4", "a3", "a2"}));
    EXPECT_EQ(scene.left->ItemList(), (Ids{"a2", "a3", "a4", "a5", "a6"}));
    const auto leaving = scene.left->LeavingRows();
    ASSERT_EQ(leaving.size(), 1u);
    CoordEquipListItem* out = leaving.front();
    EXPECT_EQ(out->ItemId(), "a1");
    // The leaving row sits where the old bottom row was, outside the column's content.
    EXPECT_EQ(out->transform()->parent(), scene.left->equipListScrollRect->transform());
    // The raw pointer may be read only while this reference still holds, since the row is
    // destroyed when its animation ends. The same reference later proves that the row is gone.
    Engine::ObjectRef<CoordEquipListItem> outRef(out);

    // The new row starts a row higher and clear, the moved ones a row higher and opaque.
    CoordEquipListItem* fresh = scene.Row("a6");
    // Rows start already displaced, before any clock step, so the first drawn frame shows the old
    // picture and nothing jumps. The offset is the row height of 120, without the gap of 8.
    EXPECT_FLOAT_EQ(SideMenuScene::RootY(fresh), 120);
    EXPECT_FLOAT_EQ(SideMenuScene::Alpha(fresh), 0);
    for (const char* id : {"a5", "a4", "a3", "a2"}) {
        EXPECT_FLOAT_EQ(SideMenuScene::RootY(scene.Row(id)), 120) << id;
        EXPECT_FLOAT_EQ(SideMenuScene::Alpha(scene.Row(id)), 1) << id;
    }

    // Halfway, at 0.1 s, only open ranges are checked, so the easing curve can change without
    // breaking the test.
    scene.clock.AdvanceFrames(2, Step);
    EXPECT_GT(SideMenuScene::RootY(fresh), 0);
    EXPECT_LT(SideMenuScene::RootY(fresh), 120);
    EXPECT_GT(SideMenuScene::Alpha(fresh), 0);
    EXPECT_LT(SideMenuScene::Alpha(fresh), 1);
    // Stops the test here if the row went too early, because the next lines read through the raw
    // pointer.
    ASSERT_TRUE(outRef);
    EXPECT_LT(SideMenuScene::RootY(out), 0);
    EXPECT_GT(SideMenuScene::RootY(out), -120);
    EXPECT_LT(SideMenuScene::Alpha(out), 1);

    scene.clock.AdvanceFrames(2, Step);
    // At 0.2 s everything is in place and the pushed-out row is gone.
    EXPECT_FALSE(outRef);
    EXPECT_TRUE(scene.left->LeavingRows().empty());
    for (CoordEquipListItem* row : scene.left->Rows()) {
        EXPECT_FLOAT_EQ(SideMenuScene::RootY(row), 0) << row->ItemId();
        EXPECT_FLOAT_EQ(SideMenuScene::Alpha(row), 1) << row->ItemId();
        EXPECT_FALSE(row->IsAnimating()) << row->ItemId();
    }
    // The count covers the whole engine, so a tween left behind by any object of the scene would
    // show up here.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// The column fills from the bottom, so while there is a free slot a new item takes the lowest
// empty one. The older rows keep their places, have nothing to animate, and no row leaves.
TEST(CoordSideMenusTest, AThirdAccessoryFadesInUnderTheEmptySlotsWhileTheOlderRowsStay) {
    SideMenuScene scene;
    scene.Set({"a1", "a2"}, pb::FACE_ACC, false);
    scene.clock.Advance(Step);
    EXPECT_EQ(scene.Column(), (Ids{"-", "-", "-", "a2", "a1"}));

    scene.Set({"a1", "a2", "a3"}, pb::FACE_ACC, true);
    EXPECT_EQ(scene.Column(), (Ids{"-", "-", "a3", "a2", "a1"}));
    EXPECT_TRUE(scene.left->LeavingRows().empty());
    EXPECT_TRUE(scene.Row("a3")->IsAnimating());
    EXPECT_FALSE(scene.Row("a2")->IsAnimating());
    EXPECT_FALSE(scene.Row("a1")->IsAnimating());
    EXPECT_FLOAT_EQ(SideMenuScene::RootY(scene.Row("a1")), 0);
    for (CoordEquipListItem* row : scene.left->Rows())
        if (row->ItemId().empty()) {
            EXPECT_TRUE(row->IsLocked());
            EXPECT_FALSE(row->button->gameObject()->activeSelf());
            EXPECT_TRUE(row->none->activeSelf());
            // An empty slot has no tile at all, so code that walks the rows must check the id or
            // the tile before using it.
            EXPECT_EQ(row->Tile(), nullptr);
        }
    // Five rows of 120, four gaps of 8 and 8 of padding above and below.
    EXPECT_FLOAT_EQ(scene.ScrollHeight(), 5 * 120 + 4 * 8 + 16);
}

// Sets the same two ids twice with animate false, so the forced id is the only reason for a1 to
// move. The alpha is read with no clock step in between, which shows that the fade starts at 0
// inside the call itself.
TEST(CoordSideMenusTest, ARowWhoseIdIsForcedFadesInWithoutTheListAnimating) {
    SideMenuScene scene;
    scene.Set({"a1", "a2"}, pb::BODY_ACC, false);
    scene.Set({"a1", "a2"}, pb::BODY_ACC, false, "a1");
    EXPECT_TRUE(scene.Row("a1")->IsAnimating());
    EXPECT_FLOAT_EQ(SideMenuScene::Alpha(scene.Row("a1")), 0);
    EXPECT_FALSE(scene.Row("a2")->IsAnimating());
}

// One category with its input and the column it should give. The ids are oldest first, while
// column is top to bottom with "-" for an empty slot.
struct ColumnCase {
    const char* name;
    pb::ItemCategory category;
    Ids ids;
    bool withDelete;
    Ids column;
    // The two flags describe the filled rows only. A case without items, such as NoBottoms, never
    // compares them.
    bool hasDelete;
    bool locked;
    int rowsHigh;
};

// The height depends on the category and not on the number of ids: one row for a dress or hair,
// three for tops and bottoms, five for accessories. A lone item is locked since it has nothing to
// change places with; two items unlock each other.
const ColumnCase ColumnCases[] = {
    {"Dress", pb::DRESS, {"d1"}, false, {"d1"}, false, true, 1},
    {"Hair", pb::HAIR, {"h1"}, false, {"h1"}, false, true, 1},
    {"OneAccessory", pb::BACK_BODY, {"b1"}, true, {"-", "-", "-", "-", "b1"}, true, true, 5},
    {"TwoAccessories", pb::FRONT_BODY, {"f1", "f2"}, true, {"-", "-", "-", "f2", "f1"}, true, false, 5},
    {"TwoTops", pb::TOP, {"t1", "t2"}, true, {"-", "t2", "t1"}, true, false, 3},
    {"NoBottoms", pb::BOTTOM, {}, true, {"-", "-", "-"}, true, true, 3},
};

class ColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnTest, RowsLocksDeleteButtonsAndHeightFollowTheCategory) {
    const ColumnCase& c = GetParam();
    SideMenuScene scene;
    scene.Set(c.ids, c.category, false, {}, c.withDelete);
    EXPECT_EQ(scene.Column(), c.column);
    for (CoordEquipListItem* row : scene.left->Rows()) {
        if (row->ItemId().empty()) continue;
        ASSERT_NE(row->Tile(), nullptr);
        EXPECT_EQ(row->Tile()->HasOption(ItemShow::Delete), c.hasDelete) << row->ItemId();
        EXPECT_TRUE(row->Tile()->HasOption(ItemShow::Bg));
        EXPECT_EQ(row->IsLocked(), c.locked) << row->ItemId();
        // The row's button is the drag handle, so it is active exactly when the row may be
        // reordered.
        EXPECT_EQ(row->button->gameObject()->activeSelf(), !c.locked) << row->ItemId();
    }
    const float n = static_cast<float>(c.rowsHigh);
    // There is one gap fewer than there are rows. Three rows give 360 + 16 + 16 = 392, and a
    // single row gives 120 + 0 + 16 = 136.
    EXPECT_FLOAT_EQ(scene.ScrollHeight(), 120 * n + 8 * (n - 1) + 16);
}

// The name becomes part of the test's name, so each one must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Categories, ColumnTest, ::testing::ValuesIn(ColumnCases),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(CoordSideMenusTest, TheDeleteButtonOfARowReportsItsItem) {
    SideMenuScene scene;
    scene.Set({"a1", "a2"}, pb::HAIR_ACC, false);
    Click(scene.Row("a1")->Tile()->delete_.Get());
    EXPECT_EQ(scene.deleted, (Ids{"a1"}));
}

// The handler calls SetItemList while the tapped button is still handling its click, so the tapped
// row is replaced underneath its own call. Rows must therefore survive until the tap has returned.
TEST(CoordSideMenusTest, ADeleteThatRebuildsTheColumnInsideItsOwnTapIsSafe) {
    SideMenuScene scene;
    Ids worn{"a1", "a2", "a3"};
    CoordListLeftSideMenu::DeleteHandler onDelete;
    // The handler is declared first and assigned afterwards because it passes itself on to the
    // rebuilt rows. Without that, the second tap would find no delete button.
    onDelete = [&](const std::string& id) {
        std::erase(worn, id);
        scene.left->SetItemList(worn, pb::HAIR_ACC, true, {}, onDelete);
    };
    scene.left->SetItemList(worn, pb::HAIR_ACC, false, {}, onDelete);
    Click(scene.Row("a2")->Tile()->delete_.Get());
    EXPECT_EQ(scene.Column(), (Ids{"-", "-", "-", "a3", "a1"}));
    // This tap does not wait for the first delete's animation. Removing a2 and then a1 leaves only
    // a3, which drops to the bottom slot and becomes locked as the last item.
    Click(scene.Row("a1")->Tile()->delete_.Get());
    // Six steps are 0.3 s, longer than the 0.2 s animation, so no tween may be left afterwards.
    scene.clock.AdvanceFrames(6, Step);
    EXPECT_EQ(scene.Column(), (Ids{"-", "-", "-", "-", "a3"}));
    EXPECT_TRUE(scene.Row("a3")->IsLocked());
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// With five slots, place p shows list index 4 - p. Place 4 is index 0 (a1) and place 2 is index 2
// (a3), while place 1 would be index 3, past the end of three items, and gives nothing. One bad
// place is enough to void the pair.
TEST(CoordSideMenusTest, SiblingPlacesMapToTheListFromItsEndAndEmptySlotsToNothing) {
    SideMenuScene scene;
    scene.Set({"a1", "a2", "a3"}, pb::HAIR_ACC, false);
    // Places 0 and 1 are empty slots; 2, 3 and 4 show a3, a2 and a1.
    using Pair = std::optional<std::pair<std::string, std::string>>;
    const struct {
        int before, after;
        Pair pair;
    } cases[] = {
        {2, 3, std::pair{std::string("a3"), std::string("a2")}},
        {4, 2, std::pair{std::string("a1"), std::string("a3")}},
        {3, 1, std::nullopt},
        {0, 4, std::nullopt},
        {5, 4, std::nullopt},
        {-1, 2, std::nullopt},
        {2147483647, -2147483647 - 1, std::nullopt},
    };
    // The table ends with the largest and smallest int, so the mapping has to reject places far
    // out of range without its index arithmetic wrapping into a valid one.
    for (const auto& c : cases) EXPECT_EQ(scene.left->GetChangeItemIdPair(c.before, c.after), c.pair) << c.before << " " << c.after;

    // The two items trade places: a1, a2, a3 becomes a3, a2, a1. Moving a3 in front of a1 would
    // have given a3, a1, a2 instead.
    scene.left->ChangeItemListOrder("a3", "a1");
    EXPECT_EQ(scene.left->ItemList(), (Ids{"a3", "a2", "a1"}));
    // An id that is not in the list leaves the order as it was.
    scene.left->ChangeItemListOrder("a3", "zz");
    EXPECT_EQ(scene.left->ItemList(), (Ids{"a3", "a2", "a1"}));
}

TEST(CoordSideMenusTest, DraggingARowUpOnePlaceReportsThePlacesAndTheirItems) {
    SideMenuScene scene;
    scene.Set({"a1", "a2", "a3"}, pb::HAIR_ACC, false);
    std::vector<std::pair<int, int>> moves;
    scene.left->ChangeSiblingIndexObs().Subscribe([&](const std::pair<int, int>& m) { moves.push_back(m); });
    scene.clock.AdvanceFrames(2);
    // The handle of the row at place 3 (a2), dragged one row up.
    auto* handle = static_cast<Engine::RectTransform*>(scene.Row("a2")->button->transform());
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the handle.
    const auto corners = handle->GetWorldCorners();
    const Engine::Vector2 from{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // One place is 128 units, a row of 120 plus the gap of 8, and up is positive y.
    scene.input.Drag(from, {from.x, from.y + 128}, 10);
    scene.clock.AdvanceFrames(2);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), (std::pair<int, int>{3, 2}));
    // Asked after the drag, the old places still map to a2 and a3. The menu only reports the move;
    // changing the list is left to ChangeItemListOrder.
    EXPECT_EQ(scene.left->GetChangeItemIdPair(3, 2), (std::pair<std::string, std::string>{"a2", "a3"}));
}

// The value out is an index into before, or -1 when no row has to leave.
struct OutCase {
    Ids before, after;
    int out;
};

// For a, b, c turning into b, a, c the id a went from index 0 to 1, the first to move back, so the
// answer is 0. Appending an id moves nothing back and gives -1.
TEST(CoordSideMenusTest, ThePushedOutIndexIsTheFirstMissingIdElseTheFirstThatMovedBack) {
    const OutCase cases[] = {
        {{"a", "b", "c"}, {"b", "c", "d"}, 0},
        {{"a", "b", "c"}, {"a", "c"}, 1},
        {{"a", "b", "c"}, {"b", "a", "c"}, 0},
        {{"a", "b", "c"}, {"a", "c", "b"}, 1},
        {{"a", "b", "c"}, {"a", "b", "c"}, -1},
        {{"a", "b"}, {"a", "b", "c"}, -1},
        {{}, {"a"}, -1},
    };
    for (const OutCase& c : cases) {
        // Each case needs its own scene, because the comparison runs against the list the menu
        // currently holds.
        SideMenuScene scene;
        scene.Set(c.before, pb::HAIR_ACC, false);
        EXPECT_EQ(scene.left->GetOutItemIndex(c.after), c.out) << ::testing::PrintToString(c.after);
    }
}

TEST(CoordSideMenusTest, RowsDestroyedWhileTheyAnimateStopTheirTweens) {
    SideMenuScene scene;
    scene.Set(FiveAccessories, pb::HAIR_ACC, false);
    scene.clock.Advance(Step);
    scene.Set({"a2", "a3", "a4", "a5", "a6"}, pb::HAIR_ACC, true);
    scene.clock.Advance(Step);
    // Refers to the row object and not to the id. The next Set builds a new row for a5, so the id
    // stays in the column while this object goes.
    Engine::ObjectRef<CoordEquipListItem> moving(scene.Row("a5"));
    // A seventh while the sixth still comes in: the animating rows go, a second row leaves.
    scene.Set({"a3", "a4", "a5", "a6", "a7"}, pb::HAIR_ACC, true);
    // The row of a1 is only 0.05 s into its way out when a2 joins it, so a change must not cut
    // short the rows that are already leaving.
    EXPECT_EQ(scene.left->LeavingRows().size(), 2u);
    scene.clock.Advance(Step);
    EXPECT_FALSE(moving);
    scene.clock.AdvanceFrames(4, Step);
    EXPECT_TRUE(scene.left->LeavingRows().empty());
    EXPECT_EQ(scene.Column(), (Ids{"a7", "a6", "a5", "a4", "a3"}));
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);

    // The menu itself goes while a row leaves: its tween goes with it.
    scene.Set({"a4", "a5", "a6", "a7", "a8"}, pb::HAIR_ACC, true);
    scene.clock.Advance(Step);
    // Shows that tweens really are running at this point; otherwise the zero at the end would
    // prove nothing.
    EXPECT_GT(Engine::Tweens::ActiveCount(), 0);
    // From here on scene.left points to a destroyed object and must not be used again.
    Engine::Object::Destroy(scene.left->gameObject());
    scene.clock.AdvanceFrames(6, Step);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// Runs the hide button through a full round trip. The label is wider than the area, so sliding the
// area out by its own width would leave the end of the label on screen; it has to be pulled in by
// the part that sticks out.
TEST(CoordSideMenusTest, HidingTwiceReturnsTheAreaAndKeepsTheLabelAlignedWhileHidden) {
    SideMenuScene scene;
    CoordListLeftSideMenu* menu = scene.left;
    menu->SetCategoryLabel(true);
    menu->SetCategoryText("ヘアアクセサリー");
    scene.clock.Advance(Step);
    const float areaX = menu->leftArea->localPosition().x;
    const float labelX = menu->categoryLabel->localPosition().x;
    const float width = menu->leftArea->rect().width();
    EXPECT_FLOAT_EQ(areaX, menu->DefaultLeftAreaPosX());
    // How far the label's right edge lies beyond the area's. A label 200 wide at x 20 over an area
    // 180 wide gives 200 + 20 - 180 = 40; zero means the edges line up.
    const auto excess = [&] {
        return menu->categoryLabel->rect().width() + menu->categoryLabel->anchoredPosition().x - width;
    };
    ASSERT_GT(excess(), 0) << "the label must stick out for this test";
    // Kept as a value, since calling excess again after the label has moved would give a different
    // result.
    const float stickingOut = excess();

    Click(menu->hideBtn.Get());
    scene.clock.AdvanceFrames(5, Step);
    EXPECT_TRUE(menu->IsHidden());
    EXPECT_FLOAT_EQ(menu->leftArea->localPosition().x, areaX - width);
    // Adding 360 before the remainder makes a half turn read as 180 in either direction: -180
    // gives 180, and 180 gives 540, which is 180 again.
    EXPECT_NEAR(std::fmod(menu->hideIcon->localEulerAngles().z + 360.0f, 360.0f), 180, 1e-3);
    EXPECT_FLOAT_EQ(menu->categoryLabel->localPosition().x, labelX - stickingOut);

    // A longer name while hidden: the label moves so that its right edge stays on the area's.
    menu->SetCategoryText("ヘアアクセサリーとカチューシャ");
    EXPECT_NEAR(excess(), 0, 1e-3);

    Click(menu->hideBtn.Get());
    scene.clock.AdvanceFrames(5, Step);
    EXPECT_FALSE(menu->IsHidden());
    EXPECT_FLOAT_EQ(menu->leftArea->localPosition().x, areaX);
    // The label returns to its first place although its text grew while hidden, so the shift made
    // for the hidden state must not be carried over into the shown one.
    EXPECT_FLOAT_EQ(menu->categoryLabel->localPosition().x, labelX);
    EXPECT_NEAR(std::fmod(menu->hideIcon->localEulerAngles().z + 360.0f, 360.0f), 0, 1e-3);
    // The hide button carries no code.
    EXPECT_TRUE(scene.codes.empty());
}

TEST(CoordSideMenusTest, TheAreaCanBeHiddenAndShiftedAndTheLabelShown) {
    SideMenuScene scene;
    EXPECT_FALSE(scene.left->categoryLabel->gameObject()->activeSelf());
    EXPECT_FALSE(scene.left->nonePrefab->activeSelf());
    scene.left->SetCategoryLabel(true);
    EXPECT_TRUE(scene.left->categoryLabel->gameObject()->activeSelf());
    const float y = scene.left->leftArea->anchoredPosition().y;
    // The shifts add up: -40 and then 10 end at y - 30. A caller that wants to go back must apply
    // the opposite shift.
    scene.left->SetAnchoredPositionY(-40);
    scene.left->SetAnchoredPositionY(10);
    EXPECT_FLOAT_EQ(scene.left->leftArea->anchoredPosition().y, y - 30);
    scene.left->SetEnable(false);
    EXPECT_FALSE(scene.left->leftArea->gameObject()->activeSelf());
}

// ---- the right menu

std::string PaletteOf(const Engine::GameObject* go) {
    const auto* setter = go->GetComponent<Brivel::Figma::FillColorSetter>();
    return setter ? setter->paletteId() : "";
}

TEST(CoordSideMenusTest, TheRightMenuStartsWithHistoryOffAndBothSwitchesOff) {
    SideMenuScene scene;
    CoordListRightSideMenu* menu = scene.right;
    EXPECT_FALSE(menu->prevBtn->interactable());
    EXPECT_FALSE(menu->nextBtn->interactable());
    EXPECT_EQ(PaletteOf(menu->prevBtn->gameObject()), menu->sideMenuDisablePalette.id);
    EXPECT_TRUE(menu->showRoomOnBtn->gameObject()->activeSelf());
    EXPECT_FALSE(menu->showRoomOffBtn->gameObject()->activeSelf());
    EXPECT_TRUE(menu->showAvatarOnBtn->gameObject()->activeSelf());
    EXPECT_FALSE(menu->showAvatarOffBtn->gameObject()->activeSelf());

    menu->SetHistoryButton(true, false);
    EXPECT_TRUE(menu->prevBtn->interactable());
    EXPECT_FALSE(menu->nextBtn->interactable());
    EXPECT_EQ(PaletteOf(menu->prevBtn->gameObject()), menu->sideMenuEnablePalette.id);
    EXPECT_EQ(PaletteOf(menu->nextBtn->gameObject()), menu->sideMenuDisablePalette.id);

    // The flipped state shows the button that switches back.
    menu->ChangeShowRoomIcon(true);
    EXPECT_FALSE(menu->showRoomOnBtn->gameObject()->activeSelf());
    EXPECT_TRUE(menu->showRoomOffBtn->gameObject()->activeSelf());
    menu->ChangeShowAvatarIcon(true);
    EXPECT_TRUE(menu->showAvatarOffBtn->gameObject()->activeSelf());

    menu->SetBgLight(false);
    EXPECT_EQ(PaletteOf(menu->changeBgLightBtnBg.Get()), menu->lightBtnBgAtDarkPalette.id);
    EXPECT_EQ(PaletteOf(menu->changeBgLightBtnIcon.Get()), menu->lightBtnIconAtDarkPalette.id);
    menu->SetBgLight(true);
    EXPECT_EQ(PaletteOf(menu->changeBgLightBtnBg.Get()), menu->lightBtnBgAtLightPalette.id);
    EXPECT_EQ(PaletteOf(menu->changeBgLightBtnIcon.Get()), menu->lightBtnIconAtLightPalette.id);
}

// All cases share one scene, so each call must also undo the one before: going from AVATAR to
// SCENE has to turn the room group off as well as the avatar group on.
TEST(CoordSideMenusTest, TheDisplaySwitchesFollowTheItemType) {
    const struct {
        pb::ItemType type;
        bool room, avatar;
    } cases[] = {
        {pb::FACE, true, false},   {pb::AVATAR, true, false}, {pb::SCENE, false, true},
        {pb::ITEM_TYPE_NONE, false, false}, {pb::DECO, false, false},
    };
    SideMenuScene scene;
    for (const auto& c : cases) {
        scene.right->SetButtonEffect(c.type);
        EXPECT_EQ(scene.right->ShowRoomGroup()->activeSelf(), c.room) << Engine::Enums::ToString(c.type);
        EXPECT_EQ(scene.right->ShowAvatarGroup()->activeSelf(), c.avatar) << Engine::Enums::ToString(c.type);
    }
}

TEST(CoordSideMenusTest, EachRightMenuButtonSendsItsCode) {
    SideMenuScene scene;
    CoordListRightSideMenu* menu = scene.right;
    // Both history buttons start out not interactable, so they are switched on before they can be
    // tapped.
    menu->SetHistoryButton(true, true);
    const struct {
        const char* name;
        pb::ItemType type;
        bool flipped;
        UiEvent code;
    } cases[] = {
        {"prevBtn", pb::AVATAR, false, UiEvent::HistoryPrev},
        {"nextBtn", pb::AVATAR, false, UiEvent::HistoryNext},
        {"showRoomOnBtn", pb::AVATAR, false, UiEvent::ShowRoom},
        {"showRoomOffBtn", pb::FACE, true, UiEvent::ShowRoom},
        {"showAvatarOnBtn", pb::SCENE, false, UiEvent::ShowAvatar},
        {"showAvatarOffBtn", pb::SCENE, true, UiEvent::ShowAvatar},
        {"changeBgLightBtn", pb::SCENE, false, UiEvent::Background},
    };
    // The type brings up the group that holds the button, and flipped picks which of its two
    // buttons is shown. Both buttons of a pair send the same code, so the listener learns that the
    // switch was tapped, not which state it should take.
    for (const auto& c : cases) {
        menu->SetButtonEffect(c.type);
        menu->ChangeShowRoomIcon(c.flipped);
        menu->ChangeShowAvatarIcon(c.flipped);
        Tamsine::UI::ExButton* button = nullptr;
        // Buttons are found by their object names in the template, so renaming one there breaks
        // this lookup.
        for (auto* candidate : menu->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>())
            if (candidate->gameObject()->name() == c.name) button = candidate;
        ASSERT_NE(button, nullptr) << c.name;
        scene.codes.clear();
        Click(button);
        EXPECT_EQ(scene.codes, (std::vector<UiEvent>{c.code})) << c.name;
    }
}

TEST(CoordSideMenusTest, TheMenusOverAFullAccessoryListDrawTheirTexts) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    SideMenuScene scene;
    ASSERT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
    // The menus sit over the item list screen's light panel.
    Engine::RectTransform* backdrop = SideMenuScene::MakeRect("backdrop", scene.canvas, 0, 0, 750, 1334);
    backdrop->gameObject()->AddComponent<Engine::Image>()->SetColor({0.97f, 0.96f, 0.98f, 1});
    // Siblings are drawn in order, so the backdrop goes first to end up behind the menus.
    backdrop->SetAsFirstSibling();
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    scene.Set(FiveAccessories, pb::HAIR_ACC, false);
    scene.left->SetCategoryLabel(true);
    scene.left->SetCategoryText("ヘアアクセ");
    // AVATAR is one of the types that show the room switch, whose label is among the texts looked
    // for below.
    scene.right->SetButtonEffect(pb::AVATAR);
    scene.right->SetHistoryButton(true, true);
    scene.clock.AdvanceFrames(10, Step);
    Engine::CameraRenderer::RenderFrame();
    const auto file = ScreenText::PictureFolder() / "coord_side_menus.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"ヘアアクセ", "もどす", "すすむ", "ルーム", "背景"}));
    // The renderer is installed through a static call and not owned by the scene, so it is
    // switched off again here.
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordSideMenusTest
