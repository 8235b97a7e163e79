// The outfit scene's reactions to its items-used list: the gesture hub held off while the list is
// up, the item detail, the recently used stickers and the toasts, over the editor that opens it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/popup/ItemDetailView.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::CoordUsingListReactions;
using Tamsine::Input::ScreenInput;
using Entry = Tamsine::UI::CoordViewBundle::Entry;

constexpr const char* Gif1 = "https://gifs.example/media/g1/200w.gif";
constexpr const char* BalloonKey = "manga_01";

// Adds to the editor fixture what the list tests need: a registered item detail view, one avatar
// wearing a known dress, and helpers that find an entry in the open list, tap it and close the
// list.
class UsingListReactionsTest : public CoordPresenterTest {
protected:
    // The base set-up runs first, because the lines after it change the site it has prepared.
    void SetUp() override {
        CoordPresenterTest::SetUp();
        Tamsine::UI::ItemDetailView::RegisterTemplate();
        site.SetAvatars({{41, {Dress1}}});
    }
    void OpenEditor() {
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Frames(0.3);
    }
    // The list as the finish screen fills it: the avatar and the decorations.
    void OpenWithDecorations() {
        // Fills the model directly, without the finish screen: one avatar without items, no source
        // avatars, no room items, and two decorations that the list has to tell apart as a GIF and
        // a balloon.
        usingListModel.SetInfo({{41, "Mio", {}}}, {}, {}, {Gif1, BalloonKey});
        Await(usingListReactions->OpenAsync(false, LayerType::Middle));
        Frames(0.5);
    }
    // Null while no list is shown; the tests use that to see whether an opening produced one.
    Tamsine::UI::CoordView* View() const { return usingListPresenter->View(); }
    // The first entry of the kind (and value, when given) in the open list.
    Engine::Button* EntryButton(Entry::Kind kind, const std::string& value = {}) {
        // Null both without an open list and without a matching entry, so that TapEntry can fail
        // with the value it was looking for.
        Tamsine::UI::CoordView* view = View();
        if (!view) return nullptr;
        for (Tamsine::UI::CoordViewBundle* bundle : view->Bundles())
            for (const Entry& entry : bundle->Entries())
                if (entry.kind == kind && (value.empty() || entry.value == value))
                    return entry.object->GetComponentInChildren<Tamsine::UI::ExButton>();
        return nullptr;
    }
    void TapEntry(Entry::Kind kind, const std::string& value = {}) {
        Engine::Button* button = EntryButton(kind, value);
        ASSERT_NE(button, nullptr) << value;
        Tap(button);
        Frames(0.1);
    }
    void CloseList() {
        ASSERT_NE(View(), nullptr);
        Tap(View()->closeButton.Get());
        Frames(0.5);
    }
    Tamsine::UI::ItemDetailView* OpenDetail() {
        return layers->GetFirst<Tamsine::UI::ItemDetailView>(LayerType::Front, SubLayerType::ItemDetail);
    }
};

TEST_F(UsingListReactionsTest, TheEditorsListHoldsTheGesturesOffUntilItClosesAndItsItemTapsOpenTheDetail) {
    OpenEditor();
    Route(UiEvent::OpenUsingItemList);
    Frames(0.5);
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(ScreenInput::Enable);

    TapEntry(Entry::Kind::Item, Dress1);
    // The second member is the shop flag: a list opened from the editor asks for a detail that
    // does not lead to the shop.
    EXPECT_EQ(itemDetailRequests, (std::vector<std::pair<std::string, bool>>{{Dress1, false}}));
    EXPECT_FALSE(ScreenInput::Enable) << "the detail comes and goes over the list";

    CloseList();
    EXPECT_TRUE(ScreenInput::Enable);
    // The switch is static, while HoldsGestures is the reactions' own record of having turned it
    // off. Both have to be released on closing, or the next opening would start from a stale hold.
    EXPECT_FALSE(usingListReactions->HoldsGestures());

    // The list opens again, and holds the hub off again.
    Route(UiEvent::OpenUsingItemList);
    Frames(0.5);
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(ScreenInput::Enable);
    CloseList();
    EXPECT_TRUE(ScreenInput::Enable);
}

