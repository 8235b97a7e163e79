// The page overview of a post of several pictures and loading a page into the editor, over the
// real outfit model, its stored pages and a picture factory whose renders the tests hold, fail and
// tell apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/DecoType.h"
#include "app/master/ISettingMaster.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/FaceCacheDraftData.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/Tasks.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::Model;
using Tamsine::SaveData::PostTempDraftData;
using Tamsine::UI::MultiCoordPreviewView;

// In the reset-option cases avatar 41 puts this on first, so whether it is still worn after
// loading tells a reset page from a kept one.
constexpr const char* Hat = "C00001-A-001-hat01";

// Answers the page limit from a plain member and zero for the other settings. SetUp puts the limit
// back to 5, so a case that wants another value sets it after SetUp and before the editor opens.
class PageLimit final : public Tamsine::Master::ISettingMaster {
public:
    explicit PageLimit(int pages) : pages(pages) {}
    int MaxPostImageCount() const override { return pages; }
    int MaxPostPinCount() const override { return 0; }
    int PresentRestrictDays() const override { return 0; }
    int pages;
};

// Follows each picture back to its page by a marker number. Page() stores the marker as the nose
// step, the factory below reads it from the first avatar's face and adds it to the texture width,
// and Shown() subtracts it again: marker 3 gives a texture 11 wide, which reads back as 3. A
// picture that lands on the wrong page therefore shows up as a wrong number.
class PagesTest : public CoordPresenterTest {
protected:
    void SetUp() override {
        CoordPresenterTest::SetUp();
        // A case of a table starts from no page and no render.
        site.db->PostTempDraftAccessor().ClearAll();
        // The table cases call TearDown and SetUp several times within one test, on the same
        // fixture object, so these members keep their values between rows unless they are put back
        // here.
        hold = false;
        renders = 0;
        failing.clear();
        limit.pages = 5;
        factory = std::make_unique<Tamsine::ThumbTextureFactory>(
            "pages", true, 1,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // The number is taken when a render starts, before the wait, so a held render is
                // already counted and the numbers in failing follow the order of starting.
                const int number = ++renders;
                // An entry without avatars counts as marker 0, which still gives a valid texture 8
                // wide and so differs from a missing picture, which Shown() reports as -1.
                const std::int32_t marker =
                    entry.avatarParams.empty() ? 0 : entry.avatarParams.front().FaceParam.NoseOffset;
                // The condition looks at the member again while waiting, so a test frees the held
                // render just by setting hold to false and letting frames run.
                auto waiting = Engine::Tasks::WaitUntil([this] { return !hold; });
                co_await waiting;
                // A null texture stands for the failed render. It is returned after the wait, so a
                // failing render can be held like any other.
                if (failing.contains(number)) co_return nullptr;
                co_return Engine::Texture2D::Create(8 + marker, 8);
            });
        site.Own({{Hat, 1, 3}});
        // The model receives the factory as a raw pointer, so the factory has to exist before the
        // model is built and must outlive it.
        makeModel = [this] {
            return std::make_unique<Model>(nullptr, &site.master, nullptr, nullptr, &site.profile, nullptr, nullptr,
                                           site.avatars, site.inventory, &site.wishes, nullptr, nullptr, *site.db,
                                           factory.get(), "", std::vector<Model::RentalShopItem>{}, Engine::DateTime(),
                                           nullptr, nullptr);
        };
        // Kept as a pointer that a case can set to null after SetUp, which is how the missing
        // setting row is acted out.
        settingMaster = &limit;
    }
    void TearDown() override {
        // Lets a render that is still held go on before anything is taken apart. The base then
        // tears down ahead of the factory, because the model made above points into the factory.
        hold = false;
        CoordPresenterTest::TearDown();
        if (factory) factory->Dispose();
        factory.reset();
    }

    // Page `index` stored with avatar 41 shown in the dress (its nose step is the page's marker,
    // which the page's picture carries as its width beyond 8) and 42 hidden.
    static PostTempDraftData Page(std::int32_t index, std::int32_t marker) {
        PostTempDraftData draft;
        draft.PostIndex = index;
        for (std::int64_t id : {41, 42}) {
            Tamsine::SaveData::CoordItemDraftData entry;
            entry.AvatarId = id;
            entry.IsShow = id == 41;
            entry.AvatarItemIdList = {Dress1};
            Tamsine::SaveData::FaceCacheDraftData nose;
            // The vertical step of the nose entry comes back as NoseOffset in the avatar's face,
            // which is the value that the factory and the loading cases read.
            nose.Category = pb::NOSE;
            nose.PositionY = marker;
            entry.FaceCacheDraftDataList = {nose};
            draft.CoordItemDraftDataList.push_back(entry);
        }
        // Only the shown avatar gets a placement, and its x is the marker too, so pages with
        // different markers also differ in where the avatar stands.
        Tamsine::SaveData::AvatarMoverUnit unit;
        unit.AvatarId = 41;
        unit.AvatarPos = {static_cast<float>(marker), 0, 0};
        draft.AvatarMoverUnitList = {unit};
        // The room part is needed for a picture: a page stored without it starts no render at all,
        // which the failed-render case relies on.
        Tamsine::SaveData::CoordRoomDraftData room;
        room.RoomItemIdList = std::vector<std::string>{Space1};
        draft.CoordRoomDraftData = room;
        return draft;
    }
    // Pages 0 .. markers.size() - 1 with those markers.
    void StorePages(const std::vector<std::int32_t>& markers) {
        for (std::size_t i = 0; i < markers.size(); ++i) {
            PostTempDraftData page = Page(static_cast<std::int32_t>(i), markers[i]);
            site.db->PostTempDraftAccessor().Save(page);
        }
    }
    // The editor of a post of several pictures, which opens on the overview.
    void OpenPages(std::int32_t currentIndex = 0) {
        // The order matters: Build makes the model, the selection is set on it, and Open then
        // hands that selection to the overview. An index set after Open would come too late for
        // the Setup call.
        Build(NewPostType::Multi);
        model->SetCurrentPostIndex(currentIndex);
        ASSERT_TRUE(Await(presenter->Open(EditMode::AvatarOrRoom)));
        ASSERT_NE(Overview(), nullptr);
    }
    // Null once the overview has closed, so ask for it anew after a press that may close it
    // instead of keeping the pointer.
    MultiCoordPreviewView* Overview() { return presenter->MultiCoordPreview(); }
    void Settle() {
        // Gives queued work some frames and then waits for the presenter. Turn hold off first when
        // pictures are expected, since a held render cannot deliver one.
        Frames(0.3);
        Await(presenter->WaitReuse());
    }
    // A finger on an overview button, after the app-wide lock of an earlier one has passed.
    template <class F>
    void Finger(F press) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        ASSERT_NE(Overview(), nullptr);
        press(*Overview());
        Frames(0.3);
    }
    std::vector<Tamsine::Coord::MultiCoordModel::DraftModel>& Pages() { return model->MultiCoordModel().DraftModels(); }
    // The marker of the page's picture; -1 for none.
    std::int32_t Shown(std::size_t page) {
        const auto& texture = Pages().at(page).thumbnailTexture.Value();
        return texture ? texture->width() - 8 : -1;
    }
    std::vector<std::int32_t> Shown() {
        std::vector<std::int32_t> shown;
        for (std::size_t i = 0; i < Pages().size(); ++i) shown.push_back(Shown(i));
        return shown;
    }
    // The markers of the stored pages in their stored order.
    std::vector<std::int32_t> Stored() {
        std::vector<std::int32_t> markers;
        auto& drafts = site.db->PostTempDraftAccessor();
        // Looks pages up by index and not by listing them, so a gap in the indexes becomes
        // visible. If page 1 of {1, 2, 3} were deleted and the last page stayed at index 2, this
        // would give {1, -1} and not {1, 3}.
        for (std::int32_t i = 0; i < drafts.Count(); ++i) {
            const auto page = drafts.GetOrDefault(i);
            markers.push_back(page ? page->CoordItemDraftDataList.at(0).FaceCacheDraftDataList.at(0).PositionY : -1);
        }
        return markers;
    }

    // Renders one at a time while `hold` is off; the render numbered in `failing` (from 1) fails.
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    bool hold = false;
    // Counts renders that have started, with held and failing ones included.
    int renders = 0;
    std::set<int> failing;
    PageLimit limit{5};
};

// ---- opening

TEST_F(PagesTest, TheSelectionAndThePageLimitAreClampedWhenTheOverviewOpens) {
    struct Case {
        const char* name;
        int pages;
        std::int32_t current;
        // Empty means that there is no setting master at all, which is a different case from a
        // master that answers 0.
        std::optional<int> masterLimit;
        const char* setup;
    };
    // The expected call lists the page count, the selected page and the limit. A selection of 5
    // among three pages becomes 2, and with no page it becomes -1. The limit is kept within 1 to
    // 10, so 50 turns into 10, while 0 or a missing setting turns into 1. Stored pages beyond the
    // limit still count: two pages with a limit of 1 stay two.
    for (const Case& c : {Case{"past the last page", 3, 5, 4, "Setup(3, 2, 4)"},
                          Case{"inside", 3, 1, 4, "Setup(3, 1, 4)"},
                          Case{"no page", 0, 0, 4, "Setup(0, -1, 4)"},
                          Case{"no setting row", 2, 0, std::nullopt, "Setup(2, 0, 1)"},
                          Case{"a limit past ten", 2, 0, 50, "Setup(2, 0, 10)"},
                          Case{"a limit below one", 2, 0, 0, "Setup(2, 0, 1)"}}) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp before the first row, so each row tears down first.
        // The framework's own TearDown then closes the last row, and the calls stay paired.
        TearDown();
        SetUp();
        // Has to follow SetUp, which would otherwise overwrite both the limit and the pointer.
        if (c.masterLimit) limit.pages = *c.masterLimit;
        else settingMaster = nullptr;
        StorePages(std::vector<std::int32_t>(static_cast<std::size_t>(c.pages), 1));
        OpenPages(c.current);
        EXPECT_EQ(Overview()->LastCall("Setup"), c.setup);
        EXPECT_EQ(Overview()->CallCount("Setup"), 1);
    }
}

