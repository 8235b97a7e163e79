/*
 * Opens the items-used view for the model's current data, renders the missing avatar heads beside
 * it and passes the view's selections and closing on to the presenter's subjects. Each opening
 * owns one composite that holds its render cancellation, its subscriptions and the closing of its
 * view, so disposing that composite ends the whole opening. A new OpenAsync disposes the previous
 * opening first. Code that resumes or is called back later checks the shared `alive` flag before
 * it touches the presenter.
 */
#include "app/coord/presenter/CoordUsingListPresenter.h"

#include <utility>

#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/CoordView.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Tamsine::CoordUsingList {

// The model is held by reference and must outlive the presenter. Without a layer handler OpenAsync
// shows no view, and without an item master lookups give null.
CoordUsingListPresenter::CoordUsingListPresenter(Engine::Guid id, LayerHandler* layerHandler,
                                                 const Master::IItemMaster* itemMaster, CoordUsingListModel& model)
    : id(id), layerHandler(layerHandler), itemMaster(itemMaster), model(model) {}

CoordUsingListPresenter::~CoordUsingListPresenter() {
    Dispose();
    *alive = false;
}

// Gives null once the view has closed, even if the stored handle still reaches it.
UI::CoordView* CoordUsingListPresenter::View() const {
    UI::CoordView* open = view.Get();
    return open && !open->Closed() ? open : nullptr;
}

void CoordUsingListPresenter::Dispose() {
    if (!opening) return;
    // Taken first: closing the view reports back into this presenter.
    std::shared_ptr<Engine::CompositeDisposable> previous = std::move(opening);
    // `opening` is already empty, so a nested Dispose returns early, while the local pointer keeps
    // the composite alive until it has finished.
    previous->Dispose();
}

// Touches no member of the presenter: record, token and counter come in by value, so a render can
// finish after the presenter is gone.
Engine::Task<void> CoordUsingListPresenter::RenderHead(std::shared_ptr<CoordUsingListAvatarData> record,
                                                       Engine::CancellationToken token, std::shared_ptr<int> rendering) {
    // Counts the renders in progress; the matching decrement is at the end.
    ++*rendering;
    auto creator = std::make_shared<ThumbnailCreator>(false);
    try {
        auto rendered = creator->CreateThumbnailTextureAsync({record->thumbnailCreateParameter},
                                                             ThumbnailCreator::ThumbnailType::Head,
                                                             ThumbnailCreator::ImageType::Jpg, Engine::Color::white(), token);
        ThumbnailCreator::TexturePtr texture = co_await rendered;
        if (texture) {
            // The texture may arrive after the list was closed or the record disposed. No one
            // would take it over then, so it is destroyed here.
            if (token.IsCancellationRequested() || record->IsDisposed())
                Engine::Object::Destroy(texture.get());
            else
                record->avatarHeadThumbnail.SetValue(texture);
        }
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        // Each head renders in its own task, so a failure costs that one picture. Cancellation is
        // caught separately above and isn't logged.
        Engine::Debug::LogWarning(std::string("An avatar head of the items-used list did not render: ") + error.what());
    }
    // Reached after success, cancellation and a logged error alike.
    creator->Dispose();
    --*rendering;
}

Engine::Task<void> CoordUsingListPresenter::OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken token) {
    Dispose();
    auto current = std::make_shared<Engine::CompositeDisposable>();
    // The local `current` still names this opening after the wait, when `opening` may be empty or
    // belong to a newer one.
    opening = current;
    auto source = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token}));
    // Capturing `source` keeps it alive as long as the opening can still cancel it.
    current->Add(Engine::Disposable::Create([source] {
        if (!source->IsCancellationRequested()) source->Cancel();
    }));
    const Engine::CancellationToken renderToken = source->Token();

    std::vector<CoordUsingListModel::AvatarData> records = model.OwnerAvatarDatas();
    const auto& origins = model.OriginAvatarDatas();
    records.insert(records.end(), origins.begin(), origins.end());
    // Heads that are already there are kept: of three records with one rendered, two renders
    // start. They aren't awaited, so the view can open before they finish.
    for (const CoordUsingListModel::AvatarData& record : records)
        if (record && !record->IsDisposed() && !record->avatarHeadThumbnail.Value())
            RenderHead(record, renderToken, rendering).Forget();

    if (!layerHandler) co_return;
    const std::shared_ptr<bool> living = alive;
    auto adding = layerHandler->AddFirstAsync<UI::CoordView>(layer, SubLayerType::CoordView, current);
    UI::CoordView* made = co_await adding;
    // Has to come before any use of a member, since the presenter may have been destroyed during
    // the wait.
    if (!*living || !made) co_return;
    if (current->IsDisposed()) {
        // The opening was replaced or the presenter disposed while the view loaded.
        if (!made->Closed()) made->Close(true);
        co_return;
    }
    view = Engine::ObjectRef<UI::CoordView>(made);

    // The lookup captures this pointer instead of the presenter, so the view can use it
    // independently; the item master must outlive the view.
    const Master::IItemMaster* items = itemMaster;
    made->Setup(model.OwnerAvatarDatas(), model.OriginAvatarDatas(), model.Room(), model.Deco(), model.UseBannedDeco(),
                model.IsShopPost(), [items](const std::string& itemId) -> UI::CoordView::MasterData {
                    return items ? items->GetOrDefault(itemId) : nullptr;
                });

    auto* self = this;
    // `canGotoShop` is fixed for this opening and goes out with each selected id.
    current->Add(Engine::TakeUntilDestroy(made->SelectObs(), *made).Subscribe([self, living, canGotoShop](const std::string& itemId) {
        if (*living) self->itemSelectSubject.OnNext({itemId, canGotoShop});
    }));
    current->Add(Engine::TakeUntilDestroy(made->SelectGiphyObs(), *made).Subscribe([self, living](const std::string& url) {
        if (*living) self->giphySelectSubject.OnNext(url);
    }));
    current->Add(Engine::TakeUntilDestroy(made->SelectBalloonObs(), *made).Subscribe([self, living](const Engine::Rx::Unit&) {
        if (*living) self->balloonSelectSubject.OnNext({});
    }));
    // Only a value of true is passed on as a close.
    current->Add(Engine::TakeUntilDestroy(made->ClosingObservable(), *made).Subscribe([self, living](const bool& closing) {
        if (closing && *living) self->closeSubject.OnNext({});
    }));
    // Last, so its closing is no longer reported when an opening ends.
    const Engine::ObjectRef<UI::CoordView> ref(made);
    // Holds a handle, not the raw pointer, because the view may be destroyed before the opening
    // ends.
    current->Add(Engine::Disposable::Create([ref] {
        if (UI::CoordView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    }));
}

}  // namespace Tamsine::CoordUsingList
