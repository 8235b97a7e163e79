#pragma once

#include <memory>
#include <string>

#include "engine/rx/Disposable.h"

namespace Tamsine {

class AvatarInfoService;
class LayerHandler;
class MyAvatarProfileEditModel;

// What the profile screens share to rename the user's avatars: the scene's rename model, the
// screen facade and the avatar info service. It drives nothing itself; disposing it ends what it
// holds.
class MyAvatarProfileEditPresenter {
public:
    // The facade is borrowed; the model and the service are shared with the scene.
    MyAvatarProfileEditPresenter(std::string sceneId, std::shared_ptr<MyAvatarProfileEditModel> model,
                                 LayerHandler& layerHandler, std::shared_ptr<AvatarInfoService> avatarInfoService);
    ~MyAvatarProfileEditPresenter();

    const std::string& SceneId() const { return sceneId; }
    MyAvatarProfileEditModel& Model() const { return *model; }
    LayerHandler& Layers() const { return layerHandler; }
    AvatarInfoService& InfoService() const { return *avatarInfoService; }
    Engine::CompositeDisposable& Disposables() { return disposables; }

    void Dispose();

private:
    std::string sceneId;
    std::shared_ptr<MyAvatarProfileEditModel> model;
    LayerHandler& layerHandler;
    std::shared_ptr<AvatarInfoService> avatarInfoService;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine
