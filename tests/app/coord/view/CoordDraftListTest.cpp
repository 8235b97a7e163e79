// The drafts screen opened on the Front layer as the drafts presenter opens it, its two modes run
// by the app's state machine: rows with their pictures, times and badges, the chosen row, delete
// mode's ticks and count, rows leaving with the model's list, the back paths and the pictures it
// draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/draft/DraftListItemModel.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListStates.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/SimpleStateMachine.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordDraftListTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::Draft::DraftListItemModel;
using Tamsine::UI::CoordDraftDeleteState;
using Tamsine::UI::CoordDraftListItem;
using Tamsine::UI::CoordDraftListView;
using Tamsine::UI::CoordDraftSelectState;
using Bytes = std::vector<std::uint8_t>;
using Row = std::shared_ptr<DraftListItemModel>;
using Ids = std::vector<std::int32_t>;

// Only Select and Delete are registered with the state machine in this fixture; None has no state
// behind it.
enum class Mode : int { None = 0, Select = 1, Delete = 2 };

// A picture of that size in one colour, as a PNG file.
Bytes Png(int width, int height, std::uint8_t red = 230, std::uint8_t green = 140, std::uint8_t blue = 170) {
    // Both sides are widened to size_t before multiplying, so the product is not computed in int.
    // Four bytes per pixel: the default 30 x 43 picture takes 5160 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = green;
        rgba[i + 2] = blue;
        rgba[i + 3] = 255;
    }
    Bytes file;
    std::string error;
    // A failed encode marks the test as failed but does not stop it, so the caller still gets
    // whatever the file buffer holds.
    EXPECT_TRUE(Engine::ImageCodec::EncodePng(rgba, width, height, true, file, error)) << error;
    return file;
}

// A PNG whose header claims width x height; the picture data is that of a 1 x 1 one.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width sits at bytes 16 to 19 and the height at 20 to 23.
    Bytes file = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian, so the highest byte goes first: 1501 is 0x5DD and is written
        // as 00 00 05 DD.
        file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return file;
}

// What a test may say about a draft, with defaults for the rest. Tests fill it with designated
// initialisers, which must follow the order of declaration, so moving a field here can break the
// tests that name several.
struct DraftFields {
    std::int32_t id = 0;
    bool multi = false;
    bool rental = false;
    bool mix = false;
    bool mashup = false;
    // By default a draft has a small picture that decodes; nullopt stands for a draft without one,
    // which is a different case from an empty byte list.
    std::optional<Bytes> thumb = Png(30, 43);
    // The default is a local time, so the fixture's nine-hour zone does not move it and it reads
    // "2026/3/4 05:06".
    DateTime updatedAt = DateTime(2026, 3, 4, 5, 6, 0, DateTimeKind::Local);
};

// Each call makes a new object, so two drafts built from equal fields are still different drafts.
// The test about removing an equal copy depends on that.
Row Draft(const DraftFields& fields) {
    auto row = std::make_shared<DraftListItemModel>();
    row->draftId = fields.id;
    row->updatedAt = fields.updatedAt;
    row->isMashUp = fields.mashup;
    row->isMix = fields.mix;
    row->isMultiple = fields.multi;
    row->isRental = fields.rental;
    row->postThumbBin = fields.thumb;
    return row;
}

// A part that is not set counts as hidden rather than crashing. Only the part's own active flag is
// read, so a hidden parent does not change the answer.
bool Shown(const Engine::ObjectRef<Engine::GameObject>& part) { return part.Get() && part->activeSelf(); }

