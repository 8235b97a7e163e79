#pragma once

// The parts the fan club rows share, built in code.

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::FanRowParts {

constexpr float RowWidth = 750;
constexpr float NameLeft = 124;
constexpr float InfoLeft = 10;
constexpr float InfoTop = 10;

// The user part: icon, the name on one line cut to nameMaxWidth (plain text, never markup) and the
// fan-of-me mark right after the widest name. No player code, avatar names or relation label.
inline UserInfoItem* UserPart(Engine::Transform* row, float nameMaxWidth) {
    UserInfoItem::RegisterTemplate();
    Engine::GameObject* infoRoot = UserInfoItem::BuildTemplate(row);
    TemplatePlacement::MoveTopLeft(infoRoot, InfoLeft, InfoTop, NameLeft + nameMaxWidth + 50, 120);
    auto* info = infoRoot->GetComponent<UserInfoItem>();
    info->nameMaxWidth = nameMaxWidth;
    if (info->userNameText) {
        TemplatePlacement::MoveTopLeft(info->userNameText->gameObject(), NameLeft, 8, nameMaxWidth, 40);
        info->userNameText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        info->userNameText->SetSupportRichText(false);
    }
    if (info->fanIcon) TemplatePlacement::MoveTopLeft(info->fanIcon, NameLeft + nameMaxWidth + 8, 12, 32, 32);
    if (info->midText) info->midText->gameObject()->SetActive(false);
    if (info->avatarNameText) info->avatarNameText->gameObject()->SetActive(false);
    if (info->relationItem) info->relationItem->gameObject()->SetActive(false);
    return info;
}

inline ExButton* ButtonOn(Engine::GameObject* go, Engine::Color fill) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(fill);
    image->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    return button;
}

// A button with a centred label.
inline ExButton* LabelledButton(const char* name, Engine::Transform* row, float x, float y, float width, float height,
                                Engine::Color fill, Engine::Color ink, const char* label) {
    Engine::GameObject* go = TemplatePlacement::PlaceTopLeft(name, row, x, y, width, height);
    ExButton* button = ButtonOn(go, fill);
    UserListRowParts::Label(UserListRowParts::Band("label", go->transform(), 0, 0), 24, ink, Engine::TextAnchor::MiddleCenter)
        ->SetText(label);
    return button;
}

}  // namespace Tamsine::UI::FanRowParts