TEST_F(PagesTest, TheOverviewOpensOnceAndItsLoadingEndsBeforeThePicturesDo) {
    StorePages({1, 2, 3});
    // Set before opening, so that the first render is caught and no picture can arrive until the
    // checks on the loading are done.
    hold = true;
    OpenPages();
    // The start opened it; asking again, twice at once, opens no second one.
    auto again = presenter->OpenMultiPostPreviewAsync();
    auto third = presenter->OpenMultiPostPreviewAsync();
    Await(std::move(again));
    Await(std::move(third));
    Frames(0.3);
    EXPECT_EQ(layers->GetAll<MultiCoordPreviewView>(LayerType::Front, SubLayerType::CoordConnect).size(), 1u);
    EXPECT_EQ(Overview()->CallCount("Setup"), 1);
    EXPECT_EQ(layers->LoadingCount(), 0) << "the loading covers only the start of the renders";
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{-1, -1, -1}));

    hold = false;
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 2, 3}));
    // One render for each page shows that the two extra requests to open did not start the
    // pictures a second time.
    EXPECT_EQ(renders, 3);
}

TEST_F(PagesTest, AFailedRenderLeavesItsPageWithoutAPictureAndTellsTheOverview) {
    StorePages({1, 2, 3});
    // Renders start in page order, so the second one belongs to page 1 and leaves the gap in the
    // middle: {1, -1, 3}.
    failing = {2};
    OpenPages();
    std::vector<int> told(3, 0);
    std::vector<Engine::Disposable> watching;
    for (std::size_t i = 0; i < 3; ++i)
        watching.push_back(Pages()[i].thumbnailTexture.Subscribe([&told, i](const Model::TexturePtr&) { ++told[i]; }));
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, -1, 3}));
    // Page 1 goes from no picture to no picture and is still told twice, so a listener learns that
    // the render has ended even though the value did not change.
    EXPECT_EQ(told, (std::vector<int>{2, 2, 2})) << "the current value on subscribing, then the render's";
    // A page that cannot be described renders nothing and shows none too.
    TearDown();
    SetUp();
    PostTempDraftData broken = Page(0, 4);
    broken.CoordRoomDraftData.reset();
    site.db->PostTempDraftAccessor().Save(broken);
    OpenPages();
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(renders, 0);
}

// ---- duplicate, delete and move

