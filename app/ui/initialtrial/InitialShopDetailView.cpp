/*
 * Fills one shop's detail screen from a display model and keeps its parts in step through a single
 * selected index. Setup drops what the previous shop left, then builds the picture strip and the
 * item tiles; each half subscribes to thumbIndex, so one change of choice moves the large picture,
 * the header tint and the tile frames together. Taps on tiles and on next leave through subjects
 * that OnDestroy completes. Callbacks that need the view hold an ObjectRef and look it up when
 * they run, so a late call on a destroyed view does nothing.
 */
#include "app/ui/initialtrial/InitialShopDetailView.h"

#include <algorithm>
#include <utility>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemshop/DetailModelData.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/ModelThumbCopy.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI::InitialTrial {

InitialShopDetailView::InitialShopDetailView() = default;
InitialShopDetailView::~InitialShopDetailView() = default;

Engine::Rx::Observable<Engine::Rx::Unit> InitialShopDetailView::NextObs() const { return nextSubject; }

Item* InitialShopDetailView::FindItem(const std::string& itemId) const {
    const auto found = itemDictionary.find(itemId);
    return found == itemDictionary.end() ? nullptr : found->second.Get();
}

void InitialShopDetailView::Setup(std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> model) {
    // The old subscriptions go first: otherwise the reset of thumbIndex below could run the
    // previous set-up's handlers against the new model while the old strip and tiles still stand.
    disposables.Clear();
    selectedDisposable.SetDisposable({});
    // CreateTiles skips ids it finds in itemDictionary, so entries left from the last shop would
    // keep the new shop's tiles from being made.
    ClearTiles();
    displayModel = std::move(model);
    // Reset before anything subscribes: a reactive property hands its current value to a new
    // subscriber, which is how the first picture and its frames appear without a tap.
    thumbIndex.SetValue(0);
    if (ExTmpText* title = titleText.Get()) title->SetText(displayModel ? displayModel->shopName : std::string());
    SetupThumbs();
    SetupItems();
}

void InitialShopDetailView::SetupThumbs() {
    thumbDisposables.Clear();
    thumbs.clear();
    Engine::Transform* parent = thumbListParent.Get();
    if (parent) {
        // The children are gathered before any is destroyed, because DestroyImmediate shifts the
        // rest. Destroying child 0 of three and going on to child 1 would skip the one that had
        // moved to 0.
        std::vector<Engine::GameObject*> children;
        for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
        for (Engine::GameObject* child : children) Engine::Object::DestroyImmediate(child);
    }
    const std::size_t count = displayModel ? displayModel->modelList.size() : 0;
    if (parent && thumbTemplate) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t index = static_cast<std::int32_t>(i);
            const std::shared_ptr<Post::PostThumbInfo>& info = displayModel->modelList[i].thumbInfo;
            Engine::GameObject* copy = thumbTemplate.Instantiate(parent);
            copy->SetActive(true);
            // A copy is added for each model entry, even one with a null thumbInfo, so position i
            // in thumbs stays position i in modelList.
            thumbs.emplace_back(copy);
            const Engine::ObjectRef<InitialShopDetailView> self(this);
            BindModelThumbCopy(
                *copy, info, index, thumbIndex, SelectMarkerName,
                [self](std::int32_t chosen) {
                    if (InitialShopDetailView* view = self.Get()) view->SelectThumb(chosen);
                },
                true, thumbDisposables, disposables);
        }
    }
    if (count == 0) {
        // No model post: an empty main picture.
        if (PostRenderItem* picture = mainThumb.Get()) picture->Setup(std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    const Engine::ObjectRef<InitialShopDetailView> self(this);
    thumbIndex
        .Subscribe([self](std::int32_t selected) {
            if (InitialShopDetailView* view = self.Get()) view->ShowThumb(selected);
        })
        .AddTo(disposables);
}

void InitialShopDetailView::ShowThumb(std::int32_t index) {
    if (!displayModel || index < 0 || static_cast<std::size_t>(index) >= displayModel->modelList.size()) return;
    const std::shared_ptr<Post::PostThumbInfo> info = displayModel->modelList[static_cast<std::size_t>(index)].thumbInfo;
    PostRenderItem* picture = mainThumb.Get();
    // A post without thumb info empties the large picture and ends the old colour stream; the
    // gradients keep the colour they last had.
    if (!info) {
        if (picture) picture->Setup(std::nullopt, std::nullopt, std::nullopt);
        selectedDisposable.SetDisposable({});
        return;
    }
    if (picture) picture->Setup(std::nullopt, PostRenderItem::ThumbTex(info->thumbTex), info->decoItems);
    // The handles are copied into the callback, so tinting does not go through the view, and an
    // image destroyed meanwhile is skipped.
    std::vector<Engine::ObjectRef<Engine::Image>> images = gradImages;
    // Only the chosen picture tints: the previous one's colour stream ends here.
    selectedDisposable.SetDisposable(info->HeaderColor().Subscribe([images](const Engine::Color& color) {
        for (const Engine::ObjectRef<Engine::Image>& handle : images)
            if (Engine::Image* image = handle.Get()) image->SetColor(color);
    }));
}

// The bound is the number of copies made, not of posts. With three copies, 0 to 2 pass, while -1
// and 3 leave the choice as it was.
void InitialShopDetailView::SelectThumb(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= thumbs.size()) return;
    thumbIndex.SetValue(index);
}

