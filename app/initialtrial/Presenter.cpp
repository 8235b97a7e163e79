/*
 * Opens the list of trial shops, then the detail of a chosen shop, and passes that shop's cached
 * record to the Coord scene. Selections in the list view start OpenShopDetailAsync, and the detail
 * view's observables lead on to the item detail or to ToCoordScene. The opening work runs in
 * static coroutines that hold a raw presenter pointer and a copy of the shared alive flag, because
 * the presenter can be destroyed while they wait. After a co_await they test that flag before
 * touching self. Subscriptions gather in the shared disposable, which Dispose ends.
 */
#include "app/initialtrial/Presenter.h"

#include <any>
#include <exception>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/initialtrial/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/ListData.h"
#include "app/post/PostThumbInfo.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/parts/Item.h"
#include "app/ui/initialtrial/InitialShopDetailView.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"

namespace Tamsine::InitialTrial {
namespace {

using UI::InitialTrial::InitialShopDetailView;
using UI::InitialTrial::InitialShopView;

// A screen's closing start, for as long as the screen lives.
template <class T>
Engine::Rx::Observable<bool> ClosingStart(T& screen) {
    // False values are filtered out and Take(1) ends the stream at the first true, so a subscriber
    // is told of the closing at most once.
    return Engine::TakeUntilDestroy(screen.ClosingObservable().Where([](bool starting) { return starting; }), screen)
        .Take(1);
}

// Gives null both when the reference no longer yields an object and when the object still exists
// but is already closed.
template <class T>
T* OpenScreen(const Engine::ObjectRef<T>& ref) {
    T* screen = ref.Get();
    return screen && !screen->Closed() ? screen : nullptr;
}

}  // namespace

Presenter::Presenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, Model& model,
                     ThumbTextureFactory& thumbFactory, ItemDetail::ItemDetailService& itemDetailService,
                     SaveData::TrackEventCountAccessor& trackEventCountAccessor)
    : sceneHandler(sceneHandler),
      layerHandler(layerHandler),
      model(model),
      thumbFactory(thumbFactory),
      itemDetailService(itemDetailService),
      trackEventCountAccessor(trackEventCountAccessor) {
    InitialShopView::RegisterTemplate();
    InitialShopDetailView::RegisterTemplate();
}

Presenter::~Presenter() {
    // Dispose has to run while the flag is still true, since it reads the flag to learn whether
    // the presenter went away underneath it. Clearing the flag afterwards stops the coroutines and
    // callbacks that hold a copy.
    Dispose();
    *alive = false;
}

InitialShopView* Presenter::ShopView() const { return OpenScreen(shopView); }
InitialShopDetailView* Presenter::DetailView() const { return OpenScreen(detailView); }

std::string Presenter::ThumbnailId(const std::string& shopName, const std::string& shopId, std::size_t index) {
    // Shop name "Rose", shop id "s1" and index 0 give "Rose_s1_avatar0".
    return shopName + "_" + shopId + "_avatar" + std::to_string(index);
}

// ---- the list

Engine::Task<InitialShopView*> Presenter::OpenShopView() { return OpenShopViewCore(alive, this); }

