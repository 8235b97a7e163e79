#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {
class ExRawImage;
}

namespace Tamsine::UI::Chat {

// The partner's thumbnail beside a message; the default picture when there is none or it fails.
class NativeChatUserIcon : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExRawImage> userIcon;
    std::shared_ptr<Engine::Texture2D> defaultThumb;

    // An icon of `side` units centred in its parent, showing the default picture.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent, float side);

    // Follows the address.
    void Set(const Engine::Rx::ReadOnlyReactiveProperty<std::string>& urlRp);
    void Set(const std::string& url);

    // Whether the default picture is what the icon shows.
    bool ShowsDefaultThumb() const;

protected:
    void OnDestroy() override;

private:
    void ShowDefaultThumb();

    Engine::SerialDisposable urlSubscription;
    Engine::SerialDisposable loadSubscription;
};

}  // namespace Tamsine::UI::Chat
