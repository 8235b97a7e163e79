/*
 * Turns network, asset and task failures into dialogs on the System layer and carries out what the
 * user answers. Each entry point filters its input, then starts a detached coroutine that opens a
 * dialog, fills it according to the error and attaches one reaction to its buttons. Network errors
 * pause the requests before the dialog opens, and the reaction lifts the pause. Coroutines and
 * reactions share the Core, which can therefore outlive the processor; its alive flag, cleared by
 * Dispose, tells them to stop.
 */
#include "app/system/ApplicationErrorProcessor.h"

#include <functional>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/WebUrlPage.h"
#include "app/master/WebUrlRepository.h"
#include "app/network/NetworkHandler.h"
#include "app/scenes/SceneHandler.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/core/Object.h"
#include "engine/platform/Browser.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/rx/Disposable.h"
#include "framework/asset/LoadException.h"
#include "framework/net/GrpcClientException.h"

namespace Tamsine {

namespace {

constexpr const char* ErrorTitleOfProcessor = "エラー";
constexpr const char* OkOfProcessor = "OK";
constexpr const char* OfficialXOfProcessor = "公式Xへ";
constexpr const char* NotConnectedOfProcessor = "インターネットに接続されていません";

// Adapts the network handler to the interface the Core works with. The handler is only borrowed.
class SessionRequestControl final : public ApplicationErrorProcessor::IRequestControl {
public:
    explicit SessionRequestControl(NetworkHandler& network) : network(network) {}
    void PauseRequest(bool pause) override { network.PauseRequest(pause); }
    void ResumeError(std::uint64_t requestId) override { network.ResumeError(requestId); }
    void ClearRequest() override { network.ClearRequest(); }

private:
    NetworkHandler& network;
};

// Adapts the scene handler in the same way, also without owning it.
class SwitcherSceneControl final : public ApplicationErrorProcessor::ISceneControl {
public:
    explicit SwitcherSceneControl(SceneHandler& scene) : scene(scene) {}
    SceneType CurrentType() const override { return scene.CurrentType(); }
    Engine::Rx::Observable<SceneType> ChangedObservable() const override { return scene.ChangedObservable(); }
    void LoadScene(SceneType sceneType, SceneArgs args) override { scene.LoadScene(sceneType, std::move(args)); }
    void ForceLoadScene(SceneType sceneType, SceneArgs args) override {
        scene.ForceLoadScene(sceneType, std::move(args));
    }

private:
    SceneHandler& scene;
};

// Accepts null, so the result of an ObjectRef can be passed in unchecked.
bool IsOpenOfProcessor(const UI::DialogLayer* dialog) {
    return dialog && !dialog->Closed();
}

}  // namespace

// State shared by the processor, its running coroutines and the dialogs' reactions. Held by
// shared_ptr, so code that resumes after the processor has gone can still read `alive`. The two
// controls are owned, while the layer handler and the address repository are borrowed.
struct ApplicationErrorProcessor::Core {
    // What one answer does; the index is the button's, -1 when closed without one.
    using Reaction = std::function<void(const std::shared_ptr<Core>&, std::int32_t)>;

    Core(std::unique_ptr<IRequestControl> network, std::unique_ptr<ISceneControl> scene, LayerHandler& layer,
         const Master::WebUrlRepository& webUrlRepository)
        : network(std::move(network)), scene(std::move(scene)), layer(layer), webUrlRepository(webUrlRepository) {}

    std::unique_ptr<IRequestControl> network;
    std::unique_ptr<ISceneControl> scene;
    LayerHandler& layer;
    const Master::WebUrlRepository& webUrlRepository;
    Engine::Rx::Subject<Engine::Rx::Unit> inquirySubject;
    // False once the processor is disposed: its collaborators may be going.
    bool alive = true;

