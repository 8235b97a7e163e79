// The past-posts panel on its built-in template: the empty notes per tab and the customise button,
// cells bound to the model's rows (pictures by address, bookmark switches, the selection frame),
// the more-load request near the end of the list, the tab and close codes, and pictures of both
// tabs read back by OCR.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/LogData.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordLogItem.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordLogTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordLog;
using Tamsine::UI::ExRawImage;
using Tamsine::UI::LogData;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using Rows = std::vector<std::shared_ptr<LogData>>;

// The tests compare label colours with these two exactly, so they must stay the same values that
// the fixture puts into its palette.
constexpr Engine::Color Black{0, 0, 0, 1};
constexpr Engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

TexturePtr PictureOf(int number) { return ScreenText::NumberedPicture(number); }

// Plays both the model and the presenter for the panel. The panel pulls records out of rows
// through Source(), and what it emits lands in the recording vectors. Nothing here answers an
// emitted code, so a test has to change the records or call UpdateData itself to simulate the
// answer.
class CoordLogFixture : public UiKitTest::UiKitFixture {
protected:
    CoordLogFixture() {
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Text/Primary", Black);
        palette->SetColor("Text/Secondary", Grey);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        auto loading = Engine::Texture2D::Create(4, 4);
        // The replacement loader answers at once with a generated picture, so no request leaves
        // the test and loads shows which addresses were asked for and in what order. It captures
        // the fixture, which is why the destructor has to take it out again.
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) -> Engine::Rx::Observable<TexturePtr> {
                loads.push_back(url);
                // The address is pushed before the count is read, so numbering starts at 1: the
                // first address gets picture 1, the second picture 2.
                return Engine::Rx::Return(PictureOf(static_cast<int>(loads.size())));
            },
            [](float) {});
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    // The order matters. The subscriptions go first, so tearing down the panel can no longer write
    // to the vectors. The layers belong to the base fixture and would otherwise outlive rows and
    // the vectors, which the panel's callbacks reach through this. The loader is held statically
    // and also captures this, so it is cleared last, once the panel is gone.
    ~CoordLogFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
    }

    // Subscribes before any Setup call, so codes sent during Setup are recorded too. Meant to be
    // called once per test, before the helpers that use panel. Returns null when the layer gave no
    // panel, which the tests assert on before going further.
    CoordLog* Open() {
        panel = Keep(Await(layers->AddAsync<CoordLog>(LayerType::Front, SubLayerType::CoordLog)));
        clock.AdvanceSeconds(0.3);
        if (!panel) return nullptr;
        subscriptions.Add(panel->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); }));
        subscriptions.Add(panel->SelectObservable().Subscribe([this](const std::int32_t& row) { selects.push_back(row); }));
        subscriptions.Add(panel->CustomObservable().Subscribe([this](const bool&) { ++customs; }));
        subscriptions.Add(panel->MoreLoadObservable().Subscribe([this](const UiEvent& tab) { moreLoads.push_back(tab); }));
        return panel;
    }

    // Rows of the tab; every third one bookmarked, the first one chosen.
    void MakeRows(int count, UiEvent tab = UiEvent::Log, const std::string& prefix = "post") {
        // Builds new records instead of editing the old ones. A panel that is already set up keeps
        // its old bindings until UpdateData or Setup is called. With a count of 6, rows 0 and 3
        // are bookmarked and row 0 is selected; with 0 the list is empty and nothing is selected.
        rows.clear();
        for (int i = 0; i < count; ++i)
            rows.push_back(std::make_shared<LogData>(tab, prefix + std::to_string(i), Tamsine::Coord::LogPostInfo{},
                                                     "https://img.test/" + prefix + std::to_string(i) + ".png",
                                                     i % 3 == 0));
        if (!rows.empty()) rows[0]->IsSelect.SetValue(true);
    }
    // The lambda looks at rows when it is called, not when it is created. One source given to
    // Setup therefore also serves the records of a later MakeRows.
    CoordLog::GetSource Source() {
        return [this](std::int32_t index) -> std::shared_ptr<LogData> {
            // An index beyond the records gives null, which lets a test announce more rows than
            // the model has: with 6 records, indexes 6 and 7 return null.
            return index >= 0 && index < static_cast<std::int32_t>(rows.size()) ? rows[static_cast<std::size_t>(index)]
                                                                                 : nullptr;
        };
    }
    // Records the call and leaves the record's IsBookmark as it was, so after a user's press the
    // switch and the model may disagree until the test changes the model.
    CoordLog::OnBookmark Bookmarks() {
        return [this](const std::string& postId, bool isOn) { bookmarks.emplace_back(postId, isOn); };
    }
    // Needs an opened panel. The count given to the panel equals the number of records here; tests
    // that want the two to differ call MakeRows and Setup themselves.
    void SetupRows(int count, bool isMulti = false, bool isCollab = false) {
        MakeRows(count);
        panel->Setup(isMulti, isCollab, count, Source(), Bookmarks());
        // The list places its cells from its fourth frame on.
        clock.AdvanceFrames(6);
    }
    Engine::ScrollRect* Scroll() const { return panel->scrollGroup->ScrollRect(); }
    // Scrolls so that `below` units of content remain under the viewport, and lets the scroll view report.
    void LeaveBelow(float below) {
        // The normalised position is 1 at the top and 0 at the bottom, measured over the part that
        // can scroll. With content 1000 high, a viewport of 600 and below at 100, the position is
        // 100 / 400 = 0.25. The content must be taller than the viewport, or the division has no
        // meaningful result.
        const float content = Scroll()->content()->rect().height();
        const float viewport = Scroll()->viewport()->rect().height();
        Scroll()->SetVerticalNormalizedPosition(below / (content - viewport));
        clock.AdvanceFrames(2);
    }
    // Whether the bookmark mark of the cell bound to `row` is drawn; null when no cell is bound to it.
    std::optional<bool> MarkDrawn(std::int32_t row) const {
        for (auto* cell : panel->gameObject()->GetComponentsInChildren<Tamsine::UI::CoordLogItem>()) {
            if (cell->Index() != row) continue;
            // The first of the switch's change graphics is taken as the mark. Its object must be
            // active and its alpha practically 1, so a mark in the middle of a fade counts as not
            // drawn; callers let the fade finish first.
            const Engine::Graphic* mark = cell->bookmark->changeGraphics.front().Get();
            return mark->gameObject()->activeInHierarchy() && mark->canvasRenderer()->GetAlpha() > 0.99f;
        }
        return std::nullopt;
    }
    // A tab without a label gives a default colour instead of a crash on an empty list, so the
    // comparison in the test is what reports it.
    Engine::Color TabColor(UiEvent tab) const {
        auto labels = panel->FindEventButton(tab)->gameObject()->GetComponentsInChildren<Tamsine::UI::ExTmpText>(true);
        return labels.empty() ? Engine::Color{} : labels.front()->color();
    }

    CoordLog* panel = nullptr;
    // The current records, shared with the panel through Source(). Replacing them does not by
    // itself tell the panel anything.
    Rows rows;
    // Addresses in the order they were requested; the entry at index n received picture n + 1.
    std::vector<std::string> loads;
    std::vector<UiEvent> codes;
    std::vector<std::int32_t> selects;
    std::vector<UiEvent> moreLoads;
    std::vector<std::pair<std::string, bool>> bookmarks;
    // The value sent with the event is ignored, so a plain counter is enough.
    int customs = 0;
    Engine::CompositeDisposable subscriptions;
};

