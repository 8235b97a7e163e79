/*
 * Fills an item tile and switches its parts. Setup stores the item and handlers, draws the basic
 * look and resets the option flags, so options, count, labels and SetFunctions come after it. The
 * button listeners read itemId and the handlers at the moment of the tap, which lets a recycled
 * tile serve a new item without rewiring. The flags in content decide most parts through
 * ApplyParts, while SetLabels and SetFunctions also switch some directly.
 */
#include "app/ui/parts/Item.h"

#include <algorithm>
#include <utility>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tamsine {

namespace {

// A function-local static is built on first use, so the setter works whatever the initialisation
// order of other globals.
Item::BodyColorMethod& BodyColorOfItem() {
    static Item::BodyColorMethod method;
    return method;
}

template <class T>
void ShowOfItem(const Engine::ObjectRef<T>& part, bool show) {
    // A template may leave parts out; an empty reference is skipped. Game objects are switched
    // themselves, components through the object they sit on.
    if (!part) return;
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        part->SetActive(show);
    else
        part->gameObject()->SetActive(show);
}

}  // namespace

void Item::SetBodyColorMethod(BodyColorMethod method) { BodyColorOfItem() = std::move(method); }

Item::Item() = default;
Item::~Item() = default;

void Item::Awake() { WireButtons(); }

void Item::WireButtons() {
    // Listeners a template left on the parts would answer for the wrong item.
    if (btnMain) {
        btnMain->onClick().RemoveAllListeners();
        btnMain->onClick().AddListener([this] { OnSelect(); });
    }
    if (delete_) {
        delete_->onClick().RemoveAllListeners();
        delete_->onClick().AddListener([this] {
            // Handler and id are both copied before the call, since a handler that recycles the
            // tile would replace onDelete and itemId while it is still running.
            if (auto handler = onDelete) handler(std::string(itemId));
        });
    }
    if (wishToggle) {
        wishToggle->onValueChanged().RemoveAllListeners();
        wishToggle->onValueChanged().AddListener([this](bool isOn) {
            if (auto handler = onWish) handler(std::string(itemId), isOn);
        });
    }
}

void Item::OnSelect() {
    // A copy: the handler may destroy or recycle the tile.
    if (auto handler = onSelect) handler(std::string(itemId));
}

// The wish subscription captures a raw this and must not outlive the tile.
void Item::OnDestroy() { disposables.Dispose(); }

// Sets the select handler only; onWish, onDelete and the wish subscription stay as they are until
// SetFunctions replaces them.
void Item::Setup(std::string id, pb::ItemCategory itemCategory, pb::ItemRarity_Enum itemRarity,
                 SelectHandler selectHandler, Tamsine::Size tileSize, Tamsine::IconSize thumbSize) {
    itemId = std::move(id);
    category = itemCategory;
    rarity = itemRarity;
    onSelect = std::move(selectHandler);
    size = tileSize;
    iconSize = thumbSize;
    if (!onSelect && btnMain) {
        Engine::Object::Destroy(btnMain.Get());
        btnMain = nullptr;
    }
    ApplyBasicLook();
    SetOptions(ItemShow::None);
}

void Item::Setup(const pb::ItemIdAndAmount& itemInfo, SelectHandler selectHandler, Tamsine::Size tileSize) {
    Setup(itemInfo.item_id(), itemInfo.category(), itemInfo.rarity(), std::move(selectHandler), tileSize,
          Tamsine::IconSize::S);
    // The call above has cleared all flags, so the count is switched on afterwards. An amount of 3
    // shows "x3", an amount of 0 an empty text.
    SetOptions(ItemShow::Count);
    SetCount(itemInfo.amount(), false);
}

void Item::ApplyBasicLook() {
    if (size != Tamsine::Size::None) {
        // The enum's value is the edge length itself: X120 makes the tile 120 by 120.
        const float edge = static_cast<float>(static_cast<std::int32_t>(size));
        static_cast<Engine::RectTransform*>(transform())->SetSizeDelta({edge, edge});
    }
    // An earlier SetColor may have left the swatch visible on a recycled tile.
    ShowOfItem(color, false);
    ShowOfItem(thumb, !itemId.empty());
    if (thumb && !itemId.empty() && category != pb::SKIN) {
        // The load isn't awaited, so Setup returns before the picture is necessarily there.
        Engine::Task<void> load = thumb->SetIconAsync(category, iconSize, itemId, false);
        load.Forget();
    }
    ApplyRarity();
}

// Three cases: an entry with a sprite shows the picture, an entry without one shows the tinted
// outline, and no entry hides both. Picture and outline are therefore not visible together.
void Item::ApplyRarity() {
    const RaritySpriteData* entry = raritySprites ? raritySprites->Get(rarity) : nullptr;
    const Engine::Color tint = entry ? entry->color : Engine::Color::white();
    if (rarityImage) {
        const bool picture = entry && entry->sprite;
        rarityImage->SetSprite(picture ? entry->sprite : nullptr);
        rarityImage->SetColor(tint);
        rarityImage->gameObject()->SetActive(picture);
    }
    if (rarityExImage) {
        rarityExImage->SetStrokeColor(tint);
        rarityExImage->gameObject()->SetActive(entry && !entry->sprite);
    }
}

