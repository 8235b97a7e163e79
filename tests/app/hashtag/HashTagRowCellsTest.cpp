// The hashtag suggestion cells: what a tag row shows and when it offers its delete button, what
// its taps emit, plain texts, and the three cells drawn by a list, read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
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

// Builds tag row data. The second argument is derived as id * 10, so Tag(3, ...) passes 30, and
// the last is fixed to false. Tests vary only the name, the count and the two values that decide
// the delete button, canDelete and type.
std::shared_ptr<UserListHashTagItem::Data> Tag(std::uint64_t id, std::string name, std::int64_t count, bool canDelete,
                                               TagDataType type) {
    return std::make_shared<UserListHashTagItem::Data>(id, id * 10, std::move(name), count, canDelete, type, false);
}

struct CellStage : SwiperTest::SwiperStage {
    // Registration happens here so that it precedes any Load by TemplatePath in a test body.
    CellStage() { Tamsine::UI::RegisterHashTagRowCellTemplates(); }

    // Each call makes a fresh 750 by 96 row under the canvas. No list owns the cell, so OnCreate
    // is called by hand before the first bind.
    UserListHashTagItem* Cell() {
        auto* cell = Engine::Template<UserListHashTagItem>::Load(UserListHashTagItem::TemplatePath)
                         .Instantiate(MakeRect("row", canvas, 0, 0, 750, 96));
        cell->OnCreate();
        return cell;
    }
    // Binds a row as a list would, but expects the returned task to be complete already. The tests
    // read texts and button states on the very next line, so a bind that finished later would
    // leave them looking at the previous row.
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                     std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }
};

TEST(HashTagRowCellsTest, ATagRowShowsItsNameAndCountAndOffersDeleteOnlyWhereAllowed) {
    CellStage stage;
    UserListHashTagItem* cell = stage.Cell();
    // The name as the server wrote it; the count by the app's large-number rule, then " 件".
    const struct {
        // "#twice" keeps its own mark, with none added or removed. 123456 is 12.3456 times 10000
        // and shows one decimal as 12.3万, while 9999, just below that unit, stays in plain digits.
        std::string name;
        std::int64_t count;
        std::string shownName;
        std::string shownCount;
    } texts[] = {
        {"なつ休み", 12, "なつ休み", "12 件"},
        {"big", 123456, "big", "12.3万 件"},
        {"#twice", 0, "#twice", "0 件"},
        {"t", 9999, "t", "9999 件"},
    };
    // One cell is bound again for each entry, so a text left over from the row before would fail
    // the comparison.
    for (const auto& text : texts) {
        stage.Bind(cell, Tag(1, text.name, text.count, false, TagDataType::Normal));
        EXPECT_EQ(cell->nameText->text(), text.shownName);
        EXPECT_EQ(cell->countText->text(), text.shownCount);
    }
    // Counts at the ends of the range and a name far wider than the row still bind.
    for (std::int64_t extreme : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        // The minimum is the harder end: its magnitude does not fit in an int64, so formatting
        // that simply negated the count would overflow. Only the suffix is checked, not the
        // digits.
        stage.Bind(cell, Tag(2, std::string(20000, 'w'), extreme, false, TagDataType::Normal));
        EXPECT_FALSE(cell->countText->text().empty());
        EXPECT_TRUE(cell->countText->text().ends_with(" 件")) << cell->countText->text();
        // The name is cut to its band.
        EXPECT_TRUE(cell->nameText->text().ends_with("...")) << cell->nameText->text().size();
        // The measured text already includes the dots, so the cut has to leave room for them
        // within the band.
        EXPECT_LE(cell->nameText->preferredWidth(), UserListHashTagItem::NameMaxWidth);
    }
    // A short name after the cut one must come back whole, which shows that the cut does not stick
    // to the cell.
    stage.Bind(cell, Tag(3, "夏コーデ", 1, false, TagDataType::Normal));
    EXPECT_EQ(cell->nameText->text(), "夏コーデ");

    // A cell no list has granted it never offers to delete a campaign.
    EXPECT_FALSE(stage.Cell()->CanDeleteCampaign);

    // The button shows when canDelete holds and the row is either not a campaign or the cell has
    // been granted campaign deletion. So {true, History, false} shows it, {true, Campaign, false}
    // hides it, and {false, Campaign, true} hides it because the grant cannot replace the row's
    // own permission.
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
        // The grant is set before the bind, so the state checked below comes from a bind that had
        // both the flag and the row.
        cell->CanDeleteCampaign = row.canDeleteCampaign;
        stage.Bind(cell, Tag(3, "t", 1, row.canDelete, row.type));
        EXPECT_EQ(cell->deleteButton->gameObject()->activeSelf(), row.shown);
        // The cell's own answer must agree with the button object's real active state.
        EXPECT_EQ(cell->IsDeleteShown(), row.shown);
    }
}