TEST_F(PagesTest, DuplicatingAPageAddsTheCopyAfterItAndRendersOnlyTheCopy) {
    StorePages({1, 2});
    OpenPages();
    Settle();
    std::vector<int> told(2, 0);
    std::vector<Engine::Disposable> watching;
    // Skip(1) drops the value that is delivered on subscribing, so the counters hold only later
    // changes. They belong to the pages as they stood before the press: counter 1 follows the page
    // with marker 2, which ends up at position 2.
    for (std::size_t i = 0; i < 2; ++i)
        watching.push_back(Pages()[i].thumbnailTexture.Skip(1).Subscribe([&told, i](const Model::TexturePtr&) { ++told[i]; }));

    Finger([](MultiCoordPreviewView& view) { view.PressDuplicate(); });
    Settle();
    ASSERT_EQ(Pages().size(), 3u);
    EXPECT_EQ(Overview()->LastCall("OnDuplicate"), "OnDuplicate(0)");
    EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(told, (std::vector<int>{0, 0})) << "the first and the moved second page are not rendered again";
    // The copy has the same content but a record id of its own, so the two remain separate stored
    // pages.
    EXPECT_NE(Pages()[1].PostTempDraftData->Id, Pages()[0].PostTempDraftData->Id);
}

TEST_F(PagesTest, DuplicateStopsAtThePageLimit) {
    // Equals the number of stored pages, so the post is already full and the press must change
    // neither the pages nor the view.
    limit.pages = 2;
    StorePages({1, 2});
    OpenPages();
    Settle();
    Finger([](MultiCoordPreviewView& view) { view.PressDuplicate(); });
    Settle();
    EXPECT_EQ(Pages().size(), 2u);
    EXPECT_EQ(Overview()->CallCount("OnDuplicate"), 0);
}

TEST_F(PagesTest, RendersStillRunningLandOnTheirOwnPagesWhateverChangesMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(MultiCoordPreviewView&)> change;
        // Serves as the expected order of both the pictures and the stored pages, since the two
        // must agree after each change.
        std::vector<std::int32_t> shown;
    };
    const auto select = [](std::int32_t page) {
        return [page](MultiCoordPreviewView& view) { ASSERT_TRUE(view.PressSelect(page)); };
    };
    // The expected lists tell following a page from following a position. With page 0 moved behind
    // page 1 the pages read {2, 1, 3}; a render that delivered to its old position would put
    // picture 1 on the page with marker 2. The duplicate is made before its source has a picture,
    // and both must still end with picture 1.
    for (const Case& c : std::vector<Case>{
             {"duplicate page 0 while it renders", [](MultiCoordPreviewView& view) { view.PressDuplicate(); },
              {1, 1, 2, 3}},
             {"move page 0 behind page 1", [](MultiCoordPreviewView& view) { ASSERT_TRUE(view.PressNext(0)); },
              {2, 1, 3}},
             {"delete the page that renders",
              [this, select](MultiCoordPreviewView& view) {
                  select(1)(view);
                  view.PressDelete();
                  // The dialog needs frames to come up before its first button, which confirms the
                  // deletion, can be pressed.
                  Frames(0.5);
                  PressDialogButton(0);
              },
              {1, 3}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StorePages({1, 2, 3});
        hold = true;
        OpenPages();
        // The change is made while the first render is held, so pictures arrive only after the
        // pages have been rearranged.
        Finger(c.change);
        hold = false;
        Settle();
        EXPECT_EQ(Shown(), c.shown);
        std::vector<std::int32_t> stored = c.shown;
        EXPECT_EQ(Stored(), stored) << "the stored indexes follow the page order";
    }
}

TEST_F(PagesTest, DeletingAsksAndOnlyTheDeleteButtonRemovesThePage) {
    struct Case {
        const char* name;
        int button;  // -1: the dialog closes without a button
        std::vector<std::int32_t> stored;
    };
    // Page 1 is selected, so confirming leaves {1, 3}. The other two ways out must leave all three
    // pages stored.
    for (const Case& c : {Case{"削除", 0, {1, 3}}, Case{"キャンセル", 1, {1, 2, 3}}, Case{"closed", -1, {1, 2, 3}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StorePages({1, 2, 3});
        OpenPages(1);
        Settle();
        Finger([](MultiCoordPreviewView& view) { view.PressDelete(); });
        // A second press while the dialog is up opens no second dialog.
        Finger([](MultiCoordPreviewView& view) { view.PressDelete(); });
        ASSERT_EQ(Dialogs(), 1);
        Tamsine::UI::DialogLayer* asking = TopDialog();
        EXPECT_EQ(asking->title->text(), "コーデを削除");
        EXPECT_EQ(asking->message->text(), "削除したコーデは復元できません");
        if (c.button >= 0) {
            PressDialogButton(c.button);
        } else {
            // The back key closes the dialog without an answer, and that has to count as a
            // refusal.
            EXPECT_TRUE(layers->OnBack());
            Frames(0.5);
        }
        EXPECT_EQ(Dialogs(), 0);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Pages().size(), c.stored.size());
        // The view is told about a removal only when one took place; a refusal must not make it
        // drop a page.
        EXPECT_EQ(Overview()->CallCount("OnRemove"), c.button == 0 ? 1 : 0);
        if (c.button == 0) {
            EXPECT_EQ(Overview()->LastCall("OnRemove"), "OnRemove(1)");
        }
    }
}

TEST_F(PagesTest, TheDeleteDialogEndsWithTheOverview) {
    StorePages({1, 2});
    OpenPages();
    Settle();
    Finger([](MultiCoordPreviewView& view) { view.PressDelete(); });
    ASSERT_EQ(Dialogs(), 1);
    // Closes the overview beneath the open dialog. No button has been pressed, so the dialog must
    // go without deleting anything.
    Overview()->Close(true);
    Frames(0.5);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(PagesTest, MovingSwapsThePageWithItsNeighbour) {
    StorePages({1, 2, 3});
    OpenPages(1);
    Settle();
    Finger([](MultiCoordPreviewView& view) { ASSERT_TRUE(view.PressNext(1)); });
    EXPECT_EQ(Overview()->LastCall("OnMove"), "OnMove(1, 2)");
    EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 2})) << "the pictures move with their pages";
    // The page with marker 2 now sits at index 2, so moving it back from there undoes the first
    // move and restores {1, 2, 3}.
    Finger([](MultiCoordPreviewView& view) { ASSERT_TRUE(view.PressPrev(2)); });
    EXPECT_EQ(Overview()->LastCall("OnMove"), "OnMove(2, 1)");
    EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, 2, 3}));
}