// Opens the real view, runs its two states through a state machine and records what they report as
// plain draft ids. Tests play the presenter: they press things on the view, change the mode and
// remove drafts from the list, then compare the recorded ids and what the rows show.
class CoordDraftListTest : public UiKitTest::UiKitFixture {
protected:
    CoordDraftListTest() {
        // The zone is fixed before the screen is made, so the expected times are the same whatever
        // zone the computer running the tests is in.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("Test/Plus9", Engine::TimeSpan::FromHours(9)));
        Tamsine::UI::CoordScreenTemplates::Register();
        view = Keep(Await(layers->AddAsync<CoordDraftListView>(LayerType::Front, SubLayerType::CoordDraftListView)));
        clock.AdvanceSeconds(0.3);
        // The states are kept under their own types because the tests need what belongs to each:
        // the adjustment and finishing events here, the delete event and the ticked list for the
        // other.
        select = std::static_pointer_cast<CoordDraftSelectState>(view->CreateSelectState());
        deleting = std::static_pointer_cast<CoordDraftDeleteState>(view->CreateDeleteState());
        machine.ResisterState(Mode::Select, select);
        machine.ResisterState(Mode::Delete, deleting);
        // Every report adds one id, so a test sees a press reported twice or not at all as well as
        // one that names the wrong draft.
        subscriptions.Add(select->AdjustmentObservable().Subscribe([this](const Row& row) { adjusted.push_back(row->draftId); }));
        subscriptions.Add(select->FinishingObservable().Subscribe([this](const Row& row) { finished.push_back(row->draftId); }));
        // Each confirmation becomes one inner list, in the order the rows were handed over, so the
        // number of reports and the order within each can both be checked.
        subscriptions.Add(deleting->DeleteObservable().Subscribe([this](const std::vector<Row>& rows) {
            Ids ids;
            for (const Row& row : rows) ids.push_back(row->draftId);
            deleted.push_back(ids);
        }));
    }
    // The subscriptions go first, so nothing the machine does while it is disposed can reach the
    // recording lists. The local zone is shared by the whole process, so it is cleared for the
    // tests that follow.
    ~CoordDraftListTest() override {
        subscriptions.Dispose();
        machine.Dispose();
        Engine::TimeZoneInfo::ClearCachedData();
    }

    // The rows set up and select mode entered, as the presenter opens the screen.
    void Open(const std::vector<DraftFields>& drafts) {
        for (const DraftFields& fields : drafts) rows.Add(Draft(fields));
        // The list is filled before Setup, so the view builds its rows from what is already there.
        // Select mode comes after, because entering it frames a row and needs the rows to exist.
        view->Setup(rows);
        // 12 is the figure after the slash in the count text: three drafts read "3/12".
        view->UpdateDraftCount(rows.Count(), 12);
        machine.ChangeState(Mode::Select);
        clock.Advance();
    }

    // Throws when there is no such row, so a wrong index fails the test with a message instead of
    // following a null pointer.
    CoordDraftListItem& RowAt(int index) {
        CoordDraftListItem* item = view->RowAt(index);
        if (!item) throw std::out_of_range("no row at " + std::to_string(index));
        return *item;
    }
    // The places of the rows whose select frame shows.
    std::vector<int> Framed() {
        // Looks through the whole list instead of stopping at the first hit, so an old frame left
        // on beside the new one makes the comparison fail.
        std::vector<int> framed;
        for (int i = 0; i < view->ListItems().Count(); ++i)
            if (view->RowAt(i)->IsSelectShown()) framed.push_back(i);
        return framed;
    }
    // The places come in list order, whatever order the rows were ticked in. The delete report, by
    // contrast, keeps the order of ticking.
    std::vector<int> Ticked() {
        std::vector<int> ticked;
        for (int i = 0; i < view->ListItems().Count(); ++i)
            if (view->RowAt(i)->IsToggleOn()) ticked.push_back(i);
        return ticked;
    }
    // Reads the ids from the rows on screen, not from the model's list, so it shows whether a
    // change to the list has reached the view.
    Ids RowIds() {
        Ids ids;
        for (int i = 0; i < view->ListItems().Count(); ++i) ids.push_back(view->RowAt(i)->ItemData()->draftId);
        return ids;
    }
    std::string Title() const { return view->TitleText()->text(); }
    bool FinishingEnabled() const { return view->FinishingButton()->IsInteractable(); }

    // Two tests destroy the screen; after that they ask this pointer only whether the view is
    // still alive.
    CoordDraftListView* view = nullptr;
    // Stands for the model's list. The view is set up with it, and removing an entry is how a
    // draft leaves the screen.
    Engine::Rx::ReactiveCollection<Row> rows;
    Tamsine::SimpleStateMachine::SimpleStateMachine<Mode> machine;
    std::shared_ptr<CoordDraftSelectState> select;
    std::shared_ptr<CoordDraftDeleteState> deleting;
    Ids adjusted;
    Ids finished;
    std::vector<Ids> deleted;
    Engine::CompositeDisposable subscriptions;
};