TEST(HashTagRowCellsTest, TapsEmitOnTheBoundRowsSubjectsAndTextsStayPlain) {
    CellStage stage;
    UserListHashTagItem* cell = stage.Cell();
    auto first = Tag(1, "first", 1, true, TagDataType::History);
    auto second = Tag(2, "<color=red>赤</color>", 1, false, TagDataType::Normal);
    // One log shared by both rows records the order of the taps as well as which row received
    // them.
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
    // Called directly rather than through the button, so the refusal has to come from the cell
    // itself and not from the button being hidden.
    cell->TapDelete();
    // The whole list is compared, so a click listener added twice by the second bind would show up
    // as a repeated entry.
    EXPECT_EQ(taps, (std::vector<std::string>{"select first", "delete first", "select second"}));
    EXPECT_EQ(cell->nameText->text(), "<color=red>赤</color>");
    EXPECT_FALSE(cell->nameText->supportRichText());

    auto* header = Engine::Template<HeaderItem>::Load(HeaderItem::TemplatePath).Instantiate(stage.canvas);
    stage.Bind(header, std::make_shared<HeaderItem::Data>(5, "<b>履歴</b>"));
    EXPECT_EQ(header->text->text(), "<b>履歴</b>");
    EXPECT_FALSE(header->text->supportRichText());
    auto* caution = Engine::Template<CautionItem>::Load(CautionItem::TemplatePath).Instantiate(stage.canvas);
    stage.Bind(caution, std::make_shared<CautionItem::Data>(6, "使用できない文字が含まれています"));
    EXPECT_EQ(caution->text->text(), "使用できない文字が含まれています");
}

TEST(HashTagRowCellsTest, TheCampaignExplanationOffersItsNewsOnlyWithANewsIdAndEmitsTheBoundOne) {
    CellStage stage;
    using Tamsine::UI::UserListHashTagCampaignItem;
    auto* cell = Engine::Template<UserListHashTagCampaignItem>::Load(UserListHashTagCampaignItem::TemplatePath)
                     .Instantiate(CellStage::MakeRect("row", stage.canvas, 0, 0, 750, 120));
    cell->OnCreate();
    std::vector<std::string> news;
    // Unlike the tag row, whose subjects belong to the row data, this stream belongs to the cell.
    // One subscription therefore covers every later bind.
    auto listening = cell->OpenNewsObservable().Subscribe([&](const std::string& id) { news.push_back(id); });
    const auto tap = [&] { cell->openNewsButton->onClick().Invoke(); };

    stage.Bind(cell, std::make_shared<UserListHashTagCampaignItem::Data>(1, "<b>夏の</b>キャンペーン", "news-1"));
    EXPECT_EQ(cell->detailText->text(), "<b>夏の</b>キャンペーン");
    EXPECT_FALSE(cell->detailText->supportRichText());
    EXPECT_TRUE(cell->openNewsButton->gameObject()->activeSelf());
    tap();
    // Bound again: one emission per tap, of the row now bound; a row without news shows no button.
    stage.Bind(cell, std::make_shared<UserListHashTagCampaignItem::Data>(2, "次", "news-2"));
    tap();
    // An empty news id is what marks a row without news.
    stage.Bind(cell, std::make_shared<UserListHashTagCampaignItem::Data>(3, "お知らせなし", ""));
    EXPECT_FALSE(cell->openNewsButton->gameObject()->activeSelf());
    // The tap is made although the button is hidden, and must add nothing to the log.
    cell->TapOpenNews();
    EXPECT_EQ(news, (std::vector<std::string>{"news-1", "news-2"}));

    // A listener that ends the cell in its callback.
    stage.Bind(cell, std::make_shared<UserListHashTagCampaignItem::Data>(4, "x", "news-4"));
    // The cell is destroyed while its own emission is still running, so the tap path must not
    // touch the cell after notifying. From here on the cell pointer is dead and the checks use
    // only the log.
    auto ending = cell->OpenNewsObservable().Subscribe([&](const std::string&) { Engine::Object::DestroyImmediate(cell->gameObject()); });
    tap();
    EXPECT_EQ(news.back(), "news-4");
    // Both subscriptions are disposed after the cell is gone, so they must outlive their source
    // harmlessly.
    listening.Dispose();
    ending.Dispose();
}

TEST(HashTagRowCellsTest, AListWithTheThreeCellsDrawsTheirTexts) {
    CellStage stage;
    // The caution line is a native text: the drawing service runs before it is first set.
    std::optional<ScreenText::NativeTextPictures> pictures;
    // Left empty when OCR is unavailable, so the list checks still run and only the reading of the
    // picture is skipped.
    if (ScreenText::Available()) pictures.emplace();
    Engine::RectTransform* view = CellStage::MakeRect("hashTagListView", stage.canvas, 0, 200, 750, 800, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", view);
    Brivel::RectTransformExtension::TopStretch(static_cast<Engine::RectTransform*>(content->transform()), 0);
    auto* scroller = view->gameObject()->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(view);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(static_cast<Engine::RectTransform*>(content->transform()));
    auto* list = view->gameObject()->AddComponent<AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    // The cell types are registered before the reload, which needs them to pick a cell for each
    // kind of row.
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
    // Stops the test on a mismatch, since the lines below index up to cells[4].
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_NE(dynamic_cast<HeaderItem*>(cells[0]), nullptr);
    EXPECT_NE(dynamic_cast<UserListHashTagItem*>(cells[1]), nullptr);
    EXPECT_NE(dynamic_cast<CautionItem*>(cells[4]), nullptr);

    // Placed after the structural checks, so a failure among them still counts even when the rest
    // is skipped.
    if (!pictures) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    // Without a layer handler the test drives the native texts' frames itself.
    for (std::int64_t frame = 1; frame <= 30; ++frame) {
        stage.clock.Advance();
        Brivel::UI::NativeTextService::Update(frame);
    }
    const auto file = ScreenText::NativeTextPictures::Shot("hashtag_rows");
    ASSERT_FALSE(file.empty());
    // The two tag rows carry different counts, 8 and 7, so one row's count cannot stand in for the
    // other's.
    EXPECT_TRUE(ScreenText::Shows(file, {"キャンペーン中", "夏コーデ", "8 件", "履歴", "なつ休み", "7 件",
                                         "使用できない文字が含まれています"}));
}

}  // namespace
}  // namespace HashTagRowCellsTesting