// ---- closing while the pictures render

TEST_F(PagesTest, ClosingTheOverviewOrDisposingTheEditorWhileRendersRunCancelsThem) {
    StorePages({1, 2, 3});
    hold = true;
    OpenPages();
    Overview()->Close(true);
    Frames(0.2);
    hold = false;
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{-1, -1, -1})) << "a cancelled render leaves its page without a picture";

    // The editor goes while the renders of a reopened overview run (of pages not rendered before).
    site.db->PostTempDraftAccessor().ClearAll();
    StorePages({4, 5, 6});
    hold = true;
    Await(presenter->OpenMultiPostPreviewAsync());
    ASSERT_NE(Overview(), nullptr);
    // Overview() and Settle() go through the presenter and cannot be used from here on. The pages
    // belong to the model, which the fixture still holds, so their pictures can still be checked
    // after plain frames.
    presenter.reset();
    hold = false;
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{-1, -1, -1}));
}

// ---- the other buttons

TEST_F(PagesTest, SaveGoesToTheFinishScreenSaveDraftToTheEditorAndBackLeaves) {
    StorePages({1, 2});
    OpenPages();
    Settle();
    heard.clear();
    Finger([](MultiCoordPreviewView& view) { view.PressSave(); });
    const auto& calls = presenter->FinishPresenter().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OnUiEvent(SaveMulti, false)"), calls.end());
    // The check below compares the whole list of events, so whatever the save press left behind
    // has to go first.
    heard.clear();
    Finger([](MultiCoordPreviewView& view) { view.PressSaveDraft(); });
    Settle();
    EXPECT_EQ(heard, (std::vector<UiEventPair>{{UiEvent::SaveDraftInMultiEdit, false}}));
    EXPECT_EQ(leaveCalls, 0);
    Finger([](MultiCoordPreviewView& view) { view.PressClose(); });
    EXPECT_EQ(leaveCalls, 1);
}

// ---- edit

TEST_F(PagesTest, EditLoadsTheSelectedPageOpensTheConfirmScreenAndClosesTheOverview) {
    StorePages({1, 2});
    OpenPages(1);
    Settle();
    Finger([](MultiCoordPreviewView& view) { view.PressEdit(); });
    Settle();
    EXPECT_EQ(model->CurrentPostIndex(), 1);
    EXPECT_EQ(model->Avatar().CurrentMyAvatar()->GetFaceParam().NoseOffset, 2) << "page 1's avatar";
    const auto& calls = presenter->FinishPresenter().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OpenConfirm"), calls.end());
    EXPECT_NE(presenter->FinishPresenter().CoordConfirm(), nullptr);
    EXPECT_EQ(presenter->MultiCoordPreview(), nullptr);
    // A stored page already has its content, so the menu that asks for the kind of a new page must
    // not appear.
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::NewPostView));
    EXPECT_EQ(Stored(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(PagesTest, EditOnTheEmptySlotOpensTheNewPostMenuForThatIndex) {
    StorePages({1, 2});
    OpenPages(0);
    Settle();
    Finger([](MultiCoordPreviewView& view) { view.PressAdd(); });
    Settle();
    auto* menu = layers->GetFirst<Tamsine::UI::NewPostView>(LayerType::Front, SubLayerType::NewPostView);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(model->CurrentPostIndex(), 0) << "no page is loaded yet";
    const auto& calls = presenter->FinishPresenter().Calls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "OpenConfirm"), calls.end());

    // Only the choice of a kind starts a page. The current index then moves from 0 to 2, the first
    // one free after the stored pages 0 and 1.
    Tap(menu->TypeButton(NewPostType::Avatar));
    Frames(0.5);
    Choose(0);
    Settle();
    EXPECT_EQ(model->CurrentPostIndex(), 2);
    EXPECT_EQ(Stored().size(), 3u) << "the new page is stored after the last";
    EXPECT_EQ(presenter->MultiCoordPreview(), nullptr);
}

// ---- loading a page

TEST_F(PagesTest, LoadingAStoredPageRebuildsItsAvatarsPlacementsRoomAndDecorations) {
    // Enough for both avatars to wear them.
    site.Own({{Dress1, 2, 10}, {Hair1, 2, 5}, {Skin, 2, 1}, {Space1, 1, 5}, {Hat, 1, 3}});
    // The two pages carry different markers, so a nose step of 6 after loading can only come from
    // the second page.
    PostTempDraftData first = Page(0, 1);
    PostTempDraftData second = Page(1, 6);
    // Only avatar 41 gets the hair; 42 keeps just the dress from Page(), which is why the hair is
    // checked for 41 alone.
    second.CoordItemDraftDataList[0].AvatarItemIdList = {Dress1, Hair1};
    second.CoordItemDraftDataList[1].IsShow = true;
    Tamsine::SaveData::AvatarMoverUnit front;
    front.AvatarId = 41;
    front.AvatarIndex = 0;
    front.AvatarPos = {12, -7, 0};
    front.AvatarRotate = {0, 20, 5};
    front.AvatarScale = 1.5f;
    front.AvatarHeadRotate = 8;
    // Copied after the front unit is filled in, so the turn, scale and head turn are shared, and
    // only the avatar, its index and its position differ.
    Tamsine::SaveData::AvatarMoverUnit back = front;
    back.AvatarId = 42;
    back.AvatarIndex = 1;
    back.AvatarPos = {-30, 4, 0};
    second.AvatarMoverUnitList = {front, back};
    Tamsine::SaveData::DecoDraftData text;
    text.DecoType = Tamsine::Coord::DecoType::Text;
    text.Value = "hello";
    text.Scale = 1;
    second.DecoDraftDataList = {text};
    site.db->PostTempDraftAccessor().Save(first);
    site.db->PostTempDraftAccessor().Save(second);
    OpenPages();
    Settle();

    Await(presenter->PrepareMultiPostEdit(NewPostType::None, 1));
    Settle();
    EXPECT_EQ(model->CurrentPostIndex(), 1);
    EXPECT_EQ(layers->LoadingCount(), 0);
    for (std::int64_t id : {41, 42}) {
        SCOPED_TRACE(id);
        const auto data = model->Avatar().GetAvatar(id);
        ASSERT_TRUE(data && data->Avatar());
        EXPECT_TRUE(data->IsShow);
        const auto worn = model->GetFashionItemsFromAvatar(id);
        std::vector<std::string> ids;
        for (const auto& item : worn) ids.push_back(item.id());
        EXPECT_NE(std::find(ids.begin(), ids.end(), Dress1), ids.end());
        if (id == 41) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), Hair1), ids.end());
        }
        EXPECT_EQ(data->Avatar()->GetFaceParam().NoseOffset, 6);
    }
    // The front avatar draws one slot ahead of the back one.
    EXPECT_EQ(model->Avatar().GetAvatar(41)->Avatar()->SortingOrderOffset(), Tamsine::Coord::Define::AvatarOffset);
    EXPECT_EQ(model->Avatar().GetAvatar(42)->Avatar()->SortingOrderOffset(), 0);
    const auto placed = model->GetActualAvatarPosition(1, 41);
    ASSERT_TRUE(placed);
    EXPECT_FLOAT_EQ(placed->X, 12);
    EXPECT_FLOAT_EQ(placed->Y, -7);
    EXPECT_FLOAT_EQ(placed->Scale, 1.5f);
    EXPECT_FLOAT_EQ(placed->RotateY, 20);
    // The angle may come back as 5 or as -355. Adding 360 and taking the remainder gives 5 for
    // both.
    EXPECT_FLOAT_EQ(std::fmod(placed->RotateZ + 360, 360), 5) << "stored as the same turn";
    EXPECT_FLOAT_EQ(placed->HeadRotateZ, 8);
    EXPECT_TRUE(model->IsEquippedRoom(Space1));
    EXPECT_EQ(model->DecoModel().GetAll({}).size(), 1u);
    EXPECT_FALSE(model->HistoryModel().Prev().has_value()) << "loading is no undo step";
    // A negative index is refused with an exception that reaches the caller through the awaited
    // task.
    EXPECT_THROW(Await(presenter->PrepareMultiPostEdit(NewPostType::None, -1)), Engine::ArgumentOutOfRangeException);
}