// Each option call runs through here and sets these parts from the flags again, overriding direct
// switches. After SetLabels, for example, an AddOptions call without the Label flag set hides
// labelRoot, so direct switches belong after the option calls.
void Item::ApplyParts() {
    ShowOfItem(bg, Has(ItemShow::Bg));
    ShowOfItem(count, Has(ItemShow::Count));
    ShowOfItem(badge, Has(ItemShow::NewBadge));
    ShowOfItem(get, Has(ItemShow::GetBadge));
    ShowOfItem(frame, Has(ItemShow::SelectFrame));
    ShowOfItem(delete_, Has(ItemShow::Delete));
    ShowOfItem(labelRoot, Has(ItemShow::Label));
    ShowOfItem(wishToggle, Has(ItemShow::WishToggle));
    ShowOfItem(wishIcon, Has(ItemShow::WishIcon));
    ShowOfItem(disableImage, Has(ItemShow::Disable));
    ShowOfItem(rentedIcon, Has(ItemShow::Rented));
    ShowOfItem(avatarIcon, Has(ItemShow::AvatarIcon));
    ShowOfItem(inUseIcon, Has(ItemShow::AvatarInUse));
}

void Item::SetOptions(ItemShow contents) {
    content = contents;
    ApplyParts();
}

void Item::AddOptions(ItemShow options) {
    content = content | options;
    ApplyParts();
}

void Item::RemoveOptions(ItemShow options) {
    // Clears just the given bits: Bg | Count (6) without Count (4) leaves Bg (2).
    content = content & ~options;
    ApplyParts();
}

bool Item::HasOption(ItemShow option) const { return Has(option); }

void Item::SetCount(std::int32_t havingCount, bool showZeroOrNegativeCount) {
    if (!count) return;
    count->SetText(havingCount > 0 || showZeroOrNegativeCount ? "x" + std::to_string(havingCount) : std::string());
}

void Item::SetLabels(const std::string& label1Text, const std::string& label2Text) {
    // The root shows with at least one text, the spacer only between two. The Label flag in
    // content is left unchanged.
    ShowOfItem(labelRoot, !label1Text.empty() || !label2Text.empty());
    ShowOfItem(labelSpace, !label1Text.empty() && !label2Text.empty());
    if (label1) label1->SetText(label1Text);
    if (label2) label2->SetText(label2Text);
}

void Item::SetColor(std::int32_t skinNo) {
    RemoveOptions(ItemShow::Bg | ItemShow::Count | ItemShow::WishIcon);
    ShowOfItem(thumb, false);
    ShowOfItem(color, true);
    // The method is tested first because calling an empty std::function throws.
    if (color) color->SetColor(BodyColorOfItem() ? BodyColorOfItem()(skinNo) : Engine::Color::white());
}

void Item::SetAvatarIcon(std::shared_ptr<Engine::Texture> thumbTex) {
    if (avatarIcon) avatarIcon->SetThumbnail(std::move(thumbTex));
}

void Item::SetAvatarIcons(const std::vector<std::shared_ptr<Engine::Texture>>* thumbTextures) {
    // Hiding all first clears icons left from a previous item: with three slots and two textures,
    // the third stays hidden.
    for (const auto& icon : avatarIcons) ShowOfItem(icon, false);
    if (!thumbTextures) return;
    const std::size_t shown = std::min(avatarIcons.size(), thumbTextures->size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (!avatarIcons[i]) continue;
        avatarIcons[i]->SetThumbnail((*thumbTextures)[i]);
        ShowOfItem(avatarIcons[i], true);
    }
}

// Reads the WishIcon and WishToggle flags, so the options have to be set before this call.
void Item::SetFunctions(const Engine::Rx::ReadOnlyReactiveProperty<bool>* isWish, WishHandler wishHandler,
                        DeleteHandler deleteHandler) {
    // The handlers are stored before the toggle is touched below, so a notification from it
    // reaches the new onWish and not the previous one.
    onWish = std::move(wishHandler);
    onDelete = std::move(deleteHandler);
    const bool wished = isWish && isWish->Value();
    if (Has(ItemShow::WishIcon) && isWish)
        ShowOfItem(wishIcon, !onWish && wished);
    else
        ShowOfItem(wishIcon, false);
    // The toggle needs both its flag and a handler to report to.
    ShowOfItem(wishToggle, Has(ItemShow::WishToggle) && onWish);
    // Through the notifying setter: the owner's wish model sees the recycled tile's state.
    if (wishToggle) {
        wishToggle->SetIsOn(wished);
        wishToggle->SetInteractable(static_cast<bool>(onWish));
    }
    if (wishBg) wishBg->SetEnabled(static_cast<bool>(onWish));
    // Cleared before the null check, so that a call without isWish also ends the previous item's
    // subscription.
    disposables.Clear();
    if (!isWish) return;
    disposables.Add(isWish->Subscribe([this](bool value) {
        // The flags are read when a value arrives, so option changes made after this call count
        // too.
        if (Has(ItemShow::WishIcon)) ShowOfItem(wishIcon, value);
        if (Has(ItemShow::WishToggle) && wishToggle) wishToggle->SetIsOn(value);
    }));
}

void Item::SetWishToggle(bool isOn) {
    if (wishToggle) wishToggle->SetIsOnWithoutNotify(isOn);
}

void Item::SetButtonInteract(bool interactable) {
    if (btnMain) btnMain->SetInteractable(interactable);
}

}  // namespace Tamsine
