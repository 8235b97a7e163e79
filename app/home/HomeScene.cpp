#include "app/home/HomeScene.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeSceneParam.h"
#include "app/utility/TemporaryData.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tamsine::Home {
namespace {

// What the outfit scene handed back, on one line; empty for a pair of another key or type.
std::string DescribeReturn(const std::string& key, const std::any& value) {
    const auto postId = [](const std::shared_ptr<const pb::PostInfo>& post) { return post ? post->post_id() : std::string("-"); };
    if (key == HomeSceneParam::ReturnFromCoordParamKey) {
        if (const auto* back = std::any_cast<ReturnFromCoordParam>(&value))
            return "returnPostId=\"" + back->returnPostId + "\" rentalShopId=\"" + back->rentalShopId + "\"";
    } else if (key == HomeSceneParam::CollabFinishedParamKey) {
        if (const auto* collab = std::any_cast<CollabFinishedParam>(&value))
            return "targetPostId=\"" + collab->targetPostId + "\" targetMid=\"" + collab->targetMid +
                   "\" isMashup=" + (collab->isMashup ? "true" : "false") + " newPost=" + postId(collab->newPostInfo);
    } else if (key == HomeSceneParam::SoloPostFinishedParamKey) {
        if (const auto* solo = std::any_cast<SoloPostFinishedParam>(&value)) return "newPost=" + postId(solo->newPostInfo);
    }
    return {};
}

}  // namespace

void HomeScene::Register() {
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject::Create("HomeScene")->AddComponent<HomeScene>();
    });
}

Engine::Task<bool> HomeScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    Engine::Task<bool> base = AbstractScene::Load(args);
    if (!co_await base) co_return false;
    for (const auto& [key, value] : args)
        if (const std::string line = DescribeReturn(key, value); !line.empty())
            Engine::Debug::Log("HomeScene: " + key + " " + line);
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
