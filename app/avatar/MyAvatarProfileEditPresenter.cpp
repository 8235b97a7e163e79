/*
 * Holds what the profile screens share and ends the collected subscriptions through a single
 * Dispose, which the destructor also calls for owners that never do.
 */
#include "app/avatar/MyAvatarProfileEditPresenter.h"

#include <utility>

#include "app/avatar/MyAvatarProfileEditModel.h"

namespace Tamsine {

MyAvatarProfileEditPresenter::MyAvatarProfileEditPresenter(std::string sceneId,
                                                           std::shared_ptr<MyAvatarProfileEditModel> model,
                                                           LayerHandler& layerHandler,
                                                           std::shared_ptr<AvatarInfoService> avatarInfoService)
    : sceneId(std::move(sceneId)),
      model(std::move(model)),
      layerHandler(layerHandler),
      avatarInfoService(std::move(avatarInfoService)) {}

MyAvatarProfileEditPresenter::~MyAvatarProfileEditPresenter() { Dispose(); }

// Ends only the collected disposables; the model, facade and service stay reachable through their
// getters until destruction.
void MyAvatarProfileEditPresenter::Dispose() { disposables.Dispose(); }

}  // namespace Tamsine
