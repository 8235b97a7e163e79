// The trial list and a trial shop opened by the presenter over the local server: tracking, the
// thumbnails asked for, the ended shop's dialog and the way on to the outfit scene.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/Define.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/initialtrial/InitialShopDetailView.h"
#include "app/ui/initialtrial/InitialShopListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "app/ui/parts/Item.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ui/NativeText.h"
#include "tests/app/initialtrial/InitialTrialFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace InitialTrialTesting {

using Tamsine::UI::InitialTrial::InitialShopDetailView;
using Tamsine::UI::InitialTrial::InitialShopView;
using Tamsine::Coord::Define;

class InitialTrialPresenterTest : public InitialTrialFixture {
protected:
    // Loads the list before opening, because OpenShopView shows what the model holds and does not
    // need a load to have run. The result is null when a list is already open.
    InitialShopView* OpenList() {
        Wait(model->LoadListAsync());
        InitialShopView* view = Wait(presenter->OpenShopView());
        Settle(3);
        return view;
    }
    // The result is null when no screen was opened, be it for a missing record, an ended shop or a
    // detail that is already up.
    InitialShopDetailView* OpenShop(const std::string& shopId) {
        InitialShopDetailView* view = Wait(presenter->OpenShopDetailAsync(shopId));
        Settle(3);
        return view;
    }
    // A tap after the buttons' repeat guard has passed.
    void Tap(Engine::Button* button) {
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }
    // Looks only at the direct children of the content root and passes over those already marked
    // for destruction, which can still hang in the tree. Null means that the dialog has no live
    // button there.
    Tamsine::UI::ExButton* FirstDialogButton(Tamsine::UI::DialogLayer& dialog) {
        for (Engine::Transform* child : dialog.contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed())
                if (auto* button = child->GetComponent<Tamsine::UI::ExButton>()) return button;
        return nullptr;
    }
};

// Opening does not depend on loaded shops, but only one list may be up: the second call gives null
// and leaves the first view in place.
TEST_F(InitialTrialPresenterTest, AnEmptyListStillOpensAndASecondListDoesNot) {
    // No load yet: the list is empty.
    InitialShopView* view = Wait(presenter->OpenShopView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->ShopView(), view);
    EXPECT_EQ(Wait(presenter->OpenShopView()), nullptr);
    // Only the first opening was tracked.
    EXPECT_EQ(CountOf(UserEvent::StartList) + CountOf(UserEvent::StartReset), 1);
}

// The choice hangs on the StartList count in the local database, which outlives model and
// presenter. At 0 the opening is sent as StartList and counted; from then on each opening is sent
// as StartReset.
TEST_F(InitialTrialPresenterTest, TheFirstListEverIsTrackedAsStartListAndEveryLaterOneAsStartReset) {
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_EQ(events, (std::vector<UserEvent>{UserEvent::StartList}));
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::StartList), 1);
    // The next home visits build a fresh model and presenter.
    for (int visit = 0; visit < 2; ++visit) {
        // The presenter was built on the current model, so it is dropped before that model is
        // replaced.
        presenter.reset();
        Settle(3);
        model = MakeModel();
        presenter = MakePresenter(*model);
        ASSERT_NE(OpenList(), nullptr);
    }
    EXPECT_EQ(events, (std::vector<UserEvent>{UserEvent::StartList, UserEvent::StartReset, UserEvent::StartReset}));
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::StartList), 1);
    // StartReset was sent twice but its stored count stays 0, as only the first list needs
    // remembering.
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::StartReset), 0);
}

// Follows one shop from the request through its thumbnails and tiles to closing and reopening. The
// single detail request serves all of it, because the record stays in the model when the view
// goes.
TEST_F(InitialTrialPresenterTest, AShopOpensOnceFromOneRequestWithItsThumbnailsAskedForInOrder) {
    ASSERT_NE(OpenList(), nullptr);
    InitialShopDetailView* view = OpenShop("t1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->DetailView(), view);
    const auto record = model->GetShopDetail("t1");
    ASSERT_NE(record, nullptr);
    // Thumbnails are asked for on their own after the view has opened, so the test waits for all
    // three before it compares them.
    ASSERT_TRUE(Until([&] { return rendered.size() == 3; }));
    // A name is the ThumbnailId of shop name, shop id and post index, followed by the thumbId of
    // the post. The first one thus begins with "Spring_t1_avatar0_". The index in the name also
    // proves the order of asking.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rendered[i], "Spring_t1_avatar" + std::to_string(i) + "_" + record->modelList[i].thumbInfo->thumbId) << i;
    EXPECT_EQ(TrialPresenter::ThumbnailId("Spring", "s1", 0), "Spring_s1_avatar0");
    // The record keeps the repeated item; the screen shows one tile per id.
    EXPECT_EQ(IdsOf(record->avatarDataList), (std::vector<std::string>{"A", "A", "F", "B"}));
    // Avatar items come before room items, each id at the place where it first occurs: A, A, F, B
    // and S become A, F, B, S.
    EXPECT_EQ(view->ItemOrder(), (std::vector<std::string>{"A", "F", "B", "S"}));

    // A second opening while the first is up opens nothing and asks nothing.
    EXPECT_EQ(OpenShop("t1"), nullptr);
    EXPECT_EQ(Calls(DetailMethod), 1u);
    // Closed with the back key, the shop opens again from the cache.
    view->Close(false);
    // The close needs some time to finish; only then does the presenter have no detail view and
    // let the shop open again.
    Settle(30);
    EXPECT_EQ(presenter->DetailView(), nullptr);
    ASSERT_NE(OpenShop("t1"), nullptr);
    EXPECT_EQ(Calls(DetailMethod), 1u);
}

TEST_F(InitialTrialPresenterTest, TappingAListCellOpensItsShop) {
    InitialShopView* list = OpenList();
    ASSERT_NE(list, nullptr);
    Tamsine::UI::InitialTrial::InitialShopListItem* spring = nullptr;
    const auto findSpring = [&] {
        // The cells are looked up anew on each try, as they may not exist or have their name yet
        // right after the list opens.
        for (auto* cell : list->gameObject()->GetComponentsInChildren<Tamsine::UI::InitialTrial::InitialShopListItem>())
            if (cell->shopNameText && cell->shopNameText->text() == "Spring") spring = cell;
        return spring != nullptr;
    };
    ASSERT_TRUE(Until(findSpring, 60));
    Tap(spring->button.Get());
    // A tap hands back no task to wait for, so the test watches for the view itself.
    ASSERT_TRUE(Until([&] { return presenter->DetailView() != nullptr; }));
    EXPECT_NE(model->GetShopDetail("t1"), nullptr);
    EXPECT_EQ(Calls(DetailMethod), 1u);
}

// For these two shops the model answers NONE. Unlike CLOSED, that brings up no dialog, and no
// thumbnail is asked for.
TEST_F(InitialTrialPresenterTest, AShopWithoutModelPostsOrAnswerOpensNothingAndSaysNothing) {
    ASSERT_NE(OpenList(), nullptr);
    for (const char* shopId : {"t2", "nowhere"}) {
        SCOPED_TRACE(shopId);
        EXPECT_EQ(OpenShop(shopId), nullptr);
        EXPECT_EQ(presenter->DetailView(), nullptr);
        EXPECT_TRUE(Dialogs().empty());
    }
    EXPECT_TRUE(rendered.empty());
}

// Two taps on the same ended shop must each ask the server, show the dialog and, once it is
// confirmed, load the list again. A cached record would break the second round, since the shop
// would open or stay silent without a request.
TEST_F(InitialTrialPresenterTest, AnEndedShopSaysSoEveryTimeAndItsAnswerReloadsTheList) {
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_EQ(ListedIds(), (std::vector<std::string>{"t1", "t2", "t3"}));
    // First answered CLOSED with its detail, then (past its end) by the server itself.
    auto closed = std::make_shared<pb::GetShopDetailResponse>();
    closed->set_result(pb::GetShopDetailResponse::CLOSED);
    closed->mutable_shop()->set_shop_id("t3");
    closed->mutable_shop()->add_model_post_list()->add_image_list()->mutable_shop_solo_v2();
    // The server's clock is still before the shop's end in the first round, so CLOSED has to be
    // forced there. The second round gets it from the server.
    server->rpcScript().ForceNextReply(DetailMethod, closed);
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        // Taken anew in each round, so that the wait below can ask for exactly one more list load.
        const std::size_t lists = Calls(ListMethod);
        // The answer does carry a record, yet CLOSED leads to the dialog and never to the detail
        // view.
        EXPECT_EQ(OpenShop("t3"), nullptr);
        EXPECT_EQ(presenter->DetailView(), nullptr);
        ASSERT_EQ(DialogTexts(), (std::vector<std::string>{TrialPresenter::ClosedShopText}));
        Tamsine::UI::DialogLayer* dialog = Dialogs().front();
        Tamsine::UI::ExButton* ok = FirstDialogButton(*dialog);
        ASSERT_NE(ok, nullptr);
        auto* label = ok->gameObject()->GetComponentInChildren<Brivel::UI::NativeText>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), TrialPresenter::ClosedShopButtonText);
        Tap(ok);
        // The request is counted at the server before its answer reaches the model. Without the
        // check on IsLoadingList, the next steps could still see the old list.
        ASSERT_TRUE(Until([&] { return Dialogs().empty() && Calls(ListMethod) == lists + 1 && !model->IsLoadingList(); }));
        // Moves past the end of t3 only after the first round. The reload of the second round
        // therefore no longer lists it, while t1 and t2 remain.
        serverClock->Advance(std::chrono::milliseconds(2 * Hour));
    }
    EXPECT_EQ(Calls(DetailMethod), 2u);
    EXPECT_EQ(model->GetShopDetail("t3"), nullptr);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_TRUE(rendered.empty());
}