using CoordLogPanelTest = CoordLogFixture;

TEST_F(CoordLogPanelTest, TheEmptyNoteFollowsTheTabAndTheCustomiseButtonNeedsARow) {
    ASSERT_NE(Open(), nullptr);
    struct Step {
        UiEvent tab;
        int count;
        bool logNote, bookmarkNote, custom;
    };
    panel->Setup(false, false, 0, Source(), Bookmarks());
    EXPECT_EQ(panel->CurrentTab(), UiEvent::Log);
    EXPECT_TRUE(panel->IsEmptyShown());
    EXPECT_FALSE(panel->IsBookmarkEmptyShown());
    EXPECT_FALSE(panel->IsCustomEnabled());
    EXPECT_FALSE(panel->IsPairNoteShown());
    // Each tab is tried empty and then with rows, so a note must appear for its own tab and also
    // go away again once rows arrive.
    for (const Step& step : {Step{UiEvent::Bookmark, 0, false, true, false}, Step{UiEvent::Bookmark, 2, false, false, true},
                             Step{UiEvent::Log, 0, true, false, false}, Step{UiEvent::Log, 1, false, false, true}}) {
        MakeRows(step.count, step.tab);
        panel->OnChangeCategory(step.tab);
        // The second argument decides the scroll position: true starts the list at the top, as
        // after a tab change, while false keeps the view where it was.
        panel->UpdateData(step.count, true);
        const std::string what = std::string(Engine::Enums::ToString(step.tab)) + " " + std::to_string(step.count);
        EXPECT_EQ(panel->CurrentTab(), step.tab) << what;
        EXPECT_EQ(panel->IsEmptyShown(), step.logNote) << what;
        EXPECT_EQ(panel->IsBookmarkEmptyShown(), step.bookmarkNote) << what;
        EXPECT_EQ(panel->IsCustomEnabled(), step.custom) << what;
        // The chosen tab reads black, the other grey.
        const UiEvent other = step.tab == UiEvent::Log ? UiEvent::Bookmark : UiEvent::Log;
        EXPECT_EQ(TabColor(step.tab), Black) << what;
        EXPECT_EQ(TabColor(other), Grey) << what;
        // The counter runs on through all the steps, so each one compares with the value just
        // before its own press.
        const int before = customs;
        panel->PressCustom();
        EXPECT_EQ(customs, before + (step.custom ? 1 : 0)) << what << ": a disabled button sends nothing";
    }
}

