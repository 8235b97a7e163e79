#pragma once

// The designer-filled lookup tables that map a domain key to a picture, a colour or a balloon
// description. Each holder is a data record read from JSON under resources/UI/SpriteHolder/ (one file
// per holder, named after it); wire keys are written with their wire names, pictures as resource
// paths. Lookups scan the list in order and never change it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "achievement_enum.pb.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "item_enum.pb.h"
#include "news.pb.h"
#include "profile_enum.pb.h"

namespace Engine {
class Sprite;
}

namespace Tamsine {

enum class BalloonType : std::int32_t { Simple = 0, Manga = 1, Accessory = 2 };
ENGINE_ENUM(BalloonType, Simple, Manga, Accessory)

using HolderSprite = std::shared_ptr<Engine::Sprite>;

struct AchievementSpriteData {
    pb::AchievementCategory_Enum category = pb::AchievementCategory_Enum_Like;
    HolderSprite sprite;
};

class AchievementSpriteHolder {
public:
    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/AchievementSpriteHolder";
    static AchievementSpriteHolder FromJson(std::string_view json);
    static AchievementSpriteHolder Load(std::string_view path = ResourcePath);

    HolderSprite Get(pb::AchievementCategory_Enum category) const;

    std::vector<AchievementSpriteData> categories;
};

struct BalloonData {
    std::string Key;
    BalloonType Type = BalloonType::Simple;
    HolderSprite Sprite{};
    Engine::Vector2 TextRectSize{};
    Engine::Vector2 TextPosition{};
    Engine::Color DefaultColor = Engine::Color::white();
};

class BalloonSpriteHolder {
public:
    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/BalloonSpriteHolder";
    static BalloonSpriteHolder FromJson(std::string_view json);
    static BalloonSpriteHolder Load(std::string_view path = ResourcePath);

    // Exact, case-sensitive comparison of the key.
    const BalloonData* Get(std::string_view balloonKey) const;
    std::vector<BalloonData> GetList(BalloonType type) const;

    std::vector<BalloonData> balloonList;
};

struct CategorySpriteData {
    pb::ItemCategory itemCategory = pb::ITEM_CATEGORY_NONE;
    HolderSprite sprite;
};

class CategorySpriteHolder {
public:
    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/CategorySpriteHolder";
    static CategorySpriteHolder FromJson(std::string_view json);
    static CategorySpriteHolder Load(std::string_view path = ResourcePath);

    HolderSprite Get(pb::ItemCategory itemCategory) const;

    std::vector<CategorySpriteData> categories;
};

struct LoginStatusColorSet {
    std::vector<pb::LoginStatus_Enum> Statuses;
    Engine::Color Color = Engine::Color::white();
};

class LoginStatusColorHolder {
public:
    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/LoginStatusColorHolder";
    static LoginStatusColorHolder FromJson(std::string_view json);
    static LoginStatusColorHolder Load(std::string_view path = ResourcePath);

    // White when no set lists the status.
    Engine::Color Get(pb::LoginStatus_Enum status) const;

    std::vector<LoginStatusColorSet> colorSets;
};

class NewsSpriteHolder {
public:
    struct CategorySpriteData {
        pb::NewsInfo_Category category = pb::NewsInfo_Category_NONE;
        PaletteColorProperty bannerColor;
    };

    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/NewsSpriteHolder";
    static NewsSpriteHolder FromJson(std::string_view json);
    static NewsSpriteHolder Load(std::string_view path = ResourcePath);

    // The entry's palette colour as the active palette has it; white without an entry.
    Engine::Color GetCategoryBannerColor(pb::NewsInfo_Category category) const;

    std::vector<CategorySpriteData> categories;
};

struct RaritySpriteData {
    pb::ItemRarity_Enum rarity = pb::ItemRarity_Enum_NONE;
    HolderSprite sprite;
    Engine::Color color = Engine::Color::white();
};

class RaritySpriteHolder {
public:
    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/RaritySpriteHolder";
    static RaritySpriteHolder FromJson(std::string_view json);
    static RaritySpriteHolder Load(std::string_view path = ResourcePath);

    const RaritySpriteData* Get(pb::ItemRarity_Enum rarity) const;

    std::vector<RaritySpriteData> raritySpriteDatas;
};

// The icons the tutorial bubbles show beside their text.
class TutorialSpriteHolder {
public:
    enum class IconType : std::int32_t { None = 0, Swipe = 1, Tap = 2, Pinch = 3, Notice = 4 };

    struct IconData {
        TutorialSpriteHolder::IconType IconType = TutorialSpriteHolder::IconType::None;
        HolderSprite Icon;
    };

    static constexpr std::string_view ResourcePath = "UI/SpriteHolder/TutorialSpriteHolder";
    static TutorialSpriteHolder FromJson(std::string_view json);
    static TutorialSpriteHolder Load(std::string_view path = ResourcePath);

    // The picture of the first entry of that type; none when there is no such entry.
    HolderSprite GetIcon(IconType iconType) const;

    // The table an overlay's template carries: a freshly drawn picture for each type but None.
    static std::shared_ptr<const TutorialSpriteHolder> BuiltIn();

    std::vector<IconData> iconList;
};
ENGINE_ENUM(TutorialSpriteHolder::IconType, None, Swipe, Tap, Pinch, Notice)

}  // namespace Tamsine