// ToCoordScene takes the record from the model's cache, so a shop must have been loaded before it
// does anything. Each call asks for the scene, but StartTheme is sent only while its stored count
// is 0.
TEST_F(InitialTrialPresenterTest, NextLeavesForTheOutfitSceneWithTheNewPostAndTheShopAndTracksTheFirstTimeOnly) {
    ASSERT_NE(OpenList(), nullptr);
    // Without a cached record nothing happens.
    presenter->ToCoordScene("t1");
    EXPECT_TRUE(scenes.loads.empty());
    InitialShopDetailView* view = OpenShop("t1");
    ASSERT_NE(view, nullptr);
    Tap(view->nextButton.Get());
    ASSERT_EQ(scenes.loads.size(), 1u);
    const auto& load = scenes.loads[0];
    EXPECT_EQ(load.type, Tamsine::SceneType::Coord);
    ASSERT_EQ(load.args.size(), 2u);
    EXPECT_EQ(load.args[0].first, Define::SceneParamNewPost);
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The type must
    // match exactly, so whoever reads these arguments has to name the same types.
    const auto* param = std::any_cast<Define::CoordSceneParam>(&load.args[0].second);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->postType, Tamsine::UI::NewPostType::Avatar);
    EXPECT_EQ(param->startEditMode, Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_EQ(param->avatarId, 0);
    EXPECT_TRUE(param->postId.empty());
    EXPECT_EQ(load.args[1].first, Define::InitTrialShopData);
    // The shop travels as a shared_ptr to a const Record, the very one in the cache and not a
    // copy.
    const auto* shop = std::any_cast<std::shared_ptr<const Record>>(&load.args[1].second);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(*shop, model->GetShopDetail("t1"));
    EXPECT_EQ(CountOf(UserEvent::StartTheme), 1);

    presenter->ToCoordScene("t1");
    // The second call loads the scene again; the event and its count both stay at 1.
    EXPECT_EQ(scenes.loads.size(), 2u);
    EXPECT_EQ(CountOf(UserEvent::StartTheme), 1);
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::StartTheme), 1);
}

// Disposing must close the screens that are up, and a detail answer that arrives after its
// presenter is gone must not open one.
TEST_F(InitialTrialPresenterTest, DisposingClosesTheScreensAndLateAnswersOpenNothing) {
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_NE(OpenShop("t1"), nullptr);
    // Held only after the first shop has opened, so that the hold catches just the request of the
    // second presenter.
    Hold(DetailMethod);
    model->Dispose();
    // A fresh model has no cached t1. The load below must therefore go to the server, where it is
    // held.
    model = MakeModel();
    auto second = MakePresenter(*model);
    Engine::Task<InitialShopDetailView*> pending = second->OpenShopDetailAsync("t1");
    presenter->Dispose();
    Settle(30);
    EXPECT_EQ(presenter->ShopView(), nullptr);
    EXPECT_EQ(presenter->DetailView(), nullptr);
    // The layer may have let go of the view or may still keep it; both are fine as long as a kept
    // one is closed.
    EXPECT_TRUE(layers->GetAll<InitialShopView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::IntroThumbListView).empty() ||
                layers->GetAll<InitialShopView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::IntroThumbListView).front()->Closed());
    // The presenter goes while its shop still loads.
    second.reset();
    server->rpcScript().Release(DetailMethod);
    // The task has to complete although its presenter no longer exists; a caller waiting for it
    // gets null instead of hanging.
    ASSERT_TRUE(Until([&] { return pending.IsCompleted(); }));
    EXPECT_EQ(pending.Result(), nullptr);
    Settle(10);
    EXPECT_TRUE(layers->GetAll<InitialShopDetailView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::IntroDetailView).empty() ||
                layers->GetAll<InitialShopDetailView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::IntroDetailView).front()->Closed());
}

}  // namespace InitialTrialTesting

namespace InitialTrialTesting {

// The ended shop's dialog drawn headless over the trial list, its texts read back.
class InitialTrialPicturesTest : public InitialTrialPresenterTest {
protected:
    // The skip comes before the base is set up and leaves this method at once. GoogleTest then
    // omits the test body but still calls TearDown.
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        InitialTrialPresenterTest::SetUp();
        pictures.emplace();
    }
    void TearDown() override {
        // No pictures means that SetUp skipped, so there is nothing of the base to tear down.
        // Otherwise the pictures go first, in reverse order of SetUp.
        if (!pictures) return;
        pictures.reset();
        InitialTrialPresenterTest::TearDown();
    }
    // Also marks that SetUp ran to its end, which TearDown relies on.
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(InitialTrialPicturesTest, TheEndedShopsDialogShowsItsMessageAndOk) {
    ASSERT_NE(OpenList(), nullptr);
    // Past the end of t3 the server answers CLOSED itself, so no forced reply is needed.
    serverClock->Advance(std::chrono::milliseconds(2 * Hour));
    EXPECT_EQ(OpenShop("t3"), nullptr);
    // Gives the dialog time to appear before the picture is taken.
    clock.AdvanceFrames(60);
    ASSERT_EQ(Dialogs().size(), 1u);
    const auto file = ScreenText::NativeTextPictures::Shot("initial_trial_closed_shop_dialog");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(ScreenText::Shows(file, {TrialPresenter::ClosedShopText, TrialPresenter::ClosedShopButtonText}));
}

}  // namespace InitialTrialTesting
