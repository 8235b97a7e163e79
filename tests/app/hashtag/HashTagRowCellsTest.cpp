// The hashtag suggestion cells: what a tag row shows and when it offers its delete button, what
// its taps emit, plain texts, and the three cells drawn by a list, read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Template.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/SwiperTestScene.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace HashTagRowCellsTesting {
namespace {

using Brivel::AsyncScrollListView::AsyncScrollListView;
using Tamsine::UI::CautionItem;
using Tamsine::UI::HeaderItem;
using Tamsine::UI::TagDataType;
using Tamsine::UI::UserListHashTagItem;

std::shared_ptr<UserListHashTagItem::Data> Tag(std::uint64_t id, std::string name, std::int64_t count, bool canDelete,
                                               TagDataType type) {
    return std::make_shared<UserListHashTagItem::Data>(id, id * 10, std::move(name), count, canDelete, type, false);
}

struct CellStage : SwiperTest::SwiperStage {
    CellStage() { Tamsine::UI::RegisterHashTagRowCellTemplates(); }

    UserListHashTagItem* Cell() {
        auto* cell = Engine::Template<UserListHashTagItem>::Load(UserListHashTagItem::TemplatePath)
                         .Instantiate(MakeRect("row", canvas, 0, 0, 750, 96));
        cell->OnCreate();
        return cell;
    }
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                     std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }
};

TEST(HashTagRowCellsTest, ATagRowShowsItsNameAndCountAndOffersDeleteOnlyWhereAllowed) {
    CellStage stage;
    UserListHashTagItem* cell = stage.Cell();
    stage.Bind(cell, Tag(1, "なつ休み", 12, false, TagDataType::Normal));
    EXPECT_EQ(cell->nameText->text(), "#なつ休み");
    EXPECT_EQ(cell->countText->text(), "12件");
    stage.Bind(cell, Tag(2, "big", 123456, false, TagDataType::Normal));
    EXPECT_EQ(cell->countText->text(), "12.3万件");

    const struct {
        bool canDelete;
        TagDataType type;
        bool canDeleteCampaign;
        bool shown;
    } cases[] = {
        {false, TagDataType::Normal, true, false},   {true, TagDataType::History, true, true},
        {true, TagDataType::History, false, true},   {true, TagDataType::Campaign, true, true},
        {true, TagDataType::Campaign, false, false}, {false, TagDataType::Campaign, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.canDelete) + " " + std::to_string(static_cast<int>(row.type)) + " " +
                     std::to_string(row.canDeleteCampaign));
        cell->CanDeleteCampaign = row.canDeleteCampaign;
        stage.Bind(cell, Tag(3, "t", 1, row.canDelete, row.type));
        EXPECT_EQ(cell->deleteButton->gameObject()->activeSelf(), row.shown);
        EXPECT_EQ(cell->IsDeleteShown(), row.shown);
    }
}

TEST(HashTagRowCellsTest, TapsEmitOnTheBoundRowsSubjectsAndTextsStayPlain) {
    CellStage stage;
    UserListHashTagItem* cell = stage.Cell();
    auto first = Tag(1, "first", 1, true, TagDataType::History);
    auto second = Tag(2, "<color=red>赤</color>", 1, false, TagDataType::Normal);
    std::vector<std::string> taps;
    first->OnSelectSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("select first"); });
    first->OnDeleteSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("delete first"); });
    second->OnSelectSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("select second"); });
    second->OnDeleteSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("delete second"); });

    stage.Bind(cell, first);
    cell->selectButton->onClick().Invoke();
    cell->deleteButton->onClick().Invoke();
    // Bound again: the taps reach the new row only, and a row without delete emits none.
    stage.Bind(cell, second);
    cell->selectButton->onClick().Invoke();
    cell->TapDelete();
    EXPECT_EQ(taps, (std::vector<std::string>{"select first", "delete first", "select second"}));
    EXPECT_EQ(cell->nameText->text(), "#<color=red>赤</color>");
    EXPECT_FALSE(cell->nameText->supportRichText());

    auto* header = Engine::Template<HeaderItem>::Load(HeaderItem::TemplatePath).Instantiate(stage.canvas);
    stage.Bind(header, std::make_shared<HeaderItem::Data>(5, "<b>履歴</b>"));
    EXPECT_EQ(header->text->text(), "<b>履歴</b>");
    EXPECT_FALSE(header->text->supportRichText());
    auto* caution = Engine::Template<CautionItem>::Load(CautionItem::TemplatePath).Instantiate(stage.canvas);
    stage.Bind(caution, std::make_shared<CautionItem::Data>(6, "使用できない文字が含まれています"));
    EXPECT_EQ(caution->text->text(), "使用できない文字が含まれています");
}

TEST(HashTagRowCellsTest, AListWithTheThreeCellsDrawsTheirTexts) {
    CellStage stage;
    // The caution line is a native text: the drawing service runs before it is first set.
    std::optional<ScreenText::NativeTextPictures> pictures;
    if (ScreenText::Available()) pictures.emplace();
    Engine::RectTransform* view = CellStage::MakeRect("hashTagListView", stage.canvas, 0, 200, 750, 800, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", view);
    Brivel::RectTransformExtension::TopStretch(static_cast<Engine::RectTransform*>(content->transform()), 0);
    auto* scroller = view->gameObject()->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(view);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(static_cast<Engine::RectTransform*>(content->transform()));
    auto* list = view->gameObject()->AddComponent<AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    Tamsine::UI::RegisterHashTagRowCells(*list);

    AsyncScrollListView::Collection rows;
    rows.Add(std::make_shared<HeaderItem::Data>(1, "キャンペーン中"));
    rows.Add(Tag(2, "夏コーデ", 8, true, TagDataType::Campaign));
    rows.Add(std::make_shared<HeaderItem::Data>(3, "履歴"));
    rows.Add(Tag(4, "なつ休み", 7, true, TagDataType::History));
    rows.Add(std::make_shared<CautionItem::Data>(5, "使用できない文字が含まれています"));
    list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
    stage.clock.AdvanceFrames(5);
    const auto cells = list->ActiveCells();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_NE(dynamic_cast<HeaderItem*>(cells[0]), nullptr);
    EXPECT_NE(dynamic_cast<UserListHashTagItem*>(cells[1]), nullptr);
    EXPECT_NE(dynamic_cast<CautionItem*>(cells[4]), nullptr);

    if (!pictures) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    // Without a layer handler the test drives the native texts' frames itself.
    for (std::int64_t frame = 1; frame <= 30; ++frame) {
        stage.clock.Advance();
        Brivel::UI::NativeTextService::Update(frame);
    }
    const auto file = ScreenText::NativeTextPictures::Shot("hashtag_rows");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(ScreenText::Shows(file, {"キャンペーン中", "#夏コーデ", "8件", "履歴", "#なつ休み", "7件",
                                         "使用できない文字が含まれています"}));
}

}  // namespace
}  // namespace HashTagRowCellsTesting
