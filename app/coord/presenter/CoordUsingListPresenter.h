#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/define/LayerType.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
}

namespace Tamsine::Master {
class IItemMaster;
}

namespace Tamsine::UI {
class CoordView;
}

namespace Tamsine::CoordUsingList {

// Renders the avatars' heads of the model and opens the items-used list (CoordView) over it;
// forwards the list's taps and its closing.
class CoordUsingListPresenter {
public:
    // The layers and the item master are borrowed for the presenter's life.
    CoordUsingListPresenter(Engine::Guid id, LayerHandler* layerHandler, const Master::IItemMaster* itemMaster,
                            CoordUsingListModel& model);
    ~CoordUsingListPresenter();
    CoordUsingListPresenter(const CoordUsingListPresenter&) = delete;
    CoordUsingListPresenter& operator=(const CoordUsingListPresenter&) = delete;

    // Starts the missing head renderings without waiting for them and opens the list on `layer`
    // unless one is open there.
    Engine::Task<void> OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken token = {});

    // (item id, canGotoShop) of an item tap.
    Engine::Rx::Observable<std::pair<std::string, bool>> ItemSelectObs() const { return itemSelectSubject; }
    Engine::Rx::Observable<std::string> GiphySelectObs() const { return giphySelectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BalloonSelectObs() const { return balloonSelectSubject; }
    // The list started closing.
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObs() const { return closeSubject; }

    const Engine::Guid& Id() const { return id; }
    CoordUsingListModel& Model() { return model; }
    // The list of the current opening, or null.
    UI::CoordView* View() const;
    // Head renderings started and not yet ended.
    int RenderingCount() const { return *rendering; }

    // Closes the list and cancels the head renderings.
    void Dispose();

private:
    static Engine::Task<void> RenderHead(std::shared_ptr<CoordUsingListAvatarData> record, Engine::CancellationToken token,
                                         std::shared_ptr<int> rendering);

    Engine::Guid id;
    LayerHandler* layerHandler = nullptr;
    const Master::IItemMaster* itemMaster = nullptr;
    CoordUsingListModel& model;
    std::shared_ptr<Engine::CompositeDisposable> opening;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<int> rendering = std::make_shared<int>(0);
    Engine::ObjectRef<UI::CoordView> view;
    Engine::Rx::Subject<std::pair<std::string, bool>> itemSelectSubject;
    Engine::Rx::Subject<std::string> giphySelectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> balloonSelectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closeSubject;
};

}  // namespace Tamsine::CoordUsingList