    // Every pending call dropped and the pause lifted: the first step of most answers. Each step
    // may run code that ends the processor, so each looks again.
    void ClearAndResume() {
        if (!alive) return;
        // Clearing comes before lifting the pause, so the dropped calls are gone by the time
        // requests may flow again.
        network->ClearRequest();
        if (!alive) return;
        network->PauseRequest(false);
    }
    // Requests Title even when it is already the current scene, unlike CheckReturnToTitle, and can
    // pass arguments to it.
    void LoadTitle(SceneArgs args = {}) {
        if (alive) scene->LoadScene(SceneType::Title, std::move(args));
    }
    // On Title this does nothing, so answering an error there does not load the scene again.
    void CheckReturnToTitle() {
        if (alive && scene->CurrentType() != SceneType::Title) scene->ForceLoadScene(SceneType::Title, {});
    }
    void OpenOfficialX() const {
        std::string url;
        // An unknown or empty address opens nothing.
        if (alive && webUrlRepository.TryGet(WebUrlPage::OfficialX, url) && !url.empty())
            Engine::Platform::Browser::Instance().OpenURL(url);
    }
    void PublishInquiry() {
        if (alive && !inquirySubject.IsDisposed()) inquirySubject.OnNext(Engine::Rx::Unit{});
    }
};

namespace {

using Core = ApplicationErrorProcessor::Core;

// A new dialog on the System layer; null when none could be shown or the processor went.
Engine::Task<UI::DialogLayer*> OpenDialogOfProcessor(std::shared_ptr<Core> core) {
    Engine::ObjectRef<UI::DialogLayer> dialog;
    {
        // The inner scope destroys the task object before its result is examined.
        Engine::Task<UI::DialogLayer*> adding = core->layer.AddDialog(LayerType::System);
        dialog = co_await adding;
    }
    if (!IsOpenOfProcessor(dialog.Get())) co_return nullptr;
    // The processor may have been disposed during the wait, so the flag is read again although the
    // entry points checked it before starting.
    if (!core->alive) {
        // Nobody is left to fill or answer it.
        dialog->Dispose();
        co_return nullptr;
    }
    co_return dialog.Get();
}

// Runs the reaction on the dialog's first button event, while the processor lives. The
// subscription ends with the dialog.
void ReactOfProcessor(UI::DialogLayer& dialog, const std::shared_ptr<Core>& core, Core::Reaction reaction) {
    // Take(1) lets a quick second tap do nothing. The flag is tested when the answer comes, not
    // when the dialog is filled, and the captured core stays in memory for as long as the
    // subscription holds it.
    dialog.ButtonObs().Take(1).Subscribe([core, reaction = std::move(reaction)](std::int32_t index) {
        if (core->alive) reaction(core, index);
    });
}

// The default answer. It ignores the index, so pressing OK and closing without a button have the
// same effect.
void ClearAndReturnOfProcessor(const std::shared_ptr<Core>& core, std::int32_t) {
    core->ClearAndResume();
    core->CheckReturnToTitle();
}

// Words the dialog and picks the follow-up by message code. Both parameters are taken by value, so
// they live in the coroutine across the wait for the dialog.
Engine::Task<void> ControllableErrorOfProcessor(std::shared_ptr<Core> core, ApplicationErrorProcessor::ErrorPointer e) {
    // Comes before the dialog is requested, so the pause already holds while it opens and waits
    // for an answer.
    core->network->PauseRequest(true);
    Engine::Task<UI::DialogLayer*> opening = OpenDialogOfProcessor(core);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return;
    const std::string& code = e->MessageCode();
    if (code == ApplicationErrorProcessor::Transferred || code == ApplicationErrorProcessor::AccountLimitExceeded) {
        // The error's own message is shown here, and any answer, including closing without a
        // button, drops the pending calls and loads Title.
        dialog->AddTitle(ErrorTitleOfProcessor).AddBody(e->Message()).AddPositiveButton(OkOfProcessor);
        ReactOfProcessor(*dialog, core, [](const std::shared_ptr<Core>& c, std::int32_t) {
            c->ClearAndResume();
            c->LoadTitle();
        });
    } else if (code == ApplicationErrorProcessor::AccountSuspended ||
               code == ApplicationErrorProcessor::DeviceSuspended) {
        dialog->AddTitle(ErrorTitleOfProcessor).AddBody(e->Message()).AddPositiveButton("サポート");
        ReactOfProcessor(*dialog, core, [](const std::shared_ptr<Core>& c, std::int32_t) {
            c->ClearAndResume();
            // Published before Title is requested. A subscriber may dispose the processor at this
            // point, in which case LoadTitle does nothing.
            c->PublishInquiry();
            c->LoadTitle();
        });
    } else if (code == ApplicationErrorProcessor::PartMaintenance ||
               code == ApplicationErrorProcessor::FullMaintenance) {
        // Kept as a bool for the reaction, because `code` is a local reference of this coroutine,
        // which has finished by the time a button is pressed.
        const bool full = code == ApplicationErrorProcessor::FullMaintenance;
        dialog->AddTitle("メンテナンス中")
            .AddBody("完了予定など詳しい情報は\n公式Xからご確認ください")
            .AddPositiveButton(OfficialXOfProcessor)
            .AddPositiveButton("閉じる");
        ReactOfProcessor(*dialog, core, [full](const std::shared_ptr<Core>& c, std::int32_t index) {
            c->ClearAndResume();
            // Only full maintenance leaves the current scene. With full maintenance and button 0,
            // the calls are dropped, Title is requested with the check argument, and then the
            // browser opens. With partial maintenance and button 1, the calls are dropped and the
            // user stays where they are.
            if (full) c->LoadTitle({{ApplicationErrorProcessor::MaintenanceCheckArgument, true}});
            if (index == 0) c->OpenOfficialX();
        });
    } else {
        // Only the common error shows its own message; a code not handled above gets the fixed
        // text.
        const std::string body =
            code == ApplicationErrorProcessor::CommonError ? e->Message() : "予期せぬエラーが発生しました";
        dialog->AddTitle(ErrorTitleOfProcessor).AddBody(body).AddPositiveButton(OkOfProcessor);
        ReactOfProcessor(*dialog, core, &ClearAndReturnOfProcessor);
    }
}

// Covers a failed retry, a missing network with or without the chance to retry, and everything
// else. Only the retryable case can send the failed call again; the others drop all pending calls.
Engine::Task<void> SystemErrorOfProcessor(std::shared_ptr<Core> core, ApplicationErrorProcessor::ErrorPointer e) {
    core->network->PauseRequest(true);
    Engine::Task<UI::DialogLayer*> opening = OpenDialogOfProcessor(core);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return;
    dialog->AddTitle(ErrorTitleOfProcessor);
    const std::string& code = e->MessageCode();
    if (code == "grpc_retry_err") {
        dialog->AddBody("リトライできません").AddPositiveButton(OkOfProcessor);
        ReactOfProcessor(*dialog, core, &ClearAndReturnOfProcessor);
    } else if (code == "network_not_reachable" && e->Retryable) {
        // This branch has to stand before the plain unreachable case, whose condition would also
        // match retryable errors.
        dialog->AddBody(NotConnectedOfProcessor).SetupTwoButton("リトライ", "キャンセル");
        // Copied out, so the reaction does not have to hold the error object.
        const std::uint64_t requestId = e->RequestId();
        ReactOfProcessor(*dialog, core, [requestId](const std::shared_ptr<Core>& c, std::int32_t index) {
            // Only index 0 retries. Cancelling (1) and closing without a button (-1) both take the
            // default answer.
            if (index != 0) return ClearAndReturnOfProcessor(c, index);
            // The core put the call that found no network back into the queue: it goes again.
            c->network->PauseRequest(false);
            // Lifting the pause may run code that ends the processor, hence the new check. The
            // queue is not cleared on this path, since that would drop the very call to be
            // resumed.
            if (c->alive) c->network->ResumeError(requestId);
        });
    } else if (code == "network_not_reachable") {
        dialog->AddBody(NotConnectedOfProcessor).AddPositiveButton(OkOfProcessor);
        ReactOfProcessor(*dialog, core, &ClearAndReturnOfProcessor);
    } else {
        // Read once, because it decides both which buttons exist and what index 0 means. On Title,
        // 0 is the official X button and 1 is OK; elsewhere OK itself is 0 and must not open the
        // browser.
        const bool onTitle = core->scene->CurrentType() == SceneType::Title;
        dialog->AddBody("ネットワークエラー");
        if (onTitle) dialog->AddPositiveButton(OfficialXOfProcessor);
        dialog->AddPositiveButton(OkOfProcessor);
        ReactOfProcessor(*dialog, core, [onTitle](const std::shared_ptr<Core>& c, std::int32_t index) {
            ClearAndReturnOfProcessor(c, index);
            if (onTitle && index == 0) c->OpenOfficialX();
        });
    }
}

// Unlike the network errors, this neither pauses nor clears requests; any answer just loads Title.
Engine::Task<void> TaskExceptionOfProcessor(std::shared_ptr<Core> core) {
    Engine::Task<UI::DialogLayer*> opening = OpenDialogOfProcessor(core);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return;
    dialog->AddTitle(ErrorTitleOfProcessor).AddBody("システムエラー").AddPositiveButton(OkOfProcessor);
    ReactOfProcessor(*dialog, core, [](const std::shared_ptr<Core>& c, std::int32_t) { c->LoadTitle(); });
}

// The dialog can end in two ways: the user answers and Title is loaded, or Title is reached by
// another route and the dialog closes by itself.
Engine::Task<void> AssetLoadErrorOfProcessor(std::shared_ptr<Core> core) {
    Engine::Task<UI::DialogLayer*> opening = OpenDialogOfProcessor(core);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return;
    dialog->AddTitle(ErrorTitleOfProcessor).AddBody("ネットワークに接続されていません").AddPositiveButton(OkOfProcessor);
    // Watching the scene ends with the dialog's first event or with the dialog; a subscription
    // set after that end is ended at once.
    auto watch = std::make_shared<Engine::SerialDisposable>();
    // Both the first event and the stream's end stop the watch, so it also ends when the dialog
    // goes without an answer. It is subscribed ahead of the reaction, so with delivery in
    // subscription order the watch is over before LoadTitle changes the scene.
    dialog->ButtonObs().Take(1).Subscribe([watch](std::int32_t) { watch->Dispose(); }, [watch] { watch->Dispose(); });
    ReactOfProcessor(*dialog, core, [](const std::shared_ptr<Core>& c, std::int32_t) { c->LoadTitle(); });
    // The scene may change long after this coroutine has finished, so the handler keeps a
    // reference it can test instead of the raw pointer.
    Engine::ObjectRef<UI::DialogLayer> ref(dialog);
    watch->SetDisposable(core->scene->ChangedObservable().Subscribe([ref](SceneType current) {
        UI::DialogLayer* shown = ref.Get();
        // Other scene changes leave the dialog up; Title is where its answer would have led
        // anyway.
        if (current == SceneType::Title && IsOpenOfProcessor(shown)) shown->Close(false);
    }));
}

}  // namespace

// Wraps the two handlers in adapters and delegates, so both constructors build the Core in one
// place.
ApplicationErrorProcessor::ApplicationErrorProcessor(NetworkHandler& network, SceneHandler& scene, LayerHandler& layer,
                                                     const Master::WebUrlRepository& webUrlRepository)
    : ApplicationErrorProcessor(std::make_unique<SessionRequestControl>(network),
                                std::make_unique<SwitcherSceneControl>(scene), layer, webUrlRepository) {}

ApplicationErrorProcessor::ApplicationErrorProcessor(std::unique_ptr<IRequestControl> network,
                                                     std::unique_ptr<ISceneControl> scene, LayerHandler& layer,
                                                     const Master::WebUrlRepository& webUrlRepository) {
    // Both controls are checked here because the Core uses them without testing for null.
    if (!network) throw Engine::ArgumentNullException("network");
    if (!scene) throw Engine::ArgumentNullException("scene");
    core = std::make_shared<Core>(std::move(network), std::move(scene), layer, webUrlRepository);
}

ApplicationErrorProcessor::~ApplicationErrorProcessor() { Dispose(); }

void ApplicationErrorProcessor::Dispose() {
    // The flag falls before the subject is disposed, so code triggered by that already sees the
    // processor as gone. The Core itself is not released here, since coroutines and reactions may
    // still hold it.
    core->alive = false;
    core->inquirySubject.Dispose();
}

Engine::Rx::Observable<Engine::Rx::Unit> ApplicationErrorProcessor::InquiryObservable() const {
    return core->inquirySubject;
}

void ApplicationErrorProcessor::OnNetworkControllableError(ErrorPointer e) {
    // An expired token is the RPC core's to renew.
    if (!e || !core->alive || e->MessageCode() == TokenExpire) return;
    // The coroutine gets its own share of the core, so it can run on after this call, and even
    // after the processor, has ended.
    Engine::Task<void> handling = ControllableErrorOfProcessor(core, std::move(e));
    handling.Forget();
}

void ApplicationErrorProcessor::OnNetworkSystemError(ErrorPointer e) {
    // A cancelled call is nothing the user has to hear about.
    if (!e || !core->alive || e->MessageCode() == "request_cancelled") return;
    Engine::Task<void> handling = SystemErrorOfProcessor(core, std::move(e));
    handling.Forget();
}

void ApplicationErrorProcessor::OnAssetLoadError(const Brivel::Asset::LoadException&) {
    if (!core->alive) return;
    // Only a device without any network gets the dialog; for other load failures nothing is shown
    // here.
    if (Engine::Platform::Reachability::InternetReachability() != Engine::Platform::NetworkReachability::NotReachable)
        return;
    Engine::Task<void> handling = AssetLoadErrorOfProcessor(core);
    handling.Forget();
}

void ApplicationErrorProcessor::OnUnobservedTaskException(std::exception_ptr) {
    // The exception's own text is for the log, not for the user.
    if (!core->alive) return;
    Engine::Task<void> handling = TaskExceptionOfProcessor(core);
    handling.Forget();
}

// Sends a locally built error down the controllable path, so this case shares the maintenance
// dialog and its reactions. The empty message does no harm there, because that branch looks only
// at the code and shows fixed text.
void ApplicationErrorProcessor::OnFullMaintenance() {
    OnNetworkControllableError(std::make_shared<const Brivel::Net::GrpcClientException>(
        std::make_shared<const Brivel::Net::GrpcClientException::Param>(0, "", Brivel::Net::StatusCode::OK,
                                                                        std::string(FullMaintenance), "")));
}

}  // namespace Tamsine
