#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
namespace Master {
class WebUrlRepository;
}
}  // namespace Tamsine

namespace Tamsine::Present {

class Model;

// The present screen for one user, its confirmation and the dialog on when presents can be sent.
// Main thread.
class Presenter {
public:
    using Profile = std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>;

    // Whom the open present screen is for.
    struct Target {
        std::string mid;
        std::string userName;
        bool isDirectBuy = false;
    };

    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, Model& model, const Master::WebUrlRepository* webUrl);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the present screen for `mid`; one open for another user is closed first. An empty mid
    // opens nothing.
    Engine::Task<void> Open(std::string mid, std::string userName, bool isDirectBuy);
    // The confirmation of sending `itemId` to `mid`.
    void OpenConfirm(std::string mid, std::string itemId);
    // The dialog that explains when presents can be sent to `profile`.
    void OpenInfoDialog(Profile profile);
    // Closes the present screen and its confirmation.
    void Close();

    // The present screen's requests; each is published only while it is open.
    void RequestSelect(const PresentSendDisplayInfo& info);
    void RequestFanJoin(Profile profile);
    void RequestCloseItemDetail();

    bool IsOpen() const { return target.has_value(); }
    const std::optional<Target>& Opened() const { return target; }
    // (mid, item id) of the open confirmation.
    const std::optional<std::pair<std::string, std::string>>& OpenedConfirm() const { return confirm; }
    const Profile& InfoDialogProfile() const { return infoDialogProfile; }

    // The present chosen to send.
    Engine::Rx::Observable<PresentSendDisplayInfo> SelectObs() const { return selectSubject; }
    // A profile whose fan club is to be joined.
    Engine::Rx::Observable<Profile> FanJoinObs() const { return fanJoinSubject; }
    // The item detail over the present screen is to close.
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObs() const { return closeSubject; }
    // Fires each time the present screen closes (Close, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes and ends every stream.
    void Dispose();

private:
    Engine::Guid id;
    LayerHandler* layer;
    Model& model;
    const Master::WebUrlRepository* webUrl;
    std::optional<Target> target;
    std::optional<std::pair<std::string, std::string>> confirm;
    Profile infoDialogProfile;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Rx::Subject<PresentSendDisplayInfo> selectSubject;
    Engine::Rx::Subject<Profile> fanJoinSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
};

}  // namespace Tamsine::Present