TEST_F(CoordLogPanelTest, TheTabsSendTheirCodesAndCloseAndBackSendCloseOnlyInAPostOfSeveralPictures) {
    ASSERT_NE(Open(), nullptr);
    for (const auto& [isMulti, closeCode] : {std::pair{true, UiEvent::Close}, std::pair{false, UiEvent::ReturnToHome}}) {
        // The same panel is set up twice, so the codes of the first round must be dropped before
        // the exact sequence is compared.
        codes.clear();
        panel->Setup(isMulti, true, 0, Source(), Bookmarks());
        EXPECT_TRUE(panel->IsPairNoteShown());
        panel->PressTab(UiEvent::Bookmark);
        panel->PressTab(UiEvent::Log);
        panel->PressClose();
        EXPECT_TRUE(layers->OnBack());
        // The close code is expected twice, once for the button and once for the back action. With
        // isMulti false the sequence is Bookmark, Log, ReturnToHome, ReturnToHome.
        EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::Bookmark, UiEvent::Log, closeCode, closeCode})) << isMulti;
        EXPECT_FALSE(panel->Closed()) << "the presenter closes the panel";
    }
}

TEST_F(CoordLogPanelTest, CellsShowTheirRowsPicturesAtTheCellsSizeAndNothingForRowsTheModelLacks) {
    ASSERT_NE(Open(), nullptr);
    MakeRows(6);
    // The model knows fewer rows than the count: the spare elements stay empty.
    panel->Setup(false, false, 8, Source(), Bookmarks());
    clock.AdvanceFrames(6);
    for (int row = 0; row < 6; ++row) {
        // CellBookmark returns an empty optional for a row without a bound cell, and that equals
        // neither true nor false. The check therefore also proves that a cell exists for rows
        // whose bookmark is off.
        ASSERT_EQ(panel->CellBookmark(row), row % 3 == 0) << row;
        EXPECT_EQ(panel->CellSelected(row), row == 0) << row;
    }
    EXPECT_EQ(panel->CellBookmark(6), std::nullopt);
    EXPECT_EQ(panel->CellBookmark(7), std::nullopt);
    EXPECT_FALSE(panel->PressCell(7));
    std::vector<std::string> expected;
    for (int row = 0; row < 6; ++row) expected.push_back("https://img.test/post" + std::to_string(row) + ".png");
    // Comparing the whole list catches a missing picture, a second load of the same picture and a
    // load for the two rows without a record.
    EXPECT_EQ(loads, expected);
    EXPECT_TRUE(bookmarks.empty()) << "binding calls no action";

    // The picture keeps the cell's size whatever the texture's.
    auto cells = panel->gameObject()->GetComponentsInChildren<Tamsine::UI::CoordLogItem>();
    ASSERT_FALSE(cells.empty());
    for (auto* cell : cells) {
        // A negative index marks a cell that is bound to no row, so it has no picture to check.
        if (cell->Index() < 0) continue;
        EXPECT_NE(cell->rawImage->texture(), nullptr) << cell->Index();
        const Engine::Vector2 size = cell->rawImage->rectTransform()->sizeDelta();
        EXPECT_GT(size.x, 100) << cell->Index();
        EXPECT_GT(size.y, 150) << cell->Index();
    }
}

