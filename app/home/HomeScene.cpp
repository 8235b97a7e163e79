#include "app/home/HomeScene.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/utility/TemporaryData.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tamsine::Home {

void HomeScene::Register() {
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject::Create("HomeScene")->AddComponent<HomeScene>();
    });
}

Engine::Task<bool> HomeScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    Engine::Task<bool> base = AbstractScene::Load(args);
    if (!co_await base) co_return false;
    if (Tamsine::TemporaryData* temporary = TemporaryData()) {
        // A new account would preload the content download here; there is no content yet.
        temporary->Remove(TemporaryKey::TitleToHome);
    }
    if (LayerHandler* layer = Layer()) {
        Engine::Task<void> removing = layer->RemoveAsync(LayerType::System, {SubLayerType::Splash});
        co_await removing;
    }
    co_return true;
}

}  // namespace Tamsine::Home
