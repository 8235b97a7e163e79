#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/Item.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace Tamsine {
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace Proto {
class IItemMasterData;
}
}  // namespace Tamsine

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
class PostRenderItem;
}  // namespace Tamsine::UI

namespace Tamsine::UI::InitialTrial {

// One first-use shop: the strip of its model posts over a large picture of the chosen one, and its
// avatar and room items, framed where the chosen post shows them and marked when owned. It only
// shows and emits; its presenter sets it up once and goes on to the outfit scene on next. The back
// key closes it, back to the list.
class InitialShopDetailView final : public AbstractSubLayer {
public:
    static constexpr const char* AvatarHeading = "アバターアイテム";
    static constexpr const char* RoomHeading = "ルームアイテム";
    static constexpr const char* NextText = "このテーマでコーデする";
    // The child of a picture copy that marks the chosen one.
    static constexpr const char* SelectMarkerName = "Select";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<PostRenderItem> mainThumb;
    // Holds the picture copies only.
    Engine::ObjectRef<Engine::Transform> thumbListParent;
    // A copy holds a raw image, a button and a "Select" child.
    Engine::Template<Engine::GameObject> thumbTemplate;
    // Tinted with the chosen picture's header colour.
    std::vector<Engine::ObjectRef<Engine::Image>> gradImages;
    Engine::Template<Item> itemTemplate;
    Engine::ObjectRef<Engine::GameObject> avatarHeader;
    Engine::ObjectRef<Engine::GameObject> roomHeader;
    Engine::ObjectRef<Engine::Transform> avatarItemRoot;
    Engine::ObjectRef<Engine::Transform> roomItemRoot;
    Engine::ObjectRef<ExButton> nextButton;

    InitialShopDetailView();
    ~InitialShopDetailView() override;

    // Item ids of tapped tiles.
    Engine::Rx::Observable<std::string> OpenItemDetailObs() const { return openItemDetailSubject; }
    // Taps on next.
    Engine::Rx::Observable<Engine::Rx::Unit> NextObs() const;

    // Shows the shop; a second call replaces the first. One tile per distinct item id: a repeated
    // id in the record's lists shows once.
    void Setup(std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> displayModel);

    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ThumbIndex() const { return thumbIndex; }
    // Chooses a model post as a tap on its picture does; an index outside the strip is ignored.
    void SelectThumb(std::int32_t index);
    // The picture copies of the last set-up, in order.
    const std::vector<Engine::ObjectRef<Engine::GameObject>>& Thumbs() const { return thumbs; }
    // The tile shown for an item id, or null.
    Item* FindItem(const std::string& itemId) const;
    // The tiles in the order they were made.
    const std::vector<std::string>& ItemOrder() const { return itemOrder; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void SetupThumbs();
    void ShowThumb(std::int32_t index);
    void SetupItems();
    void CreateTiles(const std::vector<std::shared_ptr<const Proto::IItemMasterData>>& rows, Engine::Transform* root);
    void UpdateFrames(std::int32_t index);
    void ClearTiles();

    std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> displayModel;
    std::vector<Engine::ObjectRef<Engine::GameObject>> thumbs;
    std::map<std::string, Engine::ObjectRef<Item>> itemDictionary;
    std::vector<std::string> itemOrder;
    Engine::Rx::ReactiveProperty<std::int32_t> thumbIndex{0};
    Engine::Rx::Subject<std::string> openItemDetailSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> nextSubject;
    // The set-up's subscriptions, emptied at each set-up and disposed on closing.
    Engine::CompositeDisposable disposables;
    // The picture copies' bindings, which end with their copies.
    Engine::CompositeDisposable thumbDisposables;
    Engine::CompositeDisposable lifetime;
    // What follows the chosen picture (its header colour); replaced on each choice.
    Engine::SerialDisposable selectedDisposable;
};

}  // namespace Tamsine::UI::InitialTrial
