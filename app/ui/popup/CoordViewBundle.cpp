/*
 * Fills one group of the outfit view from templates and reports taps through three subjects. Setup
 * fills it with item tiles and SetupDeco with GIFs and balloons, while SetupAvatar only updates
 * the wearer's row and may run many times. An entry is recorded after its object was built and
 * activated, so the list holds nothing that failed on the way. Taps wired here and the listeners
 * the view adds share one disposable that ends with the bundle.
 */
#include "app/ui/popup/CoordViewBundle.h"

#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

constexpr std::string_view GifScheme = "https://";

}  // namespace

CoordViewBundle::CoordViewBundle() = default;
CoordViewBundle::~CoordViewBundle() = default;

bool CoordViewBundle::IsSkipped(pb::ItemCategory category) {
    return ItemTypeExtension::IsPlaceType(category) || category == pb::SKIN || category == pb::FACELINE;
}

// SetupAvatar turns the row on again, so it has to run after this; CoordView calls it only once
// the bundle was activated. Room and decoration groups never call it and show no avatar.
void CoordViewBundle::Awake() {
    if (avatarInfoRoot) avatarInfoRoot->SetActive(false);
}

void CoordViewBundle::OnDestroy() { subscriptions.Dispose(); }

void CoordViewBundle::Setup(pb::ItemCategory iconCategory, const std::string& title,
                            const std::vector<MasterData>& items, bool useTitle, bool useLine) {
    if (titleText) titleText->SetText(title);
    if (titleBar) titleBar->SetActive(useTitle);
    if (line) line->SetActive(useLine);
    if (categoryIcon) categoryIcon->SetSprite(categorySprites ? categorySprites->Get(iconCategory) : nullptr);
    Engine::Transform* parent = entryParent ? entryParent.Get() : transform();
    for (const MasterData& item : items) {
        // A skipped item leaves no entry, so positions in entries need not match positions in
        // items.
        if (!item || IsSkipped(item->Category()) || itemTemplate.IsEmpty()) continue;
        Item* tile = itemTemplate.Instantiate(parent);
        if (!tile) continue;
        tile->Setup(
            item->ItemId(), item->Category(), item->Rarity(),
            [this](const std::string& itemId) { selectSubject.OnNext(itemId); }, Tamsine::Size::X120,
            Tamsine::IconSize::S);
        tile->gameObject()->SetActive(true);
        entries.push_back({Entry::Kind::Item, item->ItemId(), tile->gameObject()});
    }
}

void CoordViewBundle::SetupDeco(const std::vector<std::string>& giphyList) {
    // The title bar is not touched here and keeps the state the template gave it.
    if (line) line->SetActive(false);
    if (titleText) titleText->SetText(DecorationTitle);
    if (categoryIcon) categoryIcon->SetSprite(categorySprites ? categorySprites->Get(pb::GIPHY) : nullptr);
    for (const std::string& id : giphyList) {
        if (id.starts_with(GifScheme))
            AddGif(id);
        else
            AddBalloon(id);
    }
}

void CoordViewBundle::AddGif(const std::string& url) {
    if (gifTemplate.IsEmpty()) return;
    Engine::Transform* parent = entryParent ? entryParent.Get() : transform();
    AnimatedImage* gif = gifTemplate.Instantiate(parent);
    if (!gif) return;
    // Other users' stickers: only from the allowed GIF hosts, and the file is down-sampled.
    gif->fromOtherUsers = true;
    gif->Load(url, false, true, false, 0);
    // BuildCoordGif puts no button on its object, so one is added here; a template that brings its
    // own keeps it.
    auto* button = gif->gameObject()->GetComponent<ExButton>();
    if (!button) button = gif->gameObject()->AddComponent<ExButton>();
    subscriptions.Add(OnClickAsObservable(button).Subscribe(
        [this, url](const Engine::Rx::Unit&) { selectGiphySubject.OnNext(url); }));
    gif->gameObject()->SetActive(true);
    entries.push_back({Entry::Kind::Gif, url, gif->gameObject()});
}

void CoordViewBundle::AddBalloon(const std::string& key) {
    const BalloonData* balloon = balloonSprites ? balloonSprites->Get(key) : nullptr;
    if (!balloon || balloonTemplate.IsEmpty()) return;
    Engine::Transform* parent = entryParent ? entryParent.Get() : transform();
    Engine::Image* frame = balloonTemplate.Instantiate(parent);
    if (!frame) return;
    Engine::Transform* iconChild = frame->transform()->Find("Icon");
    auto* icon = iconChild ? iconChild->gameObject()->GetComponent<Engine::Image>() : nullptr;
    if (!icon) {
        // Without an image to show the sprite on, the frame would stay empty, so the copy just
        // made is removed again and no entry is recorded.
        Engine::Object::Destroy(frame->gameObject());
        return;
    }
    // No button is added here as AddGif does: a frame without one is shown but reports no taps.
    // The signal carries no key, so a listener learns that a balloon was tapped, not which.
    if (auto* button = frame->gameObject()->GetComponent<ExButton>())
        subscriptions.Add(OnClickAsObservable(button).Subscribe(
            [this](const Engine::Rx::Unit&) { selectBalloonSubject.OnNext(Engine::Rx::Unit{}); }));
    icon->SetSprite(balloon->Sprite);
    icon->gameObject()->SetActive(true);
    frame->gameObject()->SetActive(true);
    entries.push_back({Entry::Kind::Balloon, key, frame->gameObject()});
}

// Runs on a change of name or thumbnail, so the thumbnail can still be null while the name is
// already known; it is passed on as it is.
void CoordViewBundle::SetupAvatar(const std::string& avatarName, std::shared_ptr<Engine::Texture> avatarThumb) {
    if (avatarInfoRoot) avatarInfoRoot->SetActive(true);
    if (avatarNameText) avatarNameText->SetText(avatarName);
    if (avatarThumbImage) avatarThumbImage->SetTexture(std::move(avatarThumb));
}

}  // namespace Tamsine::UI
