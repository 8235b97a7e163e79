#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "app/define/SceneType.h"
#include "app/scenes/ISceneHandler.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Brivel::Asset {
class LoadException;
}
namespace Brivel::Net {
class GrpcClientException;
}

namespace Tamsine {

class LayerHandler;
class NetworkHandler;
class SceneHandler;

namespace Master {
class WebUrlRepository;
}
namespace UI {
class DialogLayer;
}

// Turns the failures no feature handles itself into modal dialogs on the System layer and carries
// out the user's answer: go on, retry the failed call, drop every pending call, or go back to the
// title scene. While a dialog about a server call is open the RPC queue is paused. Dialogs are
// not de-duplicated, and the pause is one flag: answering the top one of two stacked call-error
// dialogs lifts it while the lower one is still open. Main thread only.
class ApplicationErrorProcessor {
public:
    using ErrorPointer = std::shared_ptr<const Brivel::Net::GrpcClientException>;

    // Server message codes, compared as exact strings.
    static constexpr std::string_view PartMaintenance = "PartMaintenance";
    static constexpr std::string_view FullMaintenance = "FullMaintenance";
    static constexpr std::string_view TokenExpire = "RequireRefreshAccessToken";
    static constexpr std::string_view Transferred = "AccountAlreadyTransferred";
    static constexpr std::string_view AccountSuspended = "AccountSuspended";
    static constexpr std::string_view AccountLimitExceeded = "AccountExceedSignUpRate";
    static constexpr std::string_view DeviceSuspended = "DeviceSuspended";
    static constexpr std::string_view CommonError = "CommonError";
    // The title scene's argument that skips its automatic sign-in.
    static constexpr const char* MaintenanceCheckArgument = "maintenance_check";

    // The session's queue controls, as the processor uses them.
    class IRequestControl {
    public:
        virtual ~IRequestControl() = default;
        virtual void PauseRequest(bool pause) = 0;
        virtual void ResumeError(std::uint64_t requestId) = 0;
        virtual void ClearRequest() = 0;
    };
    // The scene switcher, as the processor uses it.
    class ISceneControl {
    public:
        virtual ~ISceneControl() = default;
        virtual SceneType CurrentType() const = 0;
        // The current scene at once, then each change.
        virtual Engine::Rx::Observable<SceneType> ChangedObservable() const = 0;
        virtual void LoadScene(SceneType sceneType, SceneArgs args) = 0;
        virtual void ForceLoadScene(SceneType sceneType, SceneArgs args) = 0;
    };

    // The collaborators must outlive the processor (or its Dispose).
    ApplicationErrorProcessor(NetworkHandler& network, SceneHandler& scene, LayerHandler& layer,
                              const Master::WebUrlRepository& webUrlRepository);
    // The same over other forms of the session's queue and of the switcher (a tool's recorders).
    ApplicationErrorProcessor(std::unique_ptr<IRequestControl> network, std::unique_ptr<ISceneControl> scene,
                              LayerHandler& layer, const Master::WebUrlRepository& webUrlRepository);
    ~ApplicationErrorProcessor();
    ApplicationErrorProcessor(const ApplicationErrorProcessor&) = delete;
    ApplicationErrorProcessor& operator=(const ApplicationErrorProcessor&) = delete;

    // Each returns at once; its dialog opens on a later frame. A null error is ignored.
    void OnNetworkControllableError(ErrorPointer e);
    void OnNetworkSystemError(ErrorPointer e);
    void OnAssetLoadError(const Brivel::Asset::LoadException& error);
    void OnUnobservedTaskException(std::exception_ptr e);
    // A full maintenance learnt by other means than a failed call.
    void OnFullMaintenance();

    // One event each time the user asks for support from a suspension dialog.
    Engine::Rx::Observable<Engine::Rx::Unit> InquiryObservable() const;

    // Ends the inquiry stream. Dialogs still open stay, but answering them does nothing any more,
    // and later errors open none: the services they would act on are going too.
    void Dispose();

    // The collaborators and the inquiry stream, shared with the dialogs' pending reactions so
    // that they can tell whether the processor still lives. Opaque outside its source.
    struct Core;

private:
    std::shared_ptr<Core> core;
};

}  // namespace Tamsine
