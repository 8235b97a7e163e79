#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "app/scenes/ISceneHandler.h"
#include "app/secondtrial/SecondTrialModel.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
class TemporaryData;
class ThumbTextureFactory;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
}  // namespace Tamsine

namespace Tamsine::SecondTrial {

class SecondTrialPresenter;

// What the second-avatar introduction takes from the scene that starts it. Everything borrowed
// outlives the start while `isAlive` answers true.
struct SecondTrialHost {
    SecondTrialModel::ClientGetter getClient;
    const User::IReadOnlyAccount& userAccountModel;
    User::UserProfileModel& profileModel;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    // Only ids it knows, of the right kind, reach the preview.
    const Master::IItemMaster& itemMaster;
    Tamsine::TemporaryData& temporaryData;
    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    ThumbTextureFactory& thumbFactory;
    // Takes the model and then the presenter for the host's lifetime (disposed with it).
    std::function<void(std::unique_ptr<Engine::IDisposable>)> own;
    // False once the host is gone or has moved on; checked after every wait.
    std::function<bool()> isAlive;
};

// The parked added-avatar record is larger than this: dropped.
inline constexpr std::size_t MaxParkedAddAvatarInfoBytes = 64 * 1024;

// The home load's second-avatar steps, for a parked added-avatar record: finds the previous
// post (the record stays parked when there is none), takes the record out and decodes it
// (dropped with a warning when it does not parse), prepares the preview and opens the screen.
// True when the screen was opened and the host should end its load there; false to go on as
// usual (also when no record is parked, or the host went away meanwhile).
Engine::Task<bool> StartSecondTrialAsync(SecondTrialHost host, SceneArgs args,
                                         Engine::CancellationToken cancellation = {});

}  // namespace Tamsine::SecondTrial