TEST_F(UsingListReactionsTest, ARepeatedRequestKeepsTheOneListAndItsRecordsAndTheHubStillComesBack) {
    OpenEditor();
    // Twice before the list has loaded, then once more while it shows.
    auto first = presenter->OnUiEvent(UiEvent::OpenUsingItemList, false);
    auto second = presenter->OnUiEvent(UiEvent::OpenUsingItemList, false);
    Await(std::move(first));
    Await(std::move(second));
    Frames(0.5);
    Tamsine::UI::CoordView* view = View();
    ASSERT_NE(view, nullptr);
    // A copy of the list of shared records, so that they can still be compared and asked if the
    // model should replace its own.
    const auto records = usingListModel.OwnerAvatarDatas();
    Route(UiEvent::OpenUsingItemList);
    Frames(0.5);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(usingListModel.OwnerAvatarDatas(), records);
    EXPECT_FALSE(records.at(0)->IsDisposed()) << "the open list's records were refilled under it";
    EXPECT_EQ(layers->GetAll<Tamsine::UI::CoordView>(LayerType::Middle, SubLayerType::CoordView).size(), 1u);
    EXPECT_FALSE(ScreenInput::Enable);

    CloseList();
    // Three requests were made and the list was closed once. The hold must therefore not be
    // counted per request, or two of them would remain and gestures would stay off.
    EXPECT_TRUE(ScreenInput::Enable);
}

TEST_F(UsingListReactionsTest, AGifTapIsRememberedOnceWithItsToastAndABalloonTapSaysWhatItIs) {
    OpenEditor();
    OpenWithDecorations();
    TapEntry(Entry::Kind::Gif, Gif1);
    EXPECT_EQ(stampModel->StickerHistory(), std::vector<std::string>{Gif1});
    EXPECT_EQ(Toasts(), std::vector<std::string>{CoordUsingListReactions::GiphySavedToast});
    // The same GIF again: still one entry in the history, and no second toast behind the first.
    TapEntry(Entry::Kind::Gif, Gif1);
    EXPECT_EQ(stampModel->StickerHistory(), std::vector<std::string>{Gif1});
    EXPECT_EQ(layers->TopToastQueueCount(), 1u) << "only the toast on screen";

    // Lets the GIF's toast run out, so that the balloon's is the one toast found below.
    Frames(2.0);
    TapEntry(Entry::Kind::Balloon, BalloonKey);
    EXPECT_EQ(Toasts(), std::vector<std::string>{CoordUsingListReactions::BalloonToast});
    EXPECT_EQ(stampModel->StickerHistory(), std::vector<std::string>{Gif1}) << "a balloon is no sticker";
    // Neither decoration may ask for an item detail; that belongs to taps on item entries.
    EXPECT_TRUE(itemDetailRequests.empty());
    EXPECT_FALSE(ScreenInput::Enable);
    CloseList();
    EXPECT_TRUE(ScreenInput::Enable);
}

// An item detail that takes its time: it opens when the test lets it.
class LateDetailTest : public UsingListReactionsTest {
protected:
    Engine::Task<Tamsine::UI::ItemDetailView*> OpenItemDetail(const std::string& itemId, bool canGotoShop) override {
        // Recorded before the wait, so that a test can count the requests while the detail is
        // still loading.
        itemDetailRequests.emplace_back(itemId, canGotoShop);
        Engine::Task<void> waiting = detailLoaded.GetTask();
        co_await waiting;
        Engine::Task<Tamsine::UI::ItemDetailView*> adding =
            layers->AddAsync<Tamsine::UI::ItemDetailView>(LayerType::Front, SubLayerType::ItemDetail);
        co_return co_await adding;
    }
    Engine::TaskCompletionSource<void> detailLoaded;
};