// ---- rows

TEST_F(CoordDraftListTest, EachRowShowsTheBadgesOfItsDraftOnly) {
    // The four expected flags are in the order mashup, mix, multi, rental, which is not the order
    // of the fields in DraftFields.
    struct Case {
        DraftFields draft;
        bool mashup, mix, multi, rental;
    };
    // Each flag is set alone once, so a badge tied to the wrong flag is caught, and then three are
    // set together to show that they do not shut each other out. The mashup draft has no picture,
    // so its badge is checked without one.
    const std::vector<Case> cases = {
        {{.id = 1}, false, false, false, false},
        {{.id = 2, .multi = true}, false, false, true, false},
        {{.id = 3, .rental = true}, false, false, false, true},
        {{.id = 4, .mix = true}, false, true, false, false},
        {{.id = 5, .mashup = true, .thumb = std::nullopt}, true, false, false, false},
        {{.id = 6, .multi = true, .rental = true, .mix = true}, false, true, true, true},
    };
    std::vector<DraftFields> drafts;
    for (const Case& c : cases) drafts.push_back(c.draft);
    Open(drafts);
    // Stops the test if rows are missing or out of order, since the loop below pairs row i with
    // case i.
    ASSERT_EQ(RowIds(), (Ids{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        const CoordDraftListItem& row = RowAt(i);
        EXPECT_EQ(Shown(row.mashupBadge), cases[i].mashup) << i;
        EXPECT_EQ(Shown(row.mixBadge), cases[i].mix) << i;
        EXPECT_EQ(Shown(row.multipleBadge), cases[i].multi) << i;
        EXPECT_EQ(Shown(row.rentalBadge), cases[i].rental) << i;
        EXPECT_FALSE(row.IsToggleShown()) << i;
    }
    // The hidden sample row is not among them.
    EXPECT_FALSE(view->listItemPrefab->gameObject()->activeSelf());
}

TEST_F(CoordDraftListTest, TheTimeIsTheEnginesLocalTimeWrittenWhetherOrNotThePictureShows) {
    struct Case {
        DateTime updatedAt;
        bool withPicture;
        const char* text;
    };
    // 20:30 UTC on 31 December plus nine hours is 05:30 on 1 January, so that case carries the
    // day, month and year over. Month and day are written without a leading zero, hour and minute
    // with one.
    const std::vector<Case> cases = {
        // Local times stay as they are; others are UTC and move nine hours on.
        {DateTime(2026, 3, 4, 5, 6, 0, DateTimeKind::Local), false, "2026/3/4 05:06"},
        {DateTime(2026, 1, 5, 3, 7, 0, DateTimeKind::Utc), false, "2026/1/5 12:07"},
        {DateTime(2026, 12, 31, 20, 30, 0, DateTimeKind::Utc), true, "2027/1/1 05:30"},
        {DateTime(2026, 10, 11, 23, 59, 0, DateTimeKind::Local), true, "2026/10/11 23:59"},
    };
    // These drafts all keep id 0, which does no harm because the rows are looked up by place.
    std::vector<DraftFields> drafts;
    for (const Case& c : cases)
        drafts.push_back({.thumb = c.withPicture ? std::optional<Bytes>(Png(8, 8)) : std::nullopt, .updatedAt = c.updatedAt});
    Open(drafts);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        const CoordDraftListItem& row = RowAt(i);
        EXPECT_EQ(row.TimeText(), cases[i].text) << i;
        EXPECT_EQ(row.IsThumbShown(), cases[i].withPicture) << i;
        EXPECT_EQ(row.loadFailedText->gameObject()->activeSelf(), !cases[i].withPicture) << i;
    }
}

TEST_F(CoordDraftListTest, APictureThatDoesNotDecodeWithinTheCapsShowsTheTimeAndTheRowStaysUsable) {
    Bytes truncated = Png(40, 40, 10, 200, 90);
    // Only the front half is kept, so the file begins as a PNG and breaks off early.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* name;
        std::optional<Bytes> thumb;
        bool decodes;
    };
    // The cap is 1500 on either side: 1500 x 2 is shown, while 1501 x 1 and 1 x 1501 are refused
    // although their data is whole. The two false headers put the size in the header alone, the
    // larger one claiming far more pixels than could be held in memory.
    const std::vector<Case> cases = {
        {"none", std::nullopt, false},
        {"empty", Bytes{}, false},
        {"not a picture", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, false},
        {"truncated", truncated, false},
        {"signature only", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, false},
        {"header over the side cap", PngClaiming(1501, 1), false},
        {"header of a huge picture", PngClaiming(0x7fffffff, 0x7fffffff), false},
        {"a long picture", Png(1501, 1), false},
        {"a tall picture", Png(1, 1501), false},
        {"at the side cap", Png(1500, 2), true},
    };
    // Ids start at 100, so an id cannot be mistaken for a row index: row 3 is draft 103.
    std::vector<DraftFields> drafts;
    for (int i = 0; i < static_cast<int>(cases.size()); ++i)
        drafts.push_back({.id = 100 + i, .thumb = cases[i].thumb});
    Open(drafts);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        const CoordDraftListItem& row = RowAt(i);
        EXPECT_EQ(row.IsThumbShown(), cases[i].decodes) << cases[i].name;
        EXPECT_EQ(row.loadFailedText->gameObject()->activeSelf(), !cases[i].decodes) << cases[i].name;
        EXPECT_EQ(row.TimeText(), "2026/3/4 05:06") << cases[i].name;
        // The width shows that a picture exactly at the cap is kept at full size, not scaled down.
        if (cases[i].decodes) {
            const Engine::Texture* texture = row.thumbImage->texture();
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), 1500);
        }
    }
    // A row without a picture is chosen and opened like any other.
    ASSERT_TRUE(view->PressRow(3));
    // Row 3 is the truncated picture. The frame has left row 0, where opening put it, and both
    // buttons below act on draft 103.
    EXPECT_EQ(Framed(), (std::vector<int>{3}));
    view->PressAdjustment();
    view->PressFinishing();
    EXPECT_EQ(adjusted, (Ids{103}));
    EXPECT_EQ(finished, (Ids{103}));
}