Engine::Task<InitialShopView*> Presenter::OpenShopViewCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed) co_return nullptr;
    InitialShopView* view = nullptr;
    try {
        Engine::Task<InitialShopView*> adding = self->layerHandler.AddFirstAsync<InitialShopView>(
            LayerType::Back, SubLayerType::IntroThumbListView, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        // A failed opening is only logged; view stays null, and the test below turns that into a
        // null result for the caller.
        Engine::Debug::LogWarning(std::string("The trial shop list did not open: ") + error.what());
    }
    // The flag is tested first: once it is false, self may dangle, and the short circuit keeps
    // self->disposed from being read.
    if (!*live || !view || view->Closed() || self->disposed) co_return nullptr;

    const Engine::ObjectRef<InitialShopView> ref(view);
    self->shopView = ref;
    Engine::CompositeDisposable& keep = *self->disposable;
    // The stored reference is cleared only if it still names this screen, so a late closing of an
    // older list cannot wipe the reference to a newer one.
    keep.Add(ClosingStart(*view).Subscribe([self, live, ref](bool) {
        if (*live && self->shopView == ref) self->shopView = {};
    }));
    Model* shops = &self->model;
    // The row callback reads the model's list anew on each call, because the list may have shrunk
    // since the view got its count. With three shops, index 3 gives null instead of reading past
    // the end. The live flag guards the borrowed model pointer.
    view->Setup(
        [live, shops](int index) -> std::shared_ptr<ItemShop::ListData> {
            if (!*live || index < 0) return nullptr;
            const Model::Shops current = shops->ShopList().Value();
            if (static_cast<std::size_t>(index) >= current.size()) return nullptr;
            return current[static_cast<std::size_t>(index)];
        },
        static_cast<int>(self->model.ShopList().Value().size()));
    keep.Add(Engine::TakeUntilDestroy(view->SelectObservable(), *view).Subscribe([self, live](const std::string& shopId) {
        if (*live && !self->disposed) self->OpenShopDetailAsync(shopId).Forget();
    }));
    // Only the new count is pushed to the view; the rows themselves are still fetched through the
    // callback given to Setup.
    keep.Add(Engine::Rx::Observable<Model::Shops>(self->model.ShopList()).Subscribe([live, ref](const Model::Shops& current) {
        if (InitialShopView* shown = *live ? OpenScreen(ref) : nullptr)
            shown->UpdateCount(static_cast<int>(current.size()));
    }));
    if (!*live || self->disposed) co_return nullptr;
    self->TrackShopViewOpened();
    co_return OpenScreen(ref);
}

void Presenter::TrackShopViewOpened() {
    // With a count of 0 the opening is tracked as StartList and the count becomes 1. Later
    // openings find 1, are tracked as StartReset and leave the count alone.
    if (trackEventCountAccessor.GetCount(UserEvent::StartList) < 1) {
        UserEventTracker::TrackEvent(UserEvent::StartList, "");
        trackEventCountAccessor.IncrementCount(UserEvent::StartList);
    } else {
        UserEventTracker::TrackEvent(UserEvent::StartReset, "");
    }
}

// ---- a shop

Engine::Task<InitialShopDetailView*> Presenter::OpenShopDetailAsync(std::string shopId) {
    return OpenShopDetailCore(alive, this, std::move(shopId));
}

Engine::Task<InitialShopDetailView*> Presenter::OpenShopDetailCore(std::shared_ptr<bool> live, Presenter* self,
                                                                   std::string shopId) {
    if (self->disposed) co_return nullptr;
    Model::Detail loaded;
    {
        Engine::Task<Model::Detail> loading = self->model.LoadDetailAsync(shopId);
        loaded = co_await loading;
    }
    if (!*live || self->disposed) co_return nullptr;
    if (loaded.first == pb::GetShopDetailResponse::CLOSED) {
        // This wait ends once the dialog is up and its button is subscribed, not when the user
        // answers it.
        Engine::Task<void> telling = ShowClosedShopCore(live, self);
        co_await telling;
        co_return nullptr;
    }
    // The local shared pointer keeps the record in existence while the screen is being added,
    // whatever happens to the model's own copy meanwhile.
    const std::shared_ptr<const ShopDetailDisplayModel> record = loaded.second;
    if (!record) co_return nullptr;

    InitialShopDetailView* view = nullptr;
    try {
        Engine::Task<InitialShopDetailView*> adding = self->layerHandler.AddFirstAsync<InitialShopDetailView>(
            LayerType::Back, SubLayerType::IntroDetailView, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The trial shop did not open: ") + error.what());
    }
    if (!*live || !view || view->Closed() || self->disposed) co_return nullptr;

    const Engine::ObjectRef<InitialShopDetailView> ref(view);
    self->detailView = ref;
    Engine::CompositeDisposable& keep = *self->disposable;
    keep.Add(ClosingStart(*view).Subscribe([self, live, ref](bool) {
        if (*live && self->detailView == ref) self->detailView = {};
    }));
    // The pictures render into their records, which the screen follows.
    for (std::size_t i = 0; i < record->modelList.size(); ++i)
        if (const std::shared_ptr<Post::PostThumbInfo>& picture = record->modelList[i].thumbInfo)
            self->thumbFactory.CreateTexture(ThumbnailId(record->shopName, record->shopId, i), picture, true,
                                             self->cts.Token());
    // An entry without a picture is skipped in the loop above but still uses up its index: if only
    // entries 0 and 2 have one, their ids end in avatar0 and avatar2.
    view->Setup(record);
    // The pointer is fetched again through ref because the screen may have closed during Setup;
    // nothing is subscribed on a closed screen.
    if (!*live || !(view = OpenScreen(ref)) || self->disposed) co_return nullptr;
    keep.Add(Engine::TakeUntilDestroy(view->OpenItemDetailObs(), *view).Subscribe([self, live](const std::string& itemId) {
        if (*live && !self->disposed) OpenItemDetailCore(live, self, itemId).Forget();
    }));
    // shopId is captured by copy, since the coroutine and its parameter are gone by the time the
    // user moves on.
    keep.Add(Engine::TakeUntilDestroy(view->NextObs(), *view).Subscribe([self, live, shopId](Engine::Rx::Unit) {
        if (*live && !self->disposed) self->ToCoordScene(shopId);
    }));
    co_return view;
}

Engine::Task<void> Presenter::ShowClosedShopCore(std::shared_ptr<bool> live, Presenter* self) {
    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> adding = self->layerHandler.AddDialog(LayerType::Front, self->disposable);
        dialog = co_await adding;
    }
    if (!*live || !dialog || dialog->Closed() || self->disposed) co_return;
    dialog->AddBody(ClosedShopText).AddPositiveButton(ClosedShopButtonText);
    // The button or a close without it: the list is brought up to date either way.
    Model* shops = &self->model;
    // Take(1) limits the reload to one per dialog. The subscription sits in the presenter's
    // disposable, so after Dispose an answer no longer reloads the list.
    self->disposable->Add(Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog).Take(1).Subscribe([live, shops](std::int32_t) {
        if (*live) shops->LoadListAsync().Forget();
    }));
}

