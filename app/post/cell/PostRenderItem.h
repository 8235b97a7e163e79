#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class RenderTexture;
class Texture;
class Transform;
}  // namespace Engine

namespace Tamsine {
class ThumbData;
}

namespace Tamsine::UI {

class ExRawImage;
class PostDecoCanvas;

// One post picture on screen: the viewer rig's live texture while the picture is the current one,
// else its thumbnail, a loading mark while there is neither, and its decorations over it. A shown
// thumbnail is counted as in use, one count per binding, so the cache keeps it. Main thread.
class PostRenderItem : public Engine::MonoBehaviour {
public:
    using AvatarTex = Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<Engine::RenderTexture>>;
    using ThumbTex = Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<ThumbData>>;

    static constexpr const char* TemplatePath = "UI/Post/PostRenderItem";

    // Set by the template.
    Engine::ObjectRef<ExRawImage> avatarImg;
    Engine::ObjectRef<Engine::GameObject> loadingObj;
    Engine::ObjectRef<PostDecoCanvas> decoCanvas;

    // Follows the sources (either may be absent) and rebuilds the decorations in the background;
    // the previous binding's subscriptions and thumbnail use end first.
    void Setup(std::optional<AvatarTex> avatarTex, std::optional<ThumbTex> thumbTex,
               std::optional<std::vector<Coord::ClientEquippedItem>> decoItems);
    // Shows the live texture when there is one, else the thumbnail; loading while neither.
    void SetTexture(std::shared_ptr<Engine::Texture> avatarTex, std::shared_ptr<Engine::Texture> thumbTex);

    PostDecoCanvas* DecoCanvas() const;
    // Tapped hashtag stamps, each with its "#".
    Engine::Rx::Observable<std::string> OnTapHashTagObservable() const;

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    Engine::Task<void> SetupDecoAsync(std::vector<Coord::ClientEquippedItem> decoItems);
    void OnThumb(const std::shared_ptr<ThumbData>& thumb);

    std::optional<AvatarTex> avatarTex_;
    std::optional<ThumbTex> thumbTex_;
    Engine::CompositeDisposable disposable_;
    // The use count of the thumbnail now bound; a new value releases the one before.
    Engine::SerialDisposable thumbScope_;
};

}  // namespace Tamsine::UI
