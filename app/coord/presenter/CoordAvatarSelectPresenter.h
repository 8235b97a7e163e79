#pragma once

#include <memory>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AvatarInfoService;
class LayerHandler;
namespace SaveData {
class CoordPostSettingAccessor;
}
namespace UI::Avatar {
class AvatarSelectListView;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

// Opens the choose-avatar list, one at a time on the Front layer: the user's own avatars, with an
// optional switch to reset the outfit, or avatars the caller gives. It fills and titles the list
// and keeps the reset switch's stored value; what the pick means is the caller's. Main thread.
class CoordAvatarSelectPresenter {
public:
    using Records = std::vector<std::shared_ptr<AvatarInfo>>;

    // The layer handler must outlive the presenter. Without an avatar service the lists have no
    // rows; without a settings store the switch reads off and saves nothing.
    CoordAvatarSelectPresenter(Engine::Guid id, LayerHandler& layerHandler, AvatarInfoService* avatarInfoService,
                               SaveData::CoordPostSettingAccessor* coordPostSettingAccessor);
    ~CoordAvatarSelectPresenter();
    CoordAvatarSelectPresenter(const CoordAvatarSelectPresenter&) = delete;
    CoordAvatarSelectPresenter& operator=(const CoordAvatarSelectPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The open list, filled and titled; null when a choose-avatar list is open already or the
    // list went while its rows loaded.
    Engine::Task<UI::Avatar::AvatarSelectListView*> OpenMyAvatarSelectView(bool isShowResetOption);
    // The given avatars, in their order.
    Engine::Task<UI::Avatar::AvatarSelectListView*> OpenAvatarSelectView(std::vector<AvatarInfoLoadParam> avatars);
    // The stored reset switch; off when nothing is stored.
    bool GetCoordResetOption() const;
    void SaveCoordResetOption(bool isOn);
    // A tap on an opened list's curtain.
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObservable() const { return closeSubject; }
    // Closes any open list.
    void Dispose();

private:
    struct Request;
    static Engine::Task<UI::Avatar::AvatarSelectListView*> OpenCore(std::shared_ptr<bool> alive,
                                                                    CoordAvatarSelectPresenter* self,
                                                                    std::shared_ptr<Request> request);

    Engine::Guid id;
    LayerHandler& layerHandler;
    AvatarInfoService* avatarInfoService;
    SaveData::CoordPostSettingAccessor* coordPostSettingAccessor;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::Rx::Subject<Engine::Rx::Unit> closeSubject;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