// The tiles must exist before the subscription at the end, whose first value frames them. Avatars
// come first, so an id in both lists gets its tile under the avatar heading.
void InitialShopDetailView::SetupItems() {
    static const std::vector<std::shared_ptr<const Proto::IItemMasterData>> none;
    const auto& avatars = displayModel ? displayModel->avatarDataList : none;
    const auto& rooms = displayModel ? displayModel->roomDataList : none;
    CreateTiles(avatars, avatarItemRoot.Get());
    if (Engine::GameObject* heading = avatarHeader.Get()) heading->SetActive(!avatars.empty());
    CreateTiles(rooms, roomItemRoot.Get());
    if (Engine::GameObject* heading = roomHeader.Get()) heading->SetActive(!rooms.empty());

    const Engine::ObjectRef<InitialShopDetailView> self(this);
    thumbIndex
        .Subscribe([self](std::int32_t selected) {
            if (InitialShopDetailView* view = self.Get()) view->UpdateFrames(selected);
        })
        .AddTo(disposables);
}

void InitialShopDetailView::CreateTiles(const std::vector<std::shared_ptr<const Proto::IItemMasterData>>& rows,
                                        Engine::Transform* root) {
    if (!root || !itemTemplate) return;
    const Engine::Rx::Subject<std::string> to = openItemDetailSubject;
    for (const std::shared_ptr<const Proto::IItemMasterData>& row : rows) {
        // The tiles are keyed by item id: a repeat in the shop's lists shows once.
        if (!row || itemDictionary.count(row->ItemId()) > 0) continue;
        Item* tile = itemTemplate.Instantiate(root);
        tile->Setup(
            row->ItemId(), row->Category(), row->Rarity(), [to](const std::string& itemId) { to.OnNext(itemId); },
            Tamsine::Size::None, Tamsine::IconSize::S);
        tile->gameObject()->SetActive(true);
        itemDictionary.emplace(row->ItemId(), Engine::ObjectRef<Item>(tile));
        itemOrder.push_back(row->ItemId());
        // displayModel is not null here: without a model SetupItems passes an empty list and the
        // loop body does not run.
        if (displayModel->HasItem(row->ItemId())) tile->AddOptions(ItemShow::GetBadge);
    }
}

// Goes over all tiles on each choice, so old frames come off in the same pass. With tiles a, b and
// c and a post listing b and c, those two are framed and a is cleared. A missing model, an index
// out of range or a post without item ids leaves shown null, which clears them all.
void InitialShopDetailView::UpdateFrames(std::int32_t index) {
    const std::vector<std::string>* shown = nullptr;
    if (displayModel && index >= 0 && static_cast<std::size_t>(index) < displayModel->modelList.size()) {
        const auto& ids = displayModel->modelList[static_cast<std::size_t>(index)].itemIds;
        if (ids) shown = &*ids;
    }
    for (const auto& [itemId, handle] : itemDictionary) {
        Item* tile = handle.Get();
        if (!tile) continue;
        const bool framed = shown && std::find(shown->begin(), shown->end(), itemId) != shown->end();
        if (framed) {
            tile->AddOptions(ItemShow::SelectFrame);
        } else {
            tile->RemoveOptions(ItemShow::SelectFrame);
        }
    }
}

void InitialShopDetailView::ClearTiles() {
    for (auto& [itemId, handle] : itemDictionary)
        if (Item* tile = handle.Get()) Engine::Object::DestroyImmediate(tile->gameObject());
    itemDictionary.clear();
    itemOrder.clear();
}

Engine::Task<void> InitialShopDetailView::OnOpen() {
    if (ExButton* button = nextButton.Get()) {
        // This subscription goes into lifetime because Setup clears disposables, which would leave
        // the button dead after the first set-up.
        const Engine::Rx::Subject<Engine::Rx::Unit> to = nextSubject;
        OnClickAsObservable(button).Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(lifetime);
    }
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> InitialShopDetailView::OnClose(bool force) {
    disposables.Dispose();
    selectedDisposable.SetDisposable({});
    return AbstractSubLayer::OnClose(force);
}

void InitialShopDetailView::OnDestroy() {
    disposables.Dispose();
    thumbDisposables.Dispose();
    selectedDisposable.Dispose();
    lifetime.Dispose();
    openItemDetailSubject.OnCompleted();
    nextSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::InitialTrial
