#include "app/home/HomeScene.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/utility/TemporaryData.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {

Engine::Task<bool> HomeScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    return LoadCore(this, alive, args);
}

Engine::Task<bool> HomeScene::LoadCore(HomeScene* self, std::shared_ptr<bool> alive,
                                       Brivel::SceneManagement::SceneArgs args) {
    Engine::Task<bool> base = self->AbstractScene::Load(args);
    co_await base;
    if (!*alive) co_return false;
    self->loaded = true;
    if (Tamsine::TemporaryData* temporary = self->TemporaryData()) temporary->Remove(TemporaryKey::TitleToHome);
    self->RemoveSplash();
    self->End(LoadEnd::Feed);
    co_return true;
}

void HomeScene::RemoveSplash() {
    if (LayerHandler* layer = Layer()) layer->RemoveAsync(LayerType::System, {SubLayerType::Splash}).Forget();
}

void HomeScene::End(LoadEnd end) { loadEndSubject.OnNext(end); }

}  // namespace Tamsine::Home
