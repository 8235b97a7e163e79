// The schedule tab's content over its templates: pictures only from web addresses and at their own
// height, the comment count shared with whoever opens the comments, taps with and without a row,
// the empty and loading marks, scrolling to a row, and the tab as a user sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleRows.h"
#include "app/notification/ScheduleTemplates.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ScheduleContentTesting {

using namespace Tamsine::UI::Notification;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Tamsine::UI::ExRawImage;
using Rows = ScheduleContent::Rows;
using Strings = std::vector<std::string>;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;

TexturePtr PictureOfSchedule(int width, int height) {
    auto texture = Engine::Texture2D::Create(width, height);
    // The cast comes before the multiplication, so the pixel count is computed as size_t: 600 by
    // 300 gives 180000.
    std::vector<Engine::Color> pixels(static_cast<std::size_t>(width) * height, Engine::Color(0.55f, 0.75f, 0.95f, 1));
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// Shows a ScheduleContent in a UI scene with picture loading replaced by an instant local answer.
// It records the addresses asked for and the comment taps, which the tests compare with what the
// cells display.
class ScheduleContentFixture : public UiKitTest::UiKitFixture {
public:
    ScheduleContentFixture() {
        // The load method is static and has to be replaced before the content exists, so that no
        // cell reaches the regular loader.
        ExRawImage::SetLoadMethod(
            nullptr,
            [this](const std::string& url, Engine::CancellationToken) {
                requested.push_back(url);
                // An AsyncSubject hands its last value to subscribers once completed, even late
                // ones, so the picture is ready as soon as a cell subscribes.
                Engine::Rx::AsyncSubject<TexturePtr> answer;
                answer.OnNext(PictureOfSchedule(600, 300));
                answer.OnCompleted();
                return Engine::Rx::Observable<TexturePtr>(answer);
            },
            [](float) {});
        content = ScheduleTemplates::LoadContent().Instantiate(layers->GetContentTransform(Tamsine::LayerType::Back));
        clock.AdvanceFrames(2);
        subscriptions.Add(c().ScheduleCommentObs().Subscribe([this](const ScheduleCommentItem::Comment& tapped) {
            taps.push_back(tapped);
        }));
    }
    // Both the tap handler and the load method capture this fixture. The subscription is ended and
    // the static delegates are replaced with default ones before the members go.
    ~ScheduleContentFixture() override {
        subscriptions.Dispose();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
    }

    // The reference becomes null once the content's object is destroyed, so this must not be
    // called after that.
    ScheduleContent& c() { return *content.Get(); }

    // The frames give the list time to lay out and bind its cells, which CellOf relies on.
    void Show(const Rows& rows) {
        c().InitScrollListView(rows);
        clock.AdvanceFrames(3);
    }

    template <class Cell>
    Cell* CellOf(std::uint64_t rowId) {
        // Searches active cells only, so null can mean that the row is scrolled out of view as
        // well as that its cell is of another type. The bound check passes over a cell that has a
        // matching id but no row.
        for (AsyncListCellView* cell : c().scrollListView->ActiveCells())
            if (auto* typed = dynamic_cast<Cell*>(cell); typed && typed->isBound && typed->dataId == rowId) return typed;
        return nullptr;
    }

    // Two schedules as the model builds them, the second with a large count.
    void SetTwoSchedules(const std::string& secondUrl = "https://pictures.example/feb.png") {
        // Ids run from 1 while positions run from 0: rows[3] is the February comment row with id
        // 4, and rows[4] is the closing text with id 5.
        rows.Clear();
        rows.Add(std::make_shared<ScheduleItem::Data>(1, "jan", "https://pictures.example/jan.png"));
        rows.Add(std::make_shared<ScheduleCommentItem::Data>(2, "jan", 999));
        rows.Add(std::make_shared<ScheduleItem::Data>(3, "feb", secondUrl));
        rows.Add(std::make_shared<ScheduleCommentItem::Data>(4, "feb", 12345));
        rows.Add(std::make_shared<ScheduleTextItem::Data>(5));
    }

    Rows rows;
    Engine::ObjectRef<ScheduleContent> content;
    Engine::CompositeDisposable subscriptions;
    // Each entry pairs the schedule's name with its comment count, which is shared with the row
    // and not a copy.
    std::vector<ScheduleCommentItem::Comment> taps;
    Strings requested;
};

TEST_F(ScheduleContentFixture, APictureRowLoadsOnlyAWebAddressAndTakesThePicturesHeight) {
    struct Case {
        const char* url;
        bool loads;
    };
    // The loading addresses come first, so the refused ones meet a list whose cells have already
    // shown pictures and must clear them.
    const Case cases[] = {
        {"https://pictures.example/feb.png", true},
        {"http://pictures.example/feb.png", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://pictures.example/feb.png", false},
        {"", false},
    };
    for (const Case& one : cases) {
        // Emptied for each address, so a request from an earlier pass cannot count for this one.
        requested.clear();
        SetTwoSchedules(one.url);
        Show(rows);
        ScheduleItem* second = CellOf<ScheduleItem>(3);
        ASSERT_NE(second, nullptr) << one.url;
        const bool asked = std::find(requested.begin(), requested.end(), one.url) != requested.end();
        EXPECT_EQ(asked, one.loads) << one.url;
        if (!one.loads) {
            // Nothing shown, not even the picture the reused cell had before.
            EXPECT_EQ(second->scheduleImage->texture(), nullptr) << one.url;
        } else {
            EXPECT_EQ(second->scheduleImage->currentUrl(), one.url);
            EXPECT_NE(second->scheduleImage->texture(), nullptr) << one.url;
            // Native size after the decode: the row follows the picture, not the template.
            EXPECT_FLOAT_EQ(second->scheduleImage->rectTransform()->sizeDelta().y, 300) << one.url;
            EXPECT_FLOAT_EQ(second->RectTransform()->rect().height(), 300) << one.url;
        }
    }
}

TEST_F(ScheduleContentFixture, APictureCellBoundToAnotherKindOfRowDropsItsPicture) {
    SetTwoSchedules();
    Show(rows);
    ScheduleItem* cell = CellOf<ScheduleItem>(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->scheduleImage->texture(), nullptr);
    // Binds directly, without the list, to hand a picture cell the closing text row, a record it
    // cannot show.
    Await(cell->UpdateData(rows[4]));
    EXPECT_EQ(cell->CurrentData(), nullptr);
    EXPECT_EQ(cell->scheduleImage->texture(), nullptr) << "no stale picture of the old row";
}

TEST_F(ScheduleContentFixture, TheCommentRowShowsTheSharedCountAndATapHandsItOver) {
    SetTwoSchedules();
    Show(rows);
    ScheduleCommentItem* jan = CellOf<ScheduleCommentItem>(2);
    ScheduleCommentItem* feb = CellOf<ScheduleCommentItem>(4);
    ASSERT_NE(jan, nullptr);
    ASSERT_NE(feb, nullptr);
    // Small counts are shown as they are and thousands get a comma. From 万 (ten thousand) the unit
    // is used: 12345 is 1.2345 of them and shows as 1.2万.
    EXPECT_EQ(jan->commentNum->text(), "999");
    EXPECT_EQ(feb->commentNum->text(), "1.2万");

    UiKitTest::Click(feb->commentButton.Get());
    clock.AdvanceSeconds(0.35);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, "feb");
    // The comment screen writes the new count back through the pair: the row shows it at once.
    taps[0].second.SetValue(1234);
    EXPECT_EQ(feb->commentNum->text(), "1,234");
    // The row's own record has changed too, so the count survives the cell being bound to
    // something else.
    EXPECT_EQ(std::dynamic_pointer_cast<ScheduleCommentItem::Data>(rows[3])->commentNum.Value(), 1234);

    // Rebound to another row, the cell no longer follows the first one's count.
    Await(feb->UpdateData(rows[1]));
    EXPECT_EQ(feb->commentNum->text(), "999");
    // The old row's count changes after the rebind. A subscription left over from the first
    // binding would overwrite 999 with 5.
    std::dynamic_pointer_cast<ScheduleCommentItem::Data>(rows[3])->commentNum.SetValue(5);
    EXPECT_EQ(feb->commentNum->text(), "999");
}

TEST_F(ScheduleContentFixture, ACommentButtonWithoutARowPublishesNothing) {
    SetTwoSchedules();
    Show(rows);
    ScheduleCommentItem* cell = CellOf<ScheduleCommentItem>(2);
    ASSERT_NE(cell, nullptr);
    // A record of another kind leaves the cell without one.
    Await(cell->UpdateData(std::make_shared<ScheduleTextItem::Data>(9)));
    EXPECT_EQ(cell->CurrentData(), nullptr);
    // The button still takes the click, so it is the missing row that must keep the tap from being
    // published.
    UiKitTest::Click(cell->commentButton.Get());
    clock.AdvanceSeconds(0.35);
    EXPECT_TRUE(taps.empty());
}

TEST_F(ScheduleContentFixture, TheEmptyAndLoadingMarksFollowTheRowsAndTheScope) {
    EXPECT_FALSE(c().IsLoadingShown());
    Show(rows);
    EXPECT_TRUE(c().IsEmptyShown());
    // Added straight to the collection without another Show, so the mark has to follow the rows
    // the list was given.
    rows.Add(std::make_shared<ScheduleTextItem::Data>(1));
    clock.AdvanceFrames(2);
    EXPECT_FALSE(c().IsEmptyShown());

    {
        Engine::Disposable loading = c().LoadingScope();
        EXPECT_TRUE(c().IsLoadingShown());
        loading.Dispose();
        EXPECT_FALSE(c().IsLoadingShown());
    }
    // A scope that outlives the content ends without touching it.
    Engine::Disposable late = c().LoadingScope();
    Engine::Object::Destroy(c().gameObject());
    clock.AdvanceFrames(2);
    EXPECT_EQ(content.Get(), nullptr);
    late.Dispose();
    // The rows outlive the destroyed content, so changing them now must not reach its list.
    rows.Clear();
    clock.AdvanceFrames(2);
}

TEST_F(ScheduleContentFixture, ScrollingToARowBringsItsCellIntoView) {
    std::uint64_t id = 0;
    // Month m has its picture at id 2m - 1 and its comments at id 2m. The eleventh picture is
    // therefore id 21 at position 20, and ScrollTo takes the position.
    for (int month = 1; month <= 12; ++month) {
        const std::string name = "m" + std::to_string(month);
        rows.Add(std::make_shared<ScheduleItem::Data>(++id, name, "https://pictures.example/" + name + ".png"));
        rows.Add(std::make_shared<ScheduleCommentItem::Data>(++id, name, month));
    }
    rows.Add(std::make_shared<ScheduleTextItem::Data>(++id));
    Show(rows);
    EXPECT_EQ(CellOf<ScheduleItem>(21), nullptr) << "the eleventh picture starts out of view";
    c().ScrollTo(20);
    clock.AdvanceFrames(5);
    EXPECT_NE(CellOf<ScheduleItem>(21), nullptr);
}

// Adds screenshots to the fixture and checks the text that can be read in them, with a colour
// palette active while the test runs.
class SchedulePictureTest : public ScreenText::ViewPictures<ScheduleContentFixture> {
protected:
    SchedulePictureTest() : ViewPictures("schedule_") {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // An active palette is left alone; Default is chosen only when there is none.
        if (!previousPalette) {
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
    }
    // Puts back what was active before, including no palette at all, since the store is shared
    // between tests.
    ~SchedulePictureTest() override { Engine::ColorPaletteStore::SetActivePalette(previousPalette); }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(SchedulePictureTest, TheTabDrawsItsPicturesCommentCountsAndClosingText) {
    SetTwoSchedules();
    Show(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("rows"), {ScheduleTemplates::CommentLabel, "999", "1.2万"}));
    // Position 4 is the closing text, the last of the five rows.
    c().ScrollTo(4);
    EXPECT_TRUE(ScreenText::Shows(Shot("end"), {ScheduleTemplates::ClosingText}));

    rows.Clear();
    clock.AdvanceFrames(2);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {ScheduleTemplates::EmptyText}));
    // The rows are still empty here, so the loading text has to be readable in the state that
    // showed the empty text just before.
    Engine::Disposable loading = c().LoadingScope();
    EXPECT_TRUE(ScreenText::Shows(Shot("loading"), {ScheduleTemplates::LoadingText}));
    loading.Dispose();
}

}  // namespace ScheduleContentTesting