// itemId is taken by value so that it lasts across the wait; the caller's reference belongs to the
// notification that started this.
Engine::Task<void> Presenter::OpenItemDetailCore(std::shared_ptr<bool> live, Presenter* self, std::string itemId) {
    UI::ItemDetailView* view = nullptr;
    {
        Engine::Task<UI::ItemDetailView*> opening = self->itemDetailService.OpenAsync(std::move(itemId), false, false);
        view = co_await opening;
    }
    if (!*live || !view || view->Closed()) co_return;
    // Nothing of the shop's sale, the wish list or the owned count belongs to a trial shop.
    view->HideShopTermText();
    view->HideWishToggle();
    view->HideItemCount();
}

// ---- on to the outfit scene

void Presenter::ToCoordScene(const std::string& shopId) {
    if (disposed) return;
    const std::shared_ptr<const ShopDetailDisplayModel> record = model.GetShopDetail(shopId);
    if (!record) return;
    Coord::Define::CoordSceneParam param;
    param.postType = UI::NewPostType::Avatar;
    param.startEditMode = Coord::EditMode::AvatarOrRoom;
    SceneArgs args;
    args.emplace_back(std::string(Coord::Define::SceneParamNewPost), std::any(std::move(param)));
    // The std::any holds a std::shared_ptr<const ShopDetailDisplayModel>, and the receiving scene
    // must cast to exactly that type. Sharing ownership keeps the record usable after this
    // presenter is gone.
    args.emplace_back(std::string(Coord::Define::InitTrialShopData), std::any(record));
    // The switch may end the home scene and this presenter with it; the counters outlive both.
    SaveData::TrackEventCountAccessor& counts = trackEventCountAccessor;
    sceneHandler.LoadScene(SceneType::Coord, std::move(args));
    // Only the first departure is tracked: a count of 0 sends StartTheme and becomes 1, and later
    // departures send nothing.
    if (counts.GetCount(UserEvent::StartTheme) < 1) {
        UserEventTracker::TrackEvent(UserEvent::StartTheme, "");
        counts.IncrementCount(UserEvent::StartTheme);
    }
}

// ---- the end

void Presenter::Dispose() {
    if (disposed) return;
    // Set before anything is closed, so that a nested Dispose call returns at once and callbacks
    // fired by the closing screens see the presenter as disposed.
    disposed = true;
    // Closing the screens may destroy the presenter. The local copy of the flag can still be read
    // then, while the members below could not be touched.
    const auto live = alive;
    disposable->Dispose();
    if (!*live) return;
    if (!cts.IsCancellationRequested()) cts.Cancel();
    shopView = {};
    detailView = {};
}

}  // namespace Tamsine::InitialTrial