TEST_F(CoordLogPanelTest, AUserToggleCallsTheBookmarkActionOnceAndTheModelsChangesMoveTheSwitchSilently) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(6);
    ASSERT_TRUE(panel->PressBookmark(1, true));
    EXPECT_EQ(bookmarks, (std::vector<std::pair<std::string, bool>>{{"post1", true}}));

    // The presenter's answers: a refused limit dialog forces row 1 back off (the flag never
    // changed), another row is bookmarked by the model.
    rows[1]->IsBookmark.SetValueAndForceNotify(false);
    rows[2]->IsBookmark.SetValue(true);
    // The action only recorded the press, so row 1's record was still false. A plain
    // SetValue(false) would have been no change and the switch would have stayed on; the forced
    // notification is what moves it back.
    EXPECT_EQ(panel->CellBookmark(1), false);
    EXPECT_EQ(panel->CellBookmark(2), true);
    EXPECT_EQ(bookmarks.size(), 1u) << "model changes call nothing";

    // After a silent change the next user change still reaches the action.
    clock.AdvanceSeconds(0.3);
    // Row 2 was just turned on by the model, so switching it off is a real change. This would fail
    // if the means of keeping model changes silent stayed in force after them. The wait before it
    // lets the switch's lock run out.
    ASSERT_TRUE(panel->PressBookmark(2, false));
    EXPECT_EQ(bookmarks.back(), (std::pair<std::string, bool>{"post2", false}));
    EXPECT_EQ(bookmarks.size(), 2u);
}

