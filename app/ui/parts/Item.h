#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/ui/widget/SpriteHolders.h"
#include "common.pb.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "item_enum.pb.h"

namespace Engine {
class GameObject;
class Image;
class Texture;
}  // namespace Engine

namespace Tamsine {

namespace UI {
class AvatarThumb;
class ExButton;
class ExImage;
class ExTmpText;
class ExToggle;
}  // namespace UI

// The tile's optional parts; 1 is no flag.
enum class ItemShow : std::int32_t {
    None = 0,
    Bg = 2,
    Count = 4,
    NewBadge = 8,
    GetBadge = 16,
    SelectFrame = 32,
    Delete = 64,
    Label = 128,
    WishToggle = 256,
    WishIcon = 512,
    Disable = 1024,
    Rented = 2048,
    AvatarIcon = 4096,
    AvatarInUse = 8192,
};
ENGINE_ENUM(ItemShow, None, Bg, Count, NewBadge, GetBadge, SelectFrame, Delete, Label, WishToggle, WishIcon, Disable,
            Rented, AvatarIcon, AvatarInUse)

constexpr ItemShow operator|(ItemShow a, ItemShow b) {
    return static_cast<ItemShow>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ItemShow operator&(ItemShow a, ItemShow b) {
    return static_cast<ItemShow>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr ItemShow operator~(ItemShow a) { return static_cast<ItemShow>(~static_cast<std::int32_t>(a)); }

// The tile's edge length in UI units; None keeps the template's size.
enum class Size : std::int32_t { None = 0, X90 = 90, X100 = 100, X120 = 120, X128 = 128, X140 = 140, X180 = 180, X350 = 350, X256 = 256 };
ENGINE_ENUM(Size, None, X90, X100, X120, X128, X140, X180, X350, X256)

// The square item tile of every item list: the thumbnail by item id, the rarity frame and the
// optional parts switched by ItemShow flags. Recycled cells go through Setup, then the option and
// handler calls, for every new item.
class Item : public Engine::MonoBehaviour {
public:
    using SelectHandler = std::function<void(const std::string& itemId)>;
    using WishHandler = std::function<void(const std::string& itemId, bool isOn)>;
    using DeleteHandler = std::function<void(const std::string& itemId)>;
    using BodyColorMethod = std::function<Engine::Color(std::int32_t skinNo)>;

    // The skin colours come from the avatar rig's table; set once at start-up (white without).
    static void SetBodyColorMethod(BodyColorMethod method);

    // Set by the template.
    Engine::ObjectRef<UI::ExImage> bg;
    Engine::ObjectRef<UI::ExButton> btnMain;
    Engine::ObjectRef<UI::ExImage> thumb;
    Engine::ObjectRef<UI::ExImage> color;
    Engine::ObjectRef<UI::ExImage> rarityExImage;
    Engine::ObjectRef<Engine::Image> rarityImage;
    std::shared_ptr<const RaritySpriteHolder> raritySprites;
    Engine::ObjectRef<UI::ExButton> delete_;
    Engine::ObjectRef<UI::ExImage> wishBg;
    Engine::ObjectRef<UI::ExToggle> wishToggle;
    Engine::ObjectRef<Engine::GameObject> wishIcon, labelRoot, labelSpace, badge, get, disableImage, rentedIcon,
        inUseIcon;
    Engine::ObjectRef<UI::ExTmpText> count, label1, label2;
    Engine::ObjectRef<UI::ExImage> frame;
    Engine::ObjectRef<UI::AvatarThumb> avatarIcon;
    std::vector<Engine::ObjectRef<UI::AvatarThumb>> avatarIcons;

    Item();
    ~Item() override;

    const std::string& ItemId() const { return itemId; }
    pb::ItemCategory Category() const { return category; }
    pb::ItemRarity_Enum Rarity() const { return rarity; }
    Tamsine::Size Size() const { return size; }
    Tamsine::IconSize IconSize() const { return iconSize; }
    ItemShow Content() const { return content; }

    // Without onSelect the tap button is removed for good.
    void Setup(std::string itemId, pb::ItemCategory category, pb::ItemRarity_Enum rarity, SelectHandler onSelect,
               Tamsine::Size size = Tamsine::Size::None, Tamsine::IconSize iconSize = Tamsine::IconSize::S);
    void Setup(const pb::ItemIdAndAmount& itemInfo, SelectHandler onSelect, Tamsine::Size size = Tamsine::Size::None);

    void SetOptions(ItemShow contents);
    void AddOptions(ItemShow options);
    void RemoveOptions(ItemShow options);
    // Every bit of option is set.
    bool HasOption(ItemShow option) const;

    // "x{count}" when count > 0 or showZeroOrNegativeCount, else empty.
    void SetCount(std::int32_t havingCount, bool showZeroOrNegativeCount);
    void SetLabels(const std::string& label1Text, const std::string& label2Text);
    // The skin's colour swatch in place of the thumbnail; background, count and wish mark go.
    void SetColor(std::int32_t skinNo);
    void SetAvatarIcon(std::shared_ptr<Engine::Texture> thumbTex);
    // Null: every icon hidden.
    void SetAvatarIcons(const std::vector<std::shared_ptr<Engine::Texture>>* thumbTextures);
    // The wish toggle goes through its notifying setter, so a state that changes calls onWish once.
    void SetFunctions(const Engine::Rx::ReadOnlyReactiveProperty<bool>* isWish, WishHandler onWish,
                      DeleteHandler onDelete);
    // Silent: calls nothing.
    void SetWishToggle(bool isOn);
    void SetButtonInteract(bool interactable);

protected:
    void Awake() override;
    void OnDestroy() override;
    // The creation hook: wires the buttons and the wish toggle.
    virtual void WireButtons();
    virtual void OnSelect();

    std::string itemId;
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    pb::ItemRarity_Enum rarity = pb::ItemRarity_Enum_NONE;
    Tamsine::Size size = Tamsine::Size::None;
    Tamsine::IconSize iconSize = Tamsine::IconSize::S;
    ItemShow content = ItemShow::None;
    SelectHandler onSelect;
    DeleteHandler onDelete;
    WishHandler onWish;

private:
    void ApplyBasicLook();
    void ApplyRarity();
    void ApplyParts();
    bool Has(ItemShow flag) const { return (content & flag) == flag; }

    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine
