#pragma once

#include "app/define/SceneType.h"
#include "app/scenes/SceneTypeExtension.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tools {

// Registers a scene of component T under the name of every scene type but Unknown and `real`, so a
// tool's scene loads land on a stand-in it can watch while `real` stays the app's own.
template <class T>
void RegisterStandInScenes(Tamsine::SceneType real = Tamsine::SceneType::Unknown) {
    for (const auto& member : Engine::Enums::Members<Tamsine::SceneType>()) {
        if (member.value == Tamsine::SceneType::Unknown || member.value == real) continue;
        Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(member.value),
                                            [] { Engine::GameObject::Create("scene")->AddComponent<T>(); });
    }
}

}  // namespace Tools
