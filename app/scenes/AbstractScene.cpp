#include "app/scenes/AbstractScene.h"

#include <utility>

namespace Tamsine {

void AbstractScene::SetParameter(std::shared_ptr<Brivel::Stopwatch> sw, IApplicationProvider* appProvider) {
    provider = appProvider;
    logger.emplace(std::move(sw));
}

Engine::Task<bool> AbstractScene::Load(const Brivel::SceneManagement::SceneArgs&) {
    sceneId = Engine::Guid::NewGuid();
    // Work of the earlier load keeps the earlier, cancelled token.
    cancellationTokenSource.emplace();
    co_return true;
}

Engine::Task<void> AbstractScene::Unload() {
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
