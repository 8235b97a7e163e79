#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/common.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// The small badge that names a sale, the last day, a guaranteed rarity or a rate bonus.
class ShopBadgeItem : public Engine::MonoBehaviour {
public:
    // A colour set of the badge.
    enum class BadgeType { None = 0, Sale = 1, LastDay = 2, Wish = 3, RFixed = 4, SaleFree = 5 };
    struct ColorProperties {
        BadgeType badgeType = BadgeType::None;
        Engine::Color fillColor;
        Engine::Color textColor;
    };

    Engine::ObjectRef<Engine::GameObject> commonBadgeRoot;
    Engine::ObjectRef<ExImage> bg;
    Engine::ObjectRef<ExTmpText> text;
    std::vector<ColorProperties> colorPropertiesList;
    Engine::ObjectRef<Engine::GameObject> rateBonusRoot;
    Engine::ObjectRef<ExTmpText> rateBonusText;

    // showDetail asks for the whole discount text; isEmphasizeFree gives free draws their colours.
    void Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree);

    static std::string DiscountText(const pb::ShopBadge& badge, bool first, bool showDetail);

    // A badge with a rate-bonus part, `withRateBonus` deciding.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent, bool withRateBonus);

private:
    void ApplyColors(BadgeType type);
};

}  // namespace Tamsine::UI