TEST_F(CoordLogPanelTest, TheBookmarkMarkIsDrawnForTheSwitchsStateAfterEveryKindOfChange) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(6);
    // Rows 0 and 3 start bookmarked.
    std::vector<bool> expected{true, false, false, true, false, false};
    // Compares all six rows after each single change, so a change that leaks into a neighbouring
    // cell is caught. The switch's value and the drawn mark are checked separately because one can
    // be right while the other is stale.
    const auto check = [&](const std::string& what) {
        // Past the switches' lock and their fade.
        clock.AdvanceSeconds(0.3);
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(panel->CellBookmark(row), expected[static_cast<std::size_t>(row)]) << what << ", row " << row;
            EXPECT_EQ(MarkDrawn(row), expected[static_cast<std::size_t>(row)]) << what << ", row " << row;
        }
    };
    check("binding");
    struct Step {
        bool byUser;
        int row;
        bool on;
    };
    // Starting with rows 0 and 3 on, the steps leave on in turn: 0, 1, 3; then 0, 1; then 0, 1, 2;
    // then 1, 2; then 2; then 0, 2; and finally 0, 2, 3. Rows 0, 1 and 3 are each changed by both
    // the user and the model, in differing orders. User steps do not reach the records, so the
    // model's steps force the notification even when the record already holds the value.
    for (const Step& step : {Step{true, 1, true}, Step{true, 3, false}, Step{false, 2, true}, Step{false, 0, false},
                             Step{false, 1, false}, Step{true, 0, true}, Step{false, 3, true}}) {
        if (step.byUser)
            ASSERT_TRUE(panel->PressBookmark(step.row, step.on));
        else
            rows[static_cast<std::size_t>(step.row)]->IsBookmark.SetValueAndForceNotify(step.on);
        expected[static_cast<std::size_t>(step.row)] = step.on;
        check(std::string(step.byUser ? "the user" : "the model") + " sets row " + std::to_string(step.row) +
              (step.on ? " on" : " off"));
    }

    // New records rebind every cell to their own values.
    MakeRows(6, UiEvent::Log, "next");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Odd rows are on, so the picture goes from rows 0, 2, 3 to rows 1, 3, 5. Rows 0, 1, 2 and
        // 5 have to change, while 3 and 4 keep their state.
        expected[row] = row % 2 == 1;
        rows[row]->IsBookmark.SetValue(expected[row]);
    }
    // The count is still 6, so this also fails if the panel skips rebinding when the number of
    // rows has not changed.
    panel->UpdateData(6, false);
    check("new records");
}

TEST_F(CoordLogPanelTest, TappingARowSendsItsIndexAndTheFrameFollowsIsSelect) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(6);
    ASSERT_TRUE(panel->PressCell(3));
    EXPECT_EQ(selects, std::vector<std::int32_t>{3});
    // A tap only reports its index, and nothing in the fixture answers it, so the frame is still
    // on row 0 here.
    EXPECT_EQ(panel->CellSelected(3), false) << "the model moves the frame, not the tap";
    // The model's selection: row 3 chosen, row 0 cleared.
    rows[0]->IsSelect.SetValue(false);
    rows[3]->IsSelect.SetValue(true);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(panel->CellSelected(row), row == 3) << row;
}

TEST_F(CoordLogPanelTest, ANewCountRebindsEveryCellToTheNewRecordsAndDropsTheOldOnes) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(6);
    // Copies the shared pointers, which keeps the old records alive after MakeRows clears rows.
    // Without the copy there would be nothing left to change further down.
    const Rows old = rows;
    // The model reloads the tab with new records for other posts.
    MakeRows(4, UiEvent::Bookmark, "mark");
    rows[1]->IsBookmark.SetValue(true);
    panel->OnChangeCategory(UiEvent::Bookmark);
    panel->UpdateData(4, true);
    clock.AdvanceFrames(4);
    EXPECT_EQ(panel->CellBookmark(1), true);
    // Row 4 had a cell while the list held six rows; with four rows its binding must be gone.
    EXPECT_EQ(panel->CellBookmark(4), std::nullopt);
    // The old records no longer reach the cells.
    old[2]->IsSelect.SetValue(true);
    old[1]->IsBookmark.SetValue(false);
    // The old record of row 2 was just selected. A cell still subscribed to it would show the
    // frame now.
    EXPECT_EQ(panel->CellSelected(2), false);
    EXPECT_EQ(panel->CellBookmark(1), true);
    ASSERT_TRUE(panel->PressCell(2));
    ASSERT_TRUE(panel->PressBookmark(2, true));
    EXPECT_EQ(selects, std::vector<std::int32_t>{2});
    // The id must come from the new record, mark2 and not post2, and a single entry shows that the
    // press was not also reported through an old binding.
    EXPECT_EQ(bookmarks, (std::vector<std::pair<std::string, bool>>{{"mark2", true}}));
}

