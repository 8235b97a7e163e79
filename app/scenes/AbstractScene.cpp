/*
 * Gives each scene load its own identifier and cancellation source, and runs the network check.
 * Load replaces both; Unload and OnDestroy each cancel the source and clear the collected
 * subscriptions, so either may run alone or after the other. CheckNetworkAsync opens a dialog,
 * waits in frame time for the connection and closes the dialogs still open. The check and the
 * dialogs' button handlers share one list, because a handler can open a dialog the check itself
 * never awaited.
 */
#include "app/scenes/AbstractScene.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

namespace {

bool IsReachableOfScene() {
    return Engine::Platform::Reachability::InternetReachability() != Engine::Platform::NetworkReachability::NotReachable;
}

// The no-connection dialogs one check opened, those their buttons reopened included.
struct NoConnectionDialogs {
    std::vector<Engine::ObjectRef<UI::DialogLayer>> opened;
};

// The list is passed as a shared pointer by value, so the coroutine and the button handler keep it
// alive even after the check has returned.
Engine::Task<UI::DialogLayer*> OpenNoConnectionDialogAsync(LayerHandler* layer, std::shared_ptr<NoConnectionDialogs> dialogs) {
    Engine::ObjectRef<UI::DialogLayer> dialog;
    {
        Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::System);
        dialog = co_await adding;
    }
    // The dialog may be gone or closed by the time the await resumes; the caller then gets null
    // and nothing is listed.
    if (!dialog || dialog->Closed()) co_return nullptr;
    dialog->AddTitle("エラー").AddBody("ネットワークに接続されていません").AddPositiveButton("OK");
    // Dropping dead and closed entries first keeps the list from growing with each reopening.
    std::erase_if(dialogs->opened, [](const Engine::ObjectRef<UI::DialogLayer>& d) { return !d || d->Closed(); });
    dialogs->opened.push_back(dialog);
    // Ends with the dialog: while the device is offline, closing it in any way brings it back.
    dialog->ButtonObs().Subscribe([layer, dialogs](std::int32_t) {
        if (!IsReachableOfScene()) OpenNoConnectionDialogAsync(layer, dialogs).Forget();
    });
    co_return dialog.Get();
}

// Frame-time waits that end quietly on their deadline or on cancellation.
Engine::Task<void> WaitForConnectionOfScene(double seconds, Engine::CancellationToken token) {
    // Started at time 12 with 5 seconds, the wait ends at the first poll at 17 or later, unless a
    // connection or a cancel comes first. The caller can't tell which one ended it and must test
    // again.
    const double deadline = Engine::Time::time() + seconds;
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil([deadline, token] {
        return IsReachableOfScene() || Engine::Time::time() >= deadline || token.IsCancellationRequested();
    });
    co_await waiting;
}

Engine::Task<void> PauseOfScene(double seconds, Engine::CancellationToken token) {
    const double deadline = Engine::Time::time() + seconds;
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil(
        [deadline, token] { return Engine::Time::time() >= deadline || token.IsCancellationRequested(); });
    co_await waiting;
}

}  // namespace

Engine::Task<bool> AbstractScene::CheckNetworkAsync(Engine::CancellationToken token) {
    if (IsReachableOfScene()) co_return true;
    // Without a layer the waits below still run, just with no dialog.
    LayerHandler* layer = Layer();
    auto dialogs = std::make_shared<NoConnectionDialogs>();
    if (layer) {
        Engine::Task<UI::DialogLayer*> opening = OpenNoConnectionDialogAsync(layer, dialogs);
        Engine::ObjectRef<UI::DialogLayer> dialog(co_await opening);
        Engine::Task<void> shown = Engine::Tasks::WaitUntil([dialog] { return !dialog || !dialog->ShowPlaying(); });
        co_await shown;
    }
    if (!token.IsCancellationRequested()) {
        Engine::Task<void> waiting = WaitForConnectionOfScene(5, token);
        co_await waiting;
    }
    if (!token.IsCancellationRequested()) {
        Engine::Task<void> pause = PauseOfScene(0.3, token);
        co_await pause;
    }
    // If the connection returns after 2 s and holds, the pause brings the total to 2.3 s and this
    // wait ends at once. If it drops again during the pause, this wait gives it another 5 s.
    if (!token.IsCancellationRequested()) {
        Engine::Task<void> waiting = WaitForConnectionOfScene(5, token);
        co_await waiting;
    }
    // Only the check's own dialogs: the error dialogs on the layer answer a close with their own
    // reactions.
    std::vector<Engine::Task<void>> closing;
    // The loop runs over a copy, because a close can trigger a reopening that changes the shared
    // list and would invalidate the iteration.
    const std::vector<Engine::ObjectRef<UI::DialogLayer>> opened = dialogs->opened;
    for (const auto& dialog : opened)
        if (dialog && !dialog->Closed()) closing.push_back(dialog->CloseWait(false));
    if (!closing.empty()) {
        Engine::Task<void> all = Engine::Tasks::WhenAll(std::move(closing));
        co_await all;
    }
    co_return IsReachableOfScene();
}

void AbstractScene::SetParameter(std::shared_ptr<Brivel::Stopwatch> sw, IApplicationProvider* appProvider) {
    provider = appProvider;
    // Logger() dereferences this optional and the service getters dereference the provider, so
    // this must run before either is used.
    logger.emplace(std::move(sw));
}

Engine::Task<bool> AbstractScene::Load(const Brivel::SceneManagement::SceneArgs&) {
    sceneId = Engine::Guid::NewGuid();
    // Work of the earlier load keeps the earlier, cancelled token.
    cancellationTokenSource.emplace();
    co_return true;
}

Engine::Task<void> AbstractScene::Unload() {
    // There is no source before the first Load. The cancelled one stays in place, so tokens asked
    // for after the unload are cancelled too, until the next Load.
    if (cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested()) cancellationTokenSource->Cancel();
    disposable.Clear();
    co_return;
}

void AbstractScene::OnDestroy() {
    if (cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested()) cancellationTokenSource->Cancel();
    disposable.Clear();
}

Engine::CancellationToken AbstractScene::CancellationToken() const {
    return cancellationTokenSource ? cancellationTokenSource->Token() : Engine::CancellationToken{};
}

}  // namespace Tamsine