TEST_F(CoordDraftListTest, ARowLetsGoOfItsTextureWhenItsPictureChangesAndWhenItGoes) {
    Open({{.id = 1}});
    CoordDraftListItem& row = RowAt(0);
    // The shared pointer keeps the C++ object in memory after the engine destroys the texture, so
    // IsAlive can still be asked. Holding it does not keep the texture alive in the engine's
    // sense.
    const std::shared_ptr<Engine::Object> first = row.thumbImage->texture()->shared_from_this();
    row.SetThumbBinary(Png(12, 12, 0, 0, 255), DateTime(2026, 3, 4, 5, 6, 0, DateTimeKind::Local));
    // Checked with no frame in between: swapping the picture must free the old texture at once.
    // When the whole row goes, further down, the check waits for one frame.
    EXPECT_FALSE(first->IsAlive());
    ASSERT_TRUE(row.IsThumbShown());
    const std::shared_ptr<Engine::Object> second = row.thumbImage->texture()->shared_from_this();
    rows.RemoveAt(0);
    clock.Advance();
    EXPECT_FALSE(second->IsAlive());
}

// ---- select mode

TEST_F(CoordDraftListTest, AnEmptyListShowsThePlaceholderWithNeitherFooterNorDeleteIcon) {
    Open({});
    EXPECT_EQ(Title(), "下書き");
    EXPECT_EQ(view->DraftCountText()->text(), "0/12");
    EXPECT_TRUE(view->DraftCountText()->gameObject()->activeSelf());
    EXPECT_FALSE(view->IsDeleteIconShown());
    EXPECT_FALSE(view->IsFooterShown());
    EXPECT_TRUE(view->IsNoneShown());
    EXPECT_FALSE(view->AdjustmentButton()->IsInteractable());
    EXPECT_FALSE(FinishingEnabled());
    // Presses on disabled buttons must be ignored without a report, and pressing a row that does
    // not exist returns false.
    view->PressAdjustment();
    view->PressFinishing();
    EXPECT_FALSE(view->PressRow(0));
    EXPECT_TRUE(adjusted.empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(CoordDraftListTest, OpeningFramesTheNewestDraftOnlyAndATapMovesTheFrame) {
    Open({{.id = 3}, {.id = 2}, {.id = 1}});
    EXPECT_EQ(view->DraftCountText()->text(), "3/12");
    EXPECT_TRUE(view->IsDeleteIconShown());
    EXPECT_TRUE(view->IsFooterShown());
    EXPECT_FALSE(view->IsNoneShown());
    EXPECT_EQ(Framed(), (std::vector<int>{0}));
    // Pressed before any tap, so the first report is draft 3 in row 0. After the tap on row 2 both
    // buttons act on draft 1.
    view->PressAdjustment();
    view->PressRow(2);
    EXPECT_EQ(Framed(), (std::vector<int>{2}));
    view->PressAdjustment();
    view->PressFinishing();
    EXPECT_EQ(adjusted, (Ids{3, 1}));
    EXPECT_EQ(finished, (Ids{1}));
}

TEST_F(CoordDraftListTest, ADraftOfSeveralPicturesCannotBeFinishedButCanBeAdjusted) {
    Open({{.id = 3, .multi = true}, {.id = 2}, {.id = 1, .multi = true}});
    // The first row holds several pictures, so the finishing button must already be off when the
    // screen opens, before any tap.
    EXPECT_FALSE(FinishingEnabled());
    view->PressFinishing();
    EXPECT_TRUE(finished.empty());
    view->PressRow(1);
    EXPECT_TRUE(FinishingEnabled());
    view->PressRow(2);
    EXPECT_FALSE(FinishingEnabled());
    // The press on the disabled button goes unreported, while adjusting the same draft works and
    // reports id 1.
    view->PressFinishing();
    view->PressAdjustment();
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(adjusted, (Ids{1}));
}

TEST_F(CoordDraftListTest, TheChosenDraftIsKeptAcrossDeleteModeWithItsFinishingState) {
    Open({{.id = 3}, {.id = 2, .multi = true}, {.id = 1}});
    view->PressRow(1);
    machine.ChangeState(Mode::Delete);
    // Delete mode takes the frame off the row but must remember the choice, which comes back on
    // return.
    EXPECT_EQ(Framed(), (std::vector<int>{}));
    view->PressRow(2);
    // Deleting another draft makes the buttons available again; the kept draft still cannot be finished.
    rows.RemoveAt(2);
    machine.ChangeState(Mode::Select);
    // The row that left was below the chosen one, so draft 2 is still at index 1 when its frame
    // returns.
    EXPECT_EQ(RowIds(), (Ids{3, 2}));
    EXPECT_EQ(Framed(), (std::vector<int>{1}));
    EXPECT_FALSE(FinishingEnabled());
    view->PressAdjustment();
    EXPECT_EQ(adjusted, (Ids{2}));
}

TEST_F(CoordDraftListTest, DeletingTheChosenDraftChoosesTheFirstRowAgain) {
    Open({{.id = 3}, {.id = 2}, {.id = 1, .multi = true}});
    view->PressRow(2);
    machine.ChangeState(Mode::Delete);
    view->PressRow(2);
    // Confirming only reports the ticked drafts; the row stays until the list drops it, which is
    // why it can still be read below. The test then removes it, as the presenter would.
    view->PressDeleteConfirm();
    ASSERT_EQ(deleted, (std::vector<Ids>{{1}}));
    const Row gone = view->RowAt(2)->ItemData();
    rows.Remove(gone);
    machine.ChangeState(Mode::Select);
    EXPECT_EQ(RowIds(), (Ids{3, 2}));
    EXPECT_EQ(Framed(), (std::vector<int>{0}));
    // The deleted draft held several pictures and the new first one does not, so a button still
    // following the old choice would be off here.
    EXPECT_TRUE(FinishingEnabled());
    view->PressFinishing();
    EXPECT_EQ(finished, (Ids{3}));
}

TEST_F(CoordDraftListTest, ARowLeavingInSelectModeMovesTheChoiceOffTheGoneDraft) {
    // Expired rental drafts go while the screen is in select mode.
    Open({{.id = 3, .multi = true, .rental = true}, {.id = 2}, {.id = 1, .rental = true}});
    // No mode change or frame follows, so the choice must move during the removal itself. Draft 2
    // takes over row 0, and finishing turns on because the draft that left was the one with
    // several pictures.
    rows.RemoveAt(0);
    EXPECT_EQ(Framed(), (std::vector<int>{0}));
    EXPECT_TRUE(FinishingEnabled());
    view->PressAdjustment();
    EXPECT_EQ(adjusted, (Ids{2}));
}

TEST_F(CoordDraftListTest, OnlyTheSameDraftObjectTakesItsRowAwayAndTheLastOneLeavesThePlaceholder) {
    Open({{.id = 2}, {.id = 1}});
    // A removal of an equal copy, not the row's own draft, changes nothing.
    rows.Add(Draft({.id = 2}));
    // The view added no row for the copy put in after Setup, and removing it must not take away
    // row 0, which has the same id 2 but a different object.
    rows.RemoveAt(2);
    EXPECT_EQ(RowIds(), (Ids{2, 1}));
    rows.RemoveAt(0);
    EXPECT_EQ(RowIds(), (Ids{1}));
    EXPECT_TRUE(view->IsFooterShown());
    rows.RemoveAt(0);
    EXPECT_EQ(view->ListItems().Count(), 0);
    EXPECT_TRUE(view->IsNoneShown());
    EXPECT_FALSE(view->IsFooterShown());
    EXPECT_FALSE(view->IsDeleteIconShown());
    EXPECT_FALSE(view->AdjustmentButton()->IsInteractable());
    EXPECT_FALSE(FinishingEnabled());
}

TEST_F(CoordDraftListTest, SettingUpAgainReplacesTheRowsAndFollowsOnlyTheNewList) {
    Open({{.id = 2}, {.id = 1}});
    // Keeps a handle to the first list, to remove from it after the view has moved to another.
    Engine::Rx::ReactiveCollection<Row> before = rows;
    const std::shared_ptr<Engine::Object> oldRow = view->RowAt(0)->gameObject()->shared_from_this();
    Engine::Rx::ReactiveCollection<Row> fresh{Draft({.id = 7}), Draft({.id = 6}), Draft({.id = 5})};
    view->Setup(fresh);
    clock.Advance();
    EXPECT_FALSE(oldRow->IsAlive());
    EXPECT_EQ(RowIds(), (Ids{7, 6, 5}));
    // Three children means the old rows' objects are gone from the scroll content, not merely
    // dropped from the view's own list.
    EXPECT_EQ(view->scrollContent->childCount(), 3);
    // The view no longer listens to the first list, so this removal changes nothing, while the one
    // on the new list takes out draft 6.
    before.RemoveAt(0);
    EXPECT_EQ(RowIds(), (Ids{7, 6, 5}));
    fresh.RemoveAt(1);
    EXPECT_EQ(RowIds(), (Ids{7, 5}));
}

// ---- delete mode

TEST_F(CoordDraftListTest, DeleteModeTicksRowsAndCountsThemOnItsButton) {
    Open({{.id = 4}, {.id = 3}, {.id = 2}, {.id = 1}});
    machine.ChangeState(Mode::Delete);
    EXPECT_EQ(Title(), "削除する下書きを選択");
    EXPECT_FALSE(view->DraftCountText()->gameObject()->activeSelf());
    EXPECT_FALSE(view->IsDeleteIconShown());
    EXPECT_FALSE(view->AdjustmentButton()->gameObject()->activeSelf());
    EXPECT_FALSE(view->FinishingButton()->gameObject()->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(RowAt(i).IsToggleShown()) << i;
    EXPECT_EQ(view->DeleteConfirmLabel(), "0件 削除する");
    EXPECT_FALSE(view->DeleteConfirmButton()->IsInteractable());
    // With nothing ticked the button is off, so pressing it must not report an empty list.
    view->PressDeleteConfirm();
    EXPECT_TRUE(deleted.empty());

    // The same row twice is unticked and the count goes back.
    view->PressRow(1);
    EXPECT_EQ(view->DeleteConfirmLabel(), "1件 削除する");
    view->PressRow(1);
    EXPECT_EQ(Ticked(), (std::vector<int>{}));
    EXPECT_EQ(view->DeleteConfirmLabel(), "0件 削除する");
    EXPECT_FALSE(Shown(RowAt(1).toggleCover));

    // Ticked out of order on purpose. Rows 3, 0 and 2 hold drafts 1, 4 and 2, so the report below
    // reads 1, 4, 2 while the ticked places read 0, 2, 3.
    for (int i : {3, 0, 2}) view->PressRow(i);
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(Shown(RowAt(2).toggleCover));
    EXPECT_EQ(view->DeleteConfirmLabel(), "3件 削除する");
    EXPECT_TRUE(view->DeleteConfirmButton()->IsInteractable());
    view->PressDeleteConfirm();
    EXPECT_EQ(deleted, (std::vector<Ids>{{1, 4, 2}}));
    EXPECT_TRUE(adjusted.empty());
}

TEST_F(CoordDraftListTest, LeavingDeleteModeClearsTheTicksAndTheNextVisitStartsAtNought) {
    Open({{.id = 2}, {.id = 1}});
    machine.ChangeState(Mode::Delete);
    view->PressRow(0);
    view->PressRow(1);
    machine.ChangeState(Mode::Select);
    EXPECT_EQ(Title(), "下書き");
    EXPECT_EQ(Ticked(), (std::vector<int>{}));
    EXPECT_FALSE(RowAt(0).IsToggleShown());
    EXPECT_FALSE(view->DeleteConfirmButton()->gameObject()->activeSelf());
    EXPECT_TRUE(view->IsDeleteIconShown());
    EXPECT_TRUE(view->DraftCountText()->gameObject()->activeSelf());
    // Taps in select mode choose and never tick.
    view->PressRow(1);
    EXPECT_EQ(Ticked(), (std::vector<int>{}));
    machine.ChangeState(Mode::Delete);
    // The same state object serves each visit to delete mode, so its list has to be emptied
    // between visits, or the earlier ticks would be counted and deleted again.
    EXPECT_EQ(deleting->SelectedDataList().Count(), 0);
    EXPECT_EQ(view->DeleteConfirmLabel(), "0件 削除する");
    view->PressRow(0);
    view->PressDeleteConfirm();
    EXPECT_EQ(deleted, (std::vector<Ids>{{2}}));
}

TEST_F(CoordDraftListTest, ATickedRowThatLeavesIsNoLongerCounted) {
    Open({{.id = 3}, {.id = 2}, {.id = 1}});
    machine.ChangeState(Mode::Delete);
    view->PressRow(0);
    view->PressRow(1);
    // Two rows are ticked and one leaves without a tap, so the label must drop from 2 to 1, and
    // the report must leave out the draft that has gone.
    rows.RemoveAt(0);
    EXPECT_EQ(view->DeleteConfirmLabel(), "1件 削除する");
    view->PressDeleteConfirm();
    EXPECT_EQ(deleted, (std::vector<Ids>{{2}}));
}

// ---- back and teardown

TEST_F(CoordDraftListTest, TheBackButtonAndTheBackKeyReportWithoutClosingTheScreen) {
    Open({{.id = 1}});
    int backs = 0;
    subscriptions.Add(view->BackObs().Subscribe([&backs](const Engine::Rx::Unit&) { ++backs; }));
    view->PressBack();
    // True means the screen took the back key itself. Together with the button press that makes
    // two reports.
    EXPECT_TRUE(layers->OnBack());
    // Half a second passes so that a screen that had started to close would have time to go before
    // the check.
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(layers->Exists(LayerType::Front, SubLayerType::CoordDraftListView));
}

TEST_F(CoordDraftListTest, ABackListenerMayDestroyTheScreen) {
    Open({{.id = 2}, {.id = 1}});
    // The listener destroys the view while the view is still sending the event, so PressBack must
    // get through to its end without it.
    subscriptions.Add(view->BackObs().Subscribe(
        [this](const Engine::Rx::Unit&) { Engine::Object::DestroyImmediate(view->gameObject()); }));
    view->PressBack();
    EXPECT_FALSE(view->IsAlive());
    // The machine and the list outlive the screen; a mode change, a removal and a frame must all
    // pass without touching the destroyed view.
    machine.ChangeState(Mode::Delete);
    rows.RemoveAt(0);
    clock.Advance();
}

TEST_F(CoordDraftListTest, ARowListenerMayDestroyTheScreen) {
    Open({{.id = 2}, {.id = 1}});
    // Here the screen goes during a row's own click event, so the row and the state handling the
    // tap are both caught in the middle of their work.
    subscriptions.Add(view->RowAt(1)->OnClickObs().Subscribe(
        [this](const Row&) { Engine::Object::DestroyImmediate(view->gameObject()); }));
    view->PressRow(1);
    EXPECT_FALSE(view->IsAlive());
    EXPECT_TRUE(adjusted.empty());
    machine.ChangeState(Mode::Delete);
    rows.RemoveAt(0);
    clock.Advance();
}

// ---- pictures

class CoordDraftListShotTest : public CoordDraftListTest {
protected:
    // Drawing is switched on only for these picture tests. The base constructor has already run,
    // so the screen is open by this point.
    CoordDraftListShotTest() {
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
    }
    // Runs before the base destructor, so drawing is off again before the rest of the fixture is
    // taken down.
    ~CoordDraftListShotTest() override { Engine::CameraRenderer::Install(false); }

    std::filesystem::path Shot(const char* name) {
        // Gives the screen half a second to settle, so the picture does not catch it halfway
        // through a change.
        clock.AdvanceSeconds(0.5);
        const auto file = ScreenText::PictureFolder() / name;
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string()));
        return file;
    }
};

TEST_F(CoordDraftListShotTest, TheListDrawsItsRowsBadgesAndButtons) {
    // The texts are read back by character recognition, so without it the test is skipped, not
    // failed, and ends before any rows are made.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    // Each of the three badges looked for belongs to exactly one row, and the row with three stray
    // bytes has no picture, so that case is drawn too.
    Open({{.id = 4, .multi = true, .thumb = Png(75, 108, 250, 210, 225)},
          {.id = 3, .rental = true, .thumb = Png(75, 108, 200, 225, 250)},
          {.id = 2, .thumb = Bytes{1, 2, 3}},
          {.id = 1, .mix = true, .thumb = Png(75, 108, 225, 250, 210)}});
    const auto file = Shot("coord_draft_list.png");
    EXPECT_TRUE(ScreenText::Shows(file, {"下書き", "4/12", "調整する", "仕上げる", "削除", "複数", "レンタル",
                                         "ミックス", "2026/3/4 05:06"}));
}

TEST_F(CoordDraftListShotTest, TheEmptyListDrawsThePlaceholder) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Open({});
    const auto file = Shot("coord_draft_list_empty.png");
    EXPECT_TRUE(ScreenText::Shows(file, {"下書き", "0/12", "保存した下書きはありません"}));
    const std::string text = ScreenText::Read(file);
    // Missing gives back the words it did not find, so a size of 2 means neither button was drawn.
    // The check before it proves that the same picture can be read at all.
    EXPECT_EQ(ScreenText::Missing(text, {"調整する", "仕上げる"}).size(), 2u) << text;
}

TEST_F(CoordDraftListShotTest, DeleteModeDrawsItsTitleAndTheCountOnItsButton) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Open({{.id = 3}, {.id = 2, .thumb = std::nullopt}, {.id = 1}});
    machine.ChangeState(Mode::Delete);
    // Two of the three rows are ticked, which is the 2 looked for on the button.
    view->PressRow(0);
    view->PressRow(2);
    const auto file = Shot("coord_draft_list_delete.png");
    EXPECT_TRUE(ScreenText::Shows(file, {"削除する下書きを選択", "2件 削除する"}));
    const std::string text = ScreenText::Read(file);
    // The adjust button belongs to select mode, so its label must be the one word not found.
    EXPECT_EQ(ScreenText::Missing(text, {"調整する"}).size(), 1u) << text;
}

}  // namespace
}  // namespace CoordDraftListTesting