TEST_F(CoordLogPanelTest, ABookmarkActionThatReloadsTheListFromInsideTheCallbackIsSafe) {
    ASSERT_NE(Open(), nullptr);
    MakeRows(6);
    int calls = 0;
    panel->Setup(false, false, 6, Source(), [this, &calls](const std::string&, bool) {
        ++calls;
        // The presenter reloads the tab while the switch is still reporting.
        MakeRows(3);
        // Runs inside PressBookmark, so the records and bindings are replaced while the switch
        // that triggered the call is still on the call stack.
        panel->UpdateData(3, true);
    });
    clock.AdvanceFrames(6);
    ASSERT_TRUE(panel->PressBookmark(1, true));
    clock.AdvanceFrames(4);
    // The reload sets the pressed switch back to its new record's value. If that counted as a user
    // change, the action would call itself again.
    EXPECT_EQ(calls, 1);
    // MakeRows(3) bookmarks row 0 only, so row 1 is off although the user had just turned it on.
    EXPECT_EQ(panel->CellBookmark(1), false) << "the new record's value";
    EXPECT_EQ(panel->CellBookmark(4), std::nullopt);
}

TEST_F(CoordLogPanelTest, NearTheEndTheListAsksOnceForMoreRowsUntilTheNextCount) {
    ASSERT_NE(Open(), nullptr);
    // One page has to be high enough to leave more than the threshold plus 200 units to scroll,
    // because LeaveBelow is asked for that distance further down.
    SetupRows(Tamsine::Coord::Define::MoreLoadLimit);
    const float threshold = Tamsine::Coord::Define::MoreLoadThreshold;
    // Stops 20 units short of the zone that triggers a request; the next call goes 20 units into
    // it, so the two together pin down the limit from both sides.
    LeaveBelow(threshold + 20);
    EXPECT_TRUE(moreLoads.empty()) << "more than the threshold left below the view";
    LeaveBelow(threshold - 20);
    EXPECT_EQ(moreLoads, std::vector<UiEvent>{UiEvent::Log});
    EXPECT_TRUE(panel->IsMoreLoading());
    // Leaves the zone and comes back to the very end. Moving away must not arm the request again;
    // only the next count does.
    LeaveBelow(threshold + 200);
    LeaveBelow(0);
    EXPECT_EQ(moreLoads.size(), 1u) << "one request until the presenter answers";

    // The next page: the list is longer, the view stays where it was.
    MakeRows(2 * Tamsine::Coord::Define::MoreLoadLimit);
    // This is the presenter's answer and ends the loading state. With false the view keeps its
    // place, so the second page now lies below it and no new request follows until the list is
    // scrolled to its new end.
    panel->UpdateData(2 * Tamsine::Coord::Define::MoreLoadLimit, false);
    EXPECT_FALSE(panel->IsMoreLoading());
    clock.AdvanceFrames(4);
    EXPECT_EQ(moreLoads.size(), 1u);
    LeaveBelow(0);
    EXPECT_EQ(moreLoads, (std::vector<UiEvent>{UiEvent::Log, UiEvent::Log}));

    // A tab change starts at the top and asks with the new tab's code.
    panel->OnChangeCategory(UiEvent::Bookmark);
    MakeRows(Tamsine::Coord::Define::MoreLoadLimit, UiEvent::Bookmark);
    panel->UpdateData(Tamsine::Coord::Define::MoreLoadLimit, true);
    clock.AdvanceFrames(4);
    EXPECT_FLOAT_EQ(Scroll()->verticalNormalizedPosition(), 1);
    // The shorter list was replaced while the view was near the end. Starting at the top keeps the
    // tab change itself from sending a request.
    EXPECT_EQ(moreLoads.size(), 2u);
    // Goes to the last row by its index, which brings the view into the zone again and must send
    // the Bookmark code this time.
    panel->ScrollToRow(Tamsine::Coord::Define::MoreLoadLimit - 1);
    clock.AdvanceFrames(4);
    EXPECT_EQ(moreLoads.back(), UiEvent::Bookmark);
    EXPECT_EQ(moreLoads.size(), 3u);
    EXPECT_TRUE(panel->CellBookmark(Tamsine::Coord::Define::MoreLoadLimit - 1).has_value()) << "the row is in view";
}