TEST_F(LateDetailTest, ADetailArrivingOverItsListStaysOneArrivingAfterTheListClosedIsNotShown) {
    struct Case {
        const char* name;
        bool closeFirst;
        bool detailShown;
    };
    for (const Case& c : {Case{"list still open", false, true}, Case{"list closed meanwhile", true, false}}) {
        SCOPED_TRACE(c.name);
        // A source completes once. Keeping the one from the first round would let the second
        // detail through at once, before the list could be closed.
        detailLoaded = Engine::TaskCompletionSource<void>();
        itemDetailRequests.clear();
        // The first round opens the editor and the second goes on with the same one, so the
        // reactions also have to work again after a late detail.
        if (!presenter) OpenEditor();
        Route(UiEvent::OpenUsingItemList);
        Frames(0.5);
        TapEntry(Entry::Kind::Item, Dress1);
        // Taps while the detail loads ask for no second one.
        TapEntry(Entry::Kind::Item, Dress1);
        EXPECT_EQ(itemDetailRequests.size(), 1u);
        EXPECT_TRUE(usingListReactions->ItemDetailOpening());
        if (c.closeFirst) {
            CloseList();
            // Closing gives the gestures back at once, without waiting for the detail that is
            // still loading.
            EXPECT_TRUE(ScreenInput::Enable);
        }
        // Lets the pending detail arrive. Over an open list it stays; after the list has closed it
        // must not remain on the front layer.
        detailLoaded.SetResult();
        Frames(0.5);
        EXPECT_FALSE(usingListReactions->ItemDetailOpening());
        EXPECT_EQ(OpenDetail() != nullptr, c.detailShown);
        // Clears the front layer for the next round. The list is closed below just in the round
        // that left it open.
        if (Tamsine::UI::ItemDetailView* detail = OpenDetail()) detail->Dispose();
        Frames(0.2);
        if (View()) CloseList();
        EXPECT_TRUE(ScreenInput::Enable);
    }
}

TEST_F(UsingListReactionsTest, EndingTheReactionsWhileTheListIsUpOrStillLoadingSwitchesTheHubBackOn) {
    OpenEditor();
    OpenWithDecorations();
    ASSERT_NE(View(), nullptr);
    ASSERT_FALSE(ScreenInput::Enable);
    // The list stays up, but its closing will no longer be heard, so the hold has to be released
    // right here.
    usingListReactions->Dispose();
    EXPECT_TRUE(ScreenInput::Enable);
    // Ended, it reacts to nothing more and opens nothing.
    TapEntry(Entry::Kind::Balloon, BalloonKey);
    EXPECT_TRUE(Toasts().empty());
    usingListPresenter->Dispose();
    Frames(0.5);
    Await(usingListReactions->OpenAsync(false, LayerType::Middle));
    EXPECT_TRUE(ScreenInput::Enable);
    EXPECT_EQ(View(), nullptr);

    // Gone while the list still loads.
    usingListReactions = std::make_unique<CoordUsingListReactions>(*usingListPresenter, CoordUsingListReactions::Services{});
    auto opening = usingListReactions->OpenAsync(false, LayerType::Middle);
    // The gestures go off as soon as the opening starts, not when the list appears; that is why
    // destroying the reactions during the load has to undo it.
    EXPECT_FALSE(ScreenInput::Enable);
    usingListReactions.reset();
    EXPECT_TRUE(ScreenInput::Enable);
    // The task outlives the reactions. Running it to its end must not use the destroyed object or
    // switch the gestures off again.
    Await(std::move(opening));
    EXPECT_TRUE(ScreenInput::Enable);
}

TEST_F(UsingListReactionsTest, AnOpeningThatShowsNoListGivesTheHubBack) {
    OpenEditor();
    // Another list is already on the layer: this opening shows none, and nothing will close.
    auto* other = Await(layers->AddAsync<Tamsine::UI::CoordView>(LayerType::Middle, SubLayerType::CoordView));
    ASSERT_NE(other, nullptr);
    Await(usingListReactions->OpenAsync(false, LayerType::Middle));
    EXPECT_EQ(View(), nullptr);
    // The closing of the shown list is what usually ends the hold, so here OpenAsync itself has to
    // end it before its task completes.
    EXPECT_TRUE(ScreenInput::Enable);
    EXPECT_FALSE(usingListReactions->HoldsGestures());
    other->Dispose();
}

}  // namespace
}  // namespace CoordPresenterTesting
