#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/post/UiEvent.h"
#include "app/post/cell/PostRenderItem.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::UI {

class PostDecoCanvas;
class PostFooterView;
class TapDetector;

// One picture of a post cell: its render cell, a tap detector over it and the footer band that
// follows the picture's colour. Main thread.
class PostOneRoomItem : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Post/PostOneRoomItem";

    Engine::ObjectRef<PostRenderItem> renderItem;
    Engine::ObjectRef<TapDetector> tapDetector;
    Engine::ObjectRef<PostFooterView> footerView;

    // A picture, or none: no textures, no decorations and the footer keeps its colour.
    void Setup(const std::shared_ptr<Post::PostThumbInfo>& picture);
    void Setup(std::optional<PostRenderItem::AvatarTex> avatarTex, std::optional<PostRenderItem::ThumbTex> thumbTex,
               std::optional<std::vector<Coord::ClientEquippedItem>> decoItems,
               std::optional<Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>> footerColor);

    // Each tap as TapPost.
    Engine::Rx::Observable<Post::UiEvent> UiEventObservable() const;
    Engine::Rx::Observable<std::string> OnTapTagObservable() const;
    Engine::Rx::Observable<bool> TouchObservable() const;
    PostDecoCanvas* DecoCanvas() const;

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    Engine::CompositeDisposable disposable_;
};

}  // namespace Tamsine::UI