TEST_F(CoordLogPanelTest, ContentShorterThanTheViewNeverAsksForMore) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(4);
    // Guards the premise of the test: if the cells ever grew so that four rows no longer fit, the
    // checks below would prove nothing.
    ASSERT_LE(Scroll()->content()->rect().height(), Scroll()->viewport()->rect().height());
    // Content that fits has nothing below the view at any position, so a check of the remaining
    // distance alone would ask for more at once. Both ends are tried, and the new count afterwards
    // must not trigger a request either.
    for (float position : {0.0f, 1.0f, 0.0f}) {
        panel->ScrollTo(position);
        clock.AdvanceFrames(3);
    }
    panel->UpdateData(4, false);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(moreLoads.empty());
    EXPECT_FALSE(panel->IsMoreLoading());
}

// ---- pictures

class CoordLogPictureTest : public ScreenText::ViewPictures<CoordLogFixture> {
protected:
    CoordLogPictureTest() : ViewPictures("coord_log_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // The fixture's constructor has already made the two-colour test palette active, so it is
        // replaced here for the pictures. A skip in the base SetUp does not leave this function,
        // hence the explicit check.
        if (!IsSkipped()) Engine::ColorPaletteStore::SetActivePalette("Default");
    }
};

TEST_F(CoordLogPictureTest, BothTabsWithRowsAndEmptyShowTheirTextsAndTheCounter) {
    ASSERT_NE(Open(), nullptr);
    SetupRows(10, false, true);
    // The counter shows the numbers passed in and does not count the records: of these ten rows
    // four are bookmarked, 0, 3, 6 and 9, yet the label must read 3/10.
    panel->UpdateBookmarkCount(3, 10);
    EXPECT_EQ(panel->BookmarkCountLabel(), "3/10");
    EXPECT_TRUE(ScreenText::Shows(Shot("log"), {"投稿", "ブックマーク", "3/10", "閉じる",
                                                "mix・switchではルームとスタンプは引き継がれません", "このコーデで着替える"}));

    panel->OnChangeCategory(UiEvent::Bookmark);
    MakeRows(3, UiEvent::Bookmark, "mark");
    // MakeRows bookmarks every third row; on the bookmark tab all of them are turned on before
    // UpdateData binds the cells.
    for (const auto& row : rows) row->IsBookmark.SetValue(true);
    panel->UpdateData(3, true);
    panel->UpdateBookmarkCount(3, 10);
    EXPECT_TRUE(ScreenText::Shows(Shot("bookmark"), {"投稿", "ブックマーク", "3/10", "このコーデで着替える"}));

    // Emptied before the update, so the records and the announced count agree. The rows stay empty
    // for the last picture too, where only the tab changes and the other note must appear.
    rows.clear();
    panel->UpdateData(0, true);
    panel->UpdateBookmarkCount(0, 10);
    EXPECT_TRUE(ScreenText::Shows(Shot("bookmark_empty"), {"ブックマークしたコーデがありません", "0/10"}));

    panel->OnChangeCategory(UiEvent::Log);
    panel->UpdateData(0, true);
    EXPECT_TRUE(ScreenText::Shows(Shot("log_empty"), {"投稿したコーデがありません", "閉じる"}));
}

}  // namespace
}  // namespace CoordLogTest