TEST_F(PagesTest, ANewAvatarPageStartsResetOnlyWithTheResetOption) {
    struct Case {
        const char* name;
        bool resetCoord;
        NewPostType type;
        bool wearsHat;
    };
    for (const Case& c : {Case{"avatar page, option on", true, NewPostType::Avatar, false},
                          Case{"avatar page, option off", false, NewPostType::Avatar, true},
                          Case{"room page, option on", true, NewPostType::Room, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Replaces the fixture's avatars so that 41 starts with the hat on; without it the check
        // for a reset would have nothing to lose.
        site.SetAvatars({{41, {Dress1, Hat}}, {42, {Dress1}}});
        StorePages({1});
        OpenPages();
        Settle();
        // Changes one option in a copy of the settings and stores the copy before the page is
        // prepared, as the option is consulted when the new page is made.
        auto setting = model->PostSetting();
        setting.ResetCoord = c.resetCoord;
        model->SetPostSetting(setting);
        model->SetDefaultAvatarId(41);

        // Index 1 lies just past the single stored page, so this makes a new page and does not
        // load one. That is why two pages are stored at the end.
        Await(presenter->PrepareMultiPostEdit(c.type, 1));
        Settle();
        EXPECT_EQ(model->CurrentPostIndex(), 1);
        const auto worn = model->GetFashionItemsFromAvatar(41);
        const bool hat = std::any_of(worn.begin(), worn.end(), [](const auto& item) { return item.id() == Hat; });
        EXPECT_EQ(hat, c.wearsHat);
        EXPECT_TRUE(model->Avatar().GetAvatar(41)->IsShow) << "the chosen avatar";
        EXPECT_FALSE(model->Avatar().GetAvatar(42)->IsShow);
        EXPECT_FALSE(model->HistoryModel().Prev().has_value()) << "the reset is no undo step";
        EXPECT_EQ(Stored().size(), 2u);
    }
}

// ---- the delete dialog on the picture

class DeleteDialogPictureTest : public ScreenText::WithDrawnNativeTexts<PagesTest> {};

// The earlier case compares the strings held by the dialog. This one looks for them in a saved
// picture of the screen, so a text that is set but not drawn fails here.
TEST_F(DeleteDialogPictureTest, TheDeleteDialogReadsOnThePicture) {
    StorePages({1, 2});
    OpenPages();
    Settle();
    Finger([](MultiCoordPreviewView& view) { view.PressDelete(); });
    Frames(1);
    ASSERT_EQ(Dialogs(), 1);
    const auto file = ScreenText::PictureFolder() / "coord_multi_delete_dialog.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"コーデを削除", "削除したコーデは復元できません", "削除", "キャンセル"}));
}

}  // namespace
}  // namespace CoordPresenterTesting
