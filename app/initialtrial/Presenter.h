#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
namespace ItemDetail {
class ItemDetailService;
}
namespace SaveData {
class TrackEventCountAccessor;
}
namespace UI::InitialTrial {
class InitialShopDetailView;
class InitialShopView;
}  // namespace UI::InitialTrial
}  // namespace Tamsine

namespace Tamsine::InitialTrial {

class Model;

// The first-use shops a new account lands on instead of the feed: the list, a shop's detail and
// the way on to the outfit scene with that shop. Main thread.
class Presenter : public Engine::IDisposable {
public:
    static constexpr const char* ClosedShopText = "既に終了したショップです";
    static constexpr const char* ClosedShopButtonText = "OK";

    // The references are borrowed and must outlive the presenter.
    Presenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, Model& model, ThumbTextureFactory& thumbFactory,
              ItemDetail::ItemDetailService& itemDetailService, SaveData::TrackEventCountAccessor& trackEventCountAccessor);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The list over the model's shops; null when one is open already or the presenter is disposed.
    Engine::Task<UI::InitialTrial::InitialShopView*> OpenShopView();
    // The shop's detail; null when it cannot be loaded, has ended (a dialog says so and the list
    // reloads), or a detail is open already.
    Engine::Task<UI::InitialTrial::InitialShopDetailView*> OpenShopDetailAsync(std::string shopId);
    // Leaves for the outfit scene with the shop's cached record; nothing without one.
    void ToCoordScene(const std::string& shopId);

    // The screens while they are open; null otherwise.
    UI::InitialTrial::InitialShopView* ShopView() const;
    UI::InitialTrial::InitialShopDetailView* DetailView() const;

    // The id a model post's thumbnail is rendered under.
    static std::string ThumbnailId(const std::string& shopName, const std::string& shopId, std::size_t index);

    // Closes the screens and cancels the thumbnail renders.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    static Engine::Task<UI::InitialTrial::InitialShopView*> OpenShopViewCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<UI::InitialTrial::InitialShopDetailView*> OpenShopDetailCore(std::shared_ptr<bool> live,
                                                                                      Presenter* self,
                                                                                      std::string shopId);
    static Engine::Task<void> ShowClosedShopCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<void> OpenItemDetailCore(std::shared_ptr<bool> live, Presenter* self, std::string itemId);
    void TrackShopViewOpened();

    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    Model& model;
    ThumbTextureFactory& thumbFactory;
    ItemDetail::ItemDetailService& itemDetailService;
    SaveData::TrackEventCountAccessor& trackEventCountAccessor;
    Engine::CancellationTokenSource cts;
    // Holds the opened screens and the subscriptions; disposing it closes the screens.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::InitialTrial::InitialShopView> shopView;
    Engine::ObjectRef<UI::InitialTrial::InitialShopDetailView> detailView;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool disposed = false;
};

}  // namespace Tamsine::InitialTrial
